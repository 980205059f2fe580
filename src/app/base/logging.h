// Start-up progress log (message.txt), the fatal error reporter and small diagnostics.
#pragma once

// message.txt is a per-user file (userFilePath): the working directory, or the user's data
// directory when installed.
// Creates message.txt afresh and writes its header line.
void startStartupLog();
// Appends one line (its own line break included) to message.txt, opening and closing the
// file each time so that it is complete on disk even if the next step crashes.
void logStartup(const char* line);

// Reports a load failure of an essential file: sets the error flag and, while the fatal
// switch is on, prints " Error: '<message>'" to standard error and ends the process
// with exit code 1 (no dialog on this platform).
void reportError(const char* format, ...) __attribute__((format(printf, 1, 2)));
bool errorReported();
void clearErrorReported();
// Clears the error flag and sets the fatal switch (tests turn it off to observe failures).
void setErrorMode(bool fatal);

// Prints " - <text>" to standard error.
void logNote(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Prints " AssertFailed: <text>" to standard error when `condition` is false, and goes on.
void checkAssert(bool condition, const char* format, ...) __attribute__((format(printf, 2, 3)));
