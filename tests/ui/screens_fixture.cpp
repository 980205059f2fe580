// The game's screens in a window of their own, with a real level in play behind them.
#include "screens_fixture.h"

#include <GL/gl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <gtest/gtest.h>

#include "app/base/app_state.h"
#include "app/base/settings.h"
#include "engine/gl_font_truetype.h"
#include "engine/gl_screen.h"
#include "game/board.h"
#include "game/board_items.h"
#include "game/board_rules.h"
#include "game/level_file.h"
#include "game/play_hooks.h"
#include "game/play_state.h"
#include "game/score_table.h"
#include "gl_test_window.h"
#include "scene/board_camera.h"
#include "scene/board_scene.h"
#include "scene/glyph_extruder.h"
#include "scene/menu_scene.h"
#include "scene/theme.h"
#include "ui/overlay.h"
#include "ui/play_screen.h"

namespace {

// Frames are read and compared at this size, the same 640 by 480 the screen tests measure their
// layouts against.
const int Width = 640, Height = 480;

// Released before the program ends, in the order the game's shutdown keeps.
class ScreensRelease : public ::testing::Environment {
public:
    // Runs once, after the last test, because it is registered as a global test environment;
    // FreeType is shut down last, after the fonts, scores, theme, texture and menu scene are
    // released.
    void TearDown() override {
        closePlayFonts();
        freeScores();
        unloadTheme();
        releaseSelectionTexture();
        unloadMenuScene();
        doneFreeType();
    }
};
::testing::Environment* const Release = ::testing::AddGlobalTestEnvironment(new ScreensRelease);

void themeForLevel(int level) { selectThemeForLevel(level); }

// Bundles the wall and ground lists into the single scene-list hook.
void sceneLists() {
    buildWallList();
    buildGroundLists();
}

// The hooks the program installs, minus the screens that would wait for a player.
void installHooks() {
    // Zero-initialised, so every hook not assigned below stays empty.
    PlayHooks hooks = {};
    hooks.selectThemeForLevel = themeForLevel;
    hooks.buildSceneLists = sceneLists;
    hooks.applyCamera = applyActiveCamera;
    hooks.rebuildPlayTexts = rebuildPlayTexts;
    setPlayHooks(hooks);
}

bool openWindow() {
    // The last argument 0 keeps any video driver already set in the environment.
    setenv("SDL_VIDEODRIVER", "x11", 0);
    // Up to five tries, 300 ms apart; the video subsystem is shut between tries so the next
    // openVideoMode starts afresh.
    for (int attempt = 0; attempt < 5; ++attempt) {
        if (openVideoMode(Screen, Width, Height, 0)) {
            ScreenWidth2D = Width;
            ScreenHeight2D = Height;
            return true;
        }
        std::fprintf(stderr, "test window: %s\n", SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        SDL_Delay(300);
    }
    return false;
}

bool loadEverything() {
    // Changing into the game directory first lets the relative data paths read below resolve.
    if (chdir(QV_GAME_DIR) != 0 || !readSettings()) return false;
    if (!initText() || !initFreeType() || !loadMenuScene() || !loadSelectionTexture()) return false;
    // Saves, slots and screenshots go to a scratch directory; mkdir failing because the folder
    // already exists is ignored.
    GamePath = scratchDirectory() + "/";
    mkdir((GamePath + "save").c_str(), 0755);
    Config.langLevel = 0;
    if (!loadConfiguredLevelSet() || !enumerateThemes() || !initScores()) return false;
    installHooks();
    return true;
}

}  // namespace

bool startScreens() {
    // The outcome is cached, so the window and data are set up once per run; a failure is
    // remembered and later calls return false without retrying. loadEverything runs only if the
    // window opened.
    static int state = 0;  // 0 untried, 1 ready, -1 failed
    if (state == 0) state = hasDisplay() && openWindow() && loadEverything() ? 1 : -1;
    return state == 1;
}

bool playLevel(int level) {
    // A theme is loaded only when none is, so a level played after leaveToMenu reloads it.
    if (!ThemeData.loaded && !loadTheme(AppState.currentTheme)) return false;
    // Set only around startLevel and cleared right after, so it affects that start alone.
    AppState.editorTest = 1;  // the level as stored: the same board every run
    AppState.attractMode = 0;
    bool started = startLevel(level);
    AppState.editorTest = 0;
    selectBlock(0);
    AppState.gameRunning = started ? 1 : 0;
    AppState.menuVisible = 0;
    return started;
}

// Header with size and word count, then each cell as cell:letter/solution, then the words' letters
// run together; equal snapshots mean the same board and solution, e.g. a 2x1 board with one word
// starts "2x1 words 1".
std::string boardSnapshot() {
    std::string text = std::to_string(Board.width) + "x" + std::to_string(Board.height) + " words " +
                       std::to_string(Board.wordCount) + "\n";
    for (uint32_t y = 0; y < Board.height; ++y) {
        for (uint32_t x = 0; x < Board.width; ++x) {
            text += std::to_string(Board.cells[y][x]) + ":" + std::to_string(Board.letters[y][x]) + "/" +
                    std::to_string(SolutionSnapshot[y][x]) + " ";
        }
        text += "\n";
    }
    for (uint32_t i = 0; i < Board.wordCount; ++i)
        for (int k = 0; k < MaxWordLength && Board.words[i].text[k]; ++k) text += static_cast<char>(Board.words[i].text[k]);
    return text;
}

void leaveToMenu() {
    deletePlayTexts();
    unloadTheme();
    AppState.gameRunning = 0;
    AppState.menuVisible = 1;
    setMenuCamera();
    setMenuLight();
}

Frame grabFrame() {
    Frame frame;
    frame.width = Width;
    frame.height = Height;
    // readFrame gives rows bottom-up; the loop flips them so row 0 is the top, matching the tests'
    // y. With 640 wide, a row is 1920 bytes and y = 0 copies source row 479.
    std::vector<unsigned char> bottomUp = readFrame(Width, Height);
    frame.rgb.resize(bottomUp.size());
    size_t row = static_cast<size_t>(Width) * 3;
    for (int y = 0; y < Height; ++y) std::memcpy(&frame.rgb[y * row], &bottomUp[(Height - 1 - y) * row], row);
    return frame;
}

namespace {
bool differs(const Frame& a, const Frame& b, int x, int y) {
    const unsigned char *p = a.at(x, y), *q = b.at(x, y);
    // Channel differences are summed and must exceed 24: a change of (10,10,5) counts, (8,8,8)
    // does not, so slight shading noise is ignored.
    return std::abs(p[0] - q[0]) + std::abs(p[1] - q[1]) + std::abs(p[2] - q[2]) > 24;
}
}  // namespace

int differingPixels(const Frame& a, const Frame& b, int x0, int y0, int x1, int y1) {
    int count = 0;
    // The rectangle is half-open and clamped to the frame, so bounds past the edges are allowed
    // and an empty one counts 0.
    for (int y = std::max(0, y0); y < std::min(a.height, y1); ++y)
        for (int x = std::max(0, x0); x < std::min(a.width, x1); ++x) count += differs(a, b, x, y);
    return count;
}

bool differenceBox(const Frame& a, const Frame& b, int& x0, int& y0, int& x1, int& y1) {
    // Sentinels: the box comes back half-open (x1 is the last differing x plus one), and false
    // with the sentinels left when no pixel differs.
    x0 = y0 = 1 << 30;
    x1 = y1 = -1;
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x)
            if (differs(a, b, x, y)) {
                x0 = std::min(x0, x);
                y0 = std::min(y0, y);
                x1 = std::max(x1, x + 1);
                y1 = std::max(y1, y + 1);
            }
    return x1 >= 0;
}

