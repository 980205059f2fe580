// Start-up log, fatal error reporter and diagnostics.
#include "app/base/logging.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>

#include "app/base/game_paths.h"

namespace {
// Recomputed on each call, so the log goes wherever userFilePath points at that moment.
std::string startupLogPath() { return userFilePath("message.txt"); }
// Set by every reportError call, even with the fatal switch off. Only clearErrorReported and
// setErrorMode reset it.
bool errorFlag = false;
bool fatalSwitch = true;

// Formats the message into the 4096-byte buffer the reporter has, then prints it inside `frame`.
void printFormatted(const char* frame, const char* format, va_list args) {
    char message[4096];
    // Longer messages are cut to 4095 bytes, and vsnprintf always terminates the buffer.
    std::vsnprintf(message, sizeof message, format, args);
    std::fprintf(stderr, frame, message);
}
}  // namespace

void startStartupLog() {
    // Mode "w" truncates any earlier log. A file that cannot be opened is skipped without a
    // message.
    if (FILE* f = std::fopen(startupLogPath().c_str(), "w")) {
        std::fputs("PRAVEL3D : Test \n\n", f);
        std::fclose(f);
    }
}

void logStartup(const char* line) {
    if (FILE* f = std::fopen(startupLogPath().c_str(), "a")) {
        std::fputs(line, f);
        std::fclose(f);
    }
}

void reportError(const char* format, ...) {
    errorFlag = true;
    // With the switch off, nothing is printed and the process goes on. Callers see the failure
    // only through errorReported().
    if (!fatalSwitch) return;
    va_list args;
    va_start(args, format);
    printFormatted(" Error: '%s'\n", format, args);
    va_end(args);
    std::fflush(stderr);
    std::exit(1);
}

bool errorReported() { return errorFlag; }
void clearErrorReported() { errorFlag = false; }

void setErrorMode(bool fatal) {
    errorFlag = false;
    fatalSwitch = fatal;
}

void logNote(const char* format, ...) {
    va_list args;
    va_start(args, format);
    printFormatted(" - %s\n", format, args);
    va_end(args);
}

void checkAssert(bool condition, const char* format, ...) {
    // Unlike reportError, a failed check leaves the error flag untouched.
    if (condition) return;
    va_list args;
    va_start(args, format);
    printFormatted(" AssertFailed: %s\n", format, args);
    va_end(args);
}
