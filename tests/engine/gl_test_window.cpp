// A shared window for the engine's rendering tests: opened once per test program.
#include "gl_test_window.h"

#include <GL/glu.h>
#include <SDL/SDL.h>
#include <ftw.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "model_fixture.h"

// True only if DISPLAY is set and not empty.
bool hasDisplay() {
    const char* display = getenv("DISPLAY");
    return display && *display;
}

// The window is opened at most once. state becomes -1 before the attempts start, so a failure is
// never retried by later calls, and every call then returns null.
GLScreen* testScreen() {
    static GLScreen screen;
    static int state = 0;  // 0 untried, 1 open, -1 failed
    if (state == 0) {
        state = -1;
        // A busy X server now and then refuses a connection: try a few times.
        // SDL would fall back to a text-mode driver that has no GL: ask for X11 only.
        setenv("SDL_VIDEODRIVER", "x11", 0);
        for (int attempt = 0; attempt < 5 && state != 1 && hasDisplay(); ++attempt) {
            if (openVideoMode(screen, 320, 240, 0)) {
                state = 1;
                break;
            }
            fprintf(stderr, "test window: %s\n", SDL_GetError());
            // The video subsystem is shut down so that the next attempt starts from scratch.
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
            SDL_Delay(300);
        }
    }
    return state == 1 ? &screen : nullptr;
}

void resetGLState() {
    static GLScreen* screen = nullptr;
    if (!screen) screen = testScreen();
    if (!screen) return;
    setDefaultGLState(*screen);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // Every pending GL error is drained, so a test's own checkGLError sees only the errors it made
    // itself.
    while (glGetError() != GL_NO_ERROR) {
    }
}

std::vector<unsigned char> readFrame(int width, int height) {
    std::vector<unsigned char> pixels(static_cast<size_t>(width) * height * 3);
    // With a pack alignment of 1, rows are width × 3 bytes with no padding, which matches the
    // vector's size.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}

Rgb pixelAt(int x, int y) {
    unsigned char p[3] = {0, 0, 0};
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // y counts from the top, but GL rows count from the bottom: in a 240-high viewport, y = 0
    // reads GL row 239.
    glReadPixels(x, viewport[3] - 1 - y, 1, 1, GL_RGB, GL_UNSIGNED_BYTE, p);
    return {p[0], p[1], p[2]};
}

bool writeFramePng(const std::string& path) {
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    int width = viewport[2], height = viewport[3];
    std::vector<unsigned char> bottomUp = readFrame(width, height), topDown;
    // The rows come back bottom-up from readFrame, so they are copied in reverse to get a top-down
    // image.
    for (int j = height - 1; j >= 0; --j) {
        auto row = bottomUp.begin() + static_cast<size_t>(j) * width * 3;
        topDown.insert(topDown.end(), row, row + width * 3);
    }
    return writePng(path, width, height, 2, topDown);
}

namespace {

std::string ScratchDir;

int removeEntry(const char* path, const struct stat*, int, struct FTW*) { return remove(path); }

// The tree is removed depth-first and without following links, unless QV_KEEP_TEST_OUTPUT is set.
void removeScratch() {
    if (!ScratchDir.empty() && !getenv("QV_KEEP_TEST_OUTPUT"))
        nftw(ScratchDir.c_str(), removeEntry, 8, FTW_DEPTH | FTW_PHYS);
}

}  // namespace

std::string scratchDirectory() {
    if (ScratchDir.empty()) {
        std::string templ = std::string(P_tmpdir) + "/qv-engine-test-XXXXXX";
        // mkdtemp fills in the XXXXXX in place. If it fails, P_tmpdir itself is used and no
        // removal is registered for it.
        const char* made = mkdtemp(&templ[0]);
        ScratchDir = made ? made : P_tmpdir;
        if (made) atexit(removeScratch);
    }
    return ScratchDir;
}