void keepPicture(const std::string& name) { writeFramePng(scratchDirectory() + "/" + name); }

void pushKeyPress(SDLKey key, Uint16 unicode) {
    SDL_Event e{};
    // Both the event type and the key part's type are set; unicode carries the character the name
    // entry reads.
    e.type = e.key.type = SDL_KEYDOWN;
    e.key.state = SDL_PRESSED;
    e.key.keysym.sym = key;
    e.key.keysym.unicode = unicode;
    SDL_PushEvent(&e);
}

void pushKeyRelease(SDLKey key) {
    SDL_Event e{};
    e.type = e.key.type = SDL_KEYUP;
    e.key.state = SDL_RELEASED;
    e.key.keysym.sym = key;
    SDL_PushEvent(&e);
}

void pushKeyStroke(SDLKey key, Uint16 unicode) {
    pushKeyPress(key, unicode);
    pushKeyRelease(key);
}

void pushQuit() {
    SDL_Event e{};
    e.type = e.quit.type = SDL_QUIT;
    SDL_PushEvent(&e);
}

// Warping the mouse and draining the queue keeps the warp's motion and leftover keys or quits away
// from the next screen; quitRequested is cleared as an earlier pushQuit may have set it.
void resetInput(int x, int y) {
    SDL_WarpMouse(static_cast<Uint16>(x), static_cast<Uint16>(y));
    SDL_PumpEvents();
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
    }
    AppState.quitRequested = 0;
}
