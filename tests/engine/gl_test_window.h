// A shared window for the engine's rendering tests: opened once per test program.
#pragma once
#include <GL/gl.h>

#include <string>
#include <vector>

#include "engine/gl_screen.h"

// The test program's window (opened on first use at 320 x 240); null when no display.
GLScreen* testScreen();
// True when DISPLAY names an X server.
bool hasDisplay();
// Skips the calling test when no display is named; fails it when the named one cannot be used.
#define REQUIRE_DISPLAY()                                                          \
    do {                                                                           \
        if (!hasDisplay()) GTEST_SKIP() << "no display";                           \
        if (!testScreen()) GTEST_FAIL() << "cannot open a GL window on DISPLAY";   \
    } while (0)

// Reads the frame buffer (bottom-up rows of RGB bytes).
std::vector<unsigned char> readFrame(int width, int height);
// The RGB of the pixel at (x, y) counted from the TOP left of the window.
struct Rgb {
    int r, g, b;
};
Rgb pixelAt(int x, int y);
// Writes the current frame buffer to a PNG file (for a person to look at).
bool writeFramePng(const std::string& path);
// Puts the GL back into the state openVideoMode leaves (matrices, lighting, blending...).
void resetGLState();
// A scratch directory for the test's fixture files and pictures, removed at exit unless
// QV_KEEP_TEST_OUTPUT is set.
std::string scratchDirectory();
