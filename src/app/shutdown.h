// The orderly end of the program.
#pragma once

// Releases everything in order and writes config.ini; safe after a partial start-up.
void shutdownApplication();
// Shuts down in order, then ends the process with `code` (a screen that cannot go on).
[[noreturn]] void exitAfterShutdown(int code);
