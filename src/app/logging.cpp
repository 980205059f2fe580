// Start-up log, fatal error reporter and diagnostics.
#include "app/logging.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>

namespace {
const char* const StartupLogName = "message.txt";
// Set by every reportError call, including when it does not exit; errorReported reads it.
bool errorFlag = false;
// While true, reportError prints the message and exits with status 1. After setErrorMode(false) it
// only records the error.
bool fatalSwitch = true;
}

void startStartupLog() {
    // Mode "w" empties the log at each start, and later logStartup calls append to it. A file that
    // cannot be opened is skipped without notice.
    if (FILE* f = std::fopen(StartupLogName, "w")) {
        std::fputs("PRAVEL3D : Test \n\n", f);
        std::fclose(f);
    }
}

void logStartup(const char* line) {
    if (FILE* f = std::fopen(StartupLogName, "a")) {
        std::fputs(line, f);
        std::fclose(f);
    }
}

void reportError(const char* format, ...) {
    errorFlag = true;
    if (!fatalSwitch) return;
    char message[4096];
    va_list args;
    va_start(args, format);
    // Messages longer than 4095 characters are cut off.
    std::vsnprintf(message, sizeof message, format, args);
    va_end(args);
    std::fprintf(stderr, " Error: '%s'\n", message);
    std::fflush(stderr);
    std::exit(1);
}

bool errorReported() { return errorFlag; }
void clearErrorReported() { errorFlag = false; }

void setErrorMode(bool fatal) {
    // Switching mode also forgets any error recorded before.
    errorFlag = false;
    fatalSwitch = fatal;
}

void logNote(const char* format, ...) {
    char message[4096];
    va_list args;
    va_start(args, format);
    std::vsnprintf(message, sizeof message, format, args);
    va_end(args);
    std::fprintf(stderr, " - %s\n", message);
}

void checkAssert(bool condition, const char* format, ...) {
    if (condition) return;
    char message[4096];
    va_list args;
    va_start(args, format);
    std::vsnprintf(message, sizeof message, format, args);
    va_end(args);
    std::fprintf(stderr, " AssertFailed: %s\n", message);
}
