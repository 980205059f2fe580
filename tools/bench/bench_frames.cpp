// quorvane-bench-frames: what a frame of the play screen costs. For each screen size it times
// two references (an empty clear-and-swap loop, and one full-screen textured quad per frame,
// the cost of touching every pixel once), then the play screen of each level with each effect
// combination, and prints frames per second, milliseconds per frame and the frame's cost in
// full-screen layers (reference fps / row fps), all measured in the same run. Each row is
// timed in half-second slices alternating with the one-layer reference, and its CPU time per
// frame is printed too: on a shared machine those two hold better than frames per second.
#include <GL/gl.h>
#include <SDL/SDL.h>
#include <sys/stat.h>
#include <unistd.h>

#include <time.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "app/application.h"
#include "app/base/app_state.h"
#include "app/base/settings.h"
#include "app/screen_flow.h"
#include "app/video_change.h"
#include "engine/gl_font_truetype.h"
#include "engine/gl_screen.h"
#include "game/board.h"
#include "game/board_rules.h"
#include "game/level_file.h"
#include "game/play_state.h"
#include "scene/board_picking.h"
#include "scene/board_scene.h"
#include "scene/glyph_extruder.h"
#include "scene/menu_scene.h"
#include "scene/theme.h"
#include "ui/overlay.h"
#include "ui/play_screen.h"
#include "ui/style_fonts.h"
#include "stress_level.h"

namespace {

struct Effects {
    const char* name;
    int reflect, shadow, cartoon, detail;
};

// Every effect off is the shipped look (letter detail 2); "all" is every effect at its most.
const Effects EffectRows[] = {
    {"off", 0, 0, 0, 2},      {"all", 1, 2, 1, 3},      {"reflect", 1, 0, 0, 2}, {"shadow1", 0, 1, 0, 2},
    {"shadow2", 0, 2, 0, 2},  {"cartoon", 0, 0, 1, 2},  {"detail3", 0, 0, 0, 3},
};

struct Size {
    int w, h;
};

struct Options {
    double seconds = 3;
    std::vector<Size> sizes;
    std::vector<std::string> levels;
    std::vector<std::string> effects;
    std::string shots;  // directory for one screenshot per row, empty for none
    bool passes = false;  // also a row per pass of the board, every effect on, only that pass drawn
};

struct PassRow {
    const char* name;
    int bits;
};
const PassRow PassRows[] = {
    {"no pass", 0},           {"sky", PassSky},         {"ground", PassGround},   {"mirror", PassMirror},
    {"shadows", PassShadows}, {"halos", PassHalos},     {"walls", PassWalls},     {"letters", PassLetters},
    {"outline", PassOutline}, {"arrows", PassArrows},   {"border", PassBorder},
};

using Clock = std::chrono::steady_clock;

bool wanted(const std::vector<std::string>& list, const char* name) {
    if (list.empty()) return true;
    for (const std::string& s : list)
        if (s == name) return true;
    return false;
}

bool parseOptions(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        const char* v = i + 1 < argc ? argv[i + 1] : nullptr;
        Size s;
        if (a == "--seconds" && v) o.seconds = std::atof(argv[++i]);
        else if (a == "--size" && v && std::sscanf(v, "%dx%d", &s.w, &s.h) == 2 && s.w > 0 && s.h > 0) o.sizes.push_back(s), ++i;
        else if (a == "--level" && v) o.levels.push_back(argv[++i]);
        else if (a == "--effects" && v) o.effects.push_back(argv[++i]);
        else if (a == "--shots" && v) o.shots = argv[++i];
        else if (a == "--passes") o.passes = true;
        else return false;
    }
    if (o.sizes.empty()) o.sizes = {{640, 480}, {1280, 1024}};
    if (o.levels.empty()) o.levels = {"QUILM", "CORVU", "STRESS"};
    if (o.seconds <= 0) o.seconds = 3;
    return true;
}

int findLevel(const std::string& code) {
    const char* c = code == "STRESS" ? StressCode : code.c_str();
    for (size_t i = 0; i < LevelSet.levels.size(); ++i)
        if (std::strncmp(LevelSet.levels[i].code, c, LevelCodeLength) == 0) return static_cast<int>(i);
    return -1;
}

bool loadLevels() {
    if (!loadLevelFile("data/level/english.lvl")) return false;
    LevelSet.levels.push_back(stressLevel());
    LevelSet.count = static_cast<uint32_t>(LevelSet.levels.size());
    buildLetterSet(LevelSet);
    return true;
}

void releaseScreenObjects() {
    releaseLevelFade();
    closePlayFonts();
}

// What starting levels writes in the game directory (the game in progress, the play statistics):
// the bench removes what it made there, so that the directory is left as it was found (a game
// in progress left in build/game would head the next run's Game page with Continue).
const char* const PlayFiles[] = {"save/continue.zev", "statistics.zev"};
bool PlayFileExisted[2] = {false, false};
bool MadeSaveDirectory = false;

void notePlayFiles() {
    struct stat st;
    for (int k = 0; k < 2; ++k) PlayFileExisted[k] = stat(PlayFiles[k], &st) == 0;
    MadeSaveDirectory = mkdir("save", 0755) == 0;  // a level's start keeps the game in progress there
}

void removeMadePlayFiles() {
    for (int k = 0; k < 2; ++k)
        if (!PlayFileExisted[k]) unlink(PlayFiles[k]);
    if (MadeSaveDirectory) rmdir("save");
}

bool startUp(Size first) {
    if (!initText() || SDL_Init(SDL_INIT_TIMER | SDL_INIT_VIDEO) < 0) return false;
    if (!readSettings()) return false;
    notePlayFiles();
    Config.width = first.w, Config.height = first.h;
    if (!openVideo(first.w, first.h)) {
        std::fprintf(stderr, "quorvane-bench-frames: cannot open a %dx%d GL window\n", first.w, first.h);
        return false;
    }
    ScreenWidth2D = Screen.width, ScreenHeight2D = Screen.height;
    if (!openStyleFonts() || !loadMenuScene() || !enumerateThemes() || !loadSelectionTexture()) return false;
    installPlayHooks();
    ReleaseTexts = releaseScreenObjects;
    RebuildTexts = reuploadSelectionTexture;
    AppState.difficulty = Config.difficulty = 0;
    AppState.gameRunning = 1, AppState.menuVisible = 0;
    return loadLevels() && initFreeType();
}

// Puts level `index` on the board with these effects, as a new game of it would show it.
bool startBoard(int index, const Effects& e) {
    Config.reflect = e.reflect, Config.shadow = e.shadow, Config.cartoon = e.cartoon;
    if (!ThemeData.loaded || Config.detailLetter != e.detail) {
        Config.detailLetter = e.detail;
        if (!loadTheme(AppState.currentTheme)) return false;
    }
    std::srand(1);
    if (!startLevel(index)) return false;
    if (index == findLevel("STRESS")) {
        retileWalls();
        isolateFixedLetters();
        rebuildBoardView();
        selectBlock(0);
    }
    AppState.levelFade = 0;
    AppState.mouseX = AppState.mouseY = 0;
    return true;
}

// The play screen's picture as the game draws it: picking, board, HUD, pointer.
void drawPlayScreen() {
    int kind, index;
    pickBoard(AppState.mouseX, AppState.mouseY, kind, index);
    AppState.hoverKind = kind;
    AppState.hoverIndex = index;
    drawPlayBoard(0);
    begin2D();
    drawHud();
    drawPointer(AppState.mouseX, AppState.mouseY, 8);
    end2D();
}

void playScreenFrame() {
    drawPlayScreen();
    SDL_GL_SwapBuffers();
}

void clearAndSwap() {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    SDL_GL_SwapBuffers();
}

GLuint ReferenceTexture = 0;

// A 256 x 256 RGB picture with detail everywhere, filtered bilinearly without mip-maps.
void makeReferenceTexture() {
    std::vector<unsigned char> pixels(256 * 256 * 3);
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x) {
            unsigned char* p = &pixels[(y * 256 + x) * 3];
            p[0] = static_cast<unsigned char>(x ^ y), p[1] = static_cast<unsigned char>(x * 3 + y), p[2] = static_cast<unsigned char>(y * 5);
        }
    glGenTextures(1, &ReferenceTexture);
    glBindTexture(GL_TEXTURE_2D, ReferenceTexture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB8, 256, 256, 0, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
}

void oneLayer() {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glBegin(GL_TRIANGLE_STRIP);
    glTexCoord2f(0, 0), glVertex2f(-1, -1);
    glTexCoord2f(1, 0), glVertex2f(1, -1);
    glTexCoord2f(0, 1), glVertex2f(-1, 1);
    glTexCoord2f(1, 1), glVertex2f(1, 1);
    glEnd();
    SDL_GL_SwapBuffers();
}

// Frames drawn in a stretch of time: wall time, and the CPU time of the whole process (its
// rasterizer threads included), which another program on the machine does not inflate.
struct Timing {
    long frames = 0;
    double wall = 0, cpu = 0;
    void add(const Timing& t) { frames += t.frames, wall += t.wall, cpu += t.cpu; }
    double fps() const { return wall > 0 ? frames / wall : 0; }
    double cpuMs() const { return frames > 0 ? 1000.0 * cpu / frames : 0; }
};

double cpuSeconds() {
    timespec t;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + t.tv_nsec * 1e-9;
}

// Draws `frame` for at least `seconds` and two frames.
template <typename Frame>
Timing runFor(double seconds, Frame frame) {
    glFinish();
    Timing t;
    Clock::time_point start = Clock::now();
    double cpu = cpuSeconds();
    do {
        frame();
        ++t.frames;
        t.wall = std::chrono::duration<double>(Clock::now() - start).count();
    } while (t.wall < seconds || t.frames < 2);
    glFinish();
    t.wall = std::chrono::duration<double>(Clock::now() - start).count();
    t.cpu = cpuSeconds() - cpu;
    return t;
}

// One full-screen textured quad per frame, with the state it needs set around it.
Timing oneLayerFor(double seconds) {
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glDisable(GL_DEPTH_TEST), glDisable(GL_BLEND), glDisable(GL_LIGHTING), glDisable(GL_CULL_FACE);
    glEnable(GL_TEXTURE_2D);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    if (!ReferenceTexture) makeReferenceTexture();
    glBindTexture(GL_TEXTURE_2D, ReferenceTexture);
    Timing t = runFor(seconds, oneLayer);
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopAttrib();
    return t;
}

const double Slice = 0.5;

// The row and the one-layer reference in alternating half-second slices, so that a change
// in the machine's load falls on both alike.
template <typename Frame>
void timePaired(double seconds, Frame frame, Timing& row, Timing& layer) {
    frame();
    int slices = seconds > 2 * Slice ? static_cast<int>(seconds / Slice) : 2;
    for (int k = 0; k < slices; ++k) {
        layer.add(oneLayerFor(Slice));
        row.add(runFor(Slice, frame));
    }
}

void printRow(Size s, const std::string& row, const Timing& t, const Timing& layer) {
    std::printf("| %dx%d | %-16s | %7.1f | %7.2f | %7.2f | %7.1f | %5.2f | %5.2f | %4.0f%% |\n", s.w, s.h, row.c_str(),
                t.fps(), 1000.0 / t.fps(), t.cpuMs(), layer.fps(), layer.fps() / t.fps(), t.cpuMs() / layer.cpuMs(),
                100.0 * t.fps() / layer.fps());
    std::fflush(stdout);
}

void keepShot(const Options& o, Size s, const std::string& row) {
    if (o.shots.empty()) return;
    std::string path = o.shots + "/" + std::to_string(s.w) + "x" + std::to_string(s.h) + "-" + row + ".bmp";
    drawPlayScreen();
    saveScreenshot(Screen, path.c_str());
    SDL_GL_SwapBuffers();
}

bool benchEffects(const Options& o, Size s, int index, const std::string& code, const Effects& e) {
    if (!startBoard(index, e)) return false;
    Timing row, reference;
    timePaired(o.seconds, playScreenFrame, row, reference);
    printRow(s, code + " " + e.name, row, reference);
    keepShot(o, s, code + "-" + e.name);
    return true;
}

// The named rows asked for (all when none is), then any combination written as rRsScCdD
// (Reflect, Shadow, Cartoon, DetailLetter), e.g. r1s1c1d2.
std::vector<Effects> rowsWanted(const std::vector<std::string>& asked) {
    std::vector<Effects> rows;
    for (const Effects& e : EffectRows)
        if (wanted(asked, e.name)) rows.push_back(e);
    for (const std::string& name : asked) {
        Effects e{name.c_str(), 0, 0, 0, 0};
        char end = 0;
        if (std::sscanf(name.c_str(), "r%ds%dc%dd%d%c", &e.reflect, &e.shadow, &e.cartoon, &e.detail, &end) == 4)
            rows.push_back(e);
    }
    return rows;
}

// Every effect on, one pass of the board at a time ("no pass": clear, HUD, pointer and swap).
bool benchPasses(const Options& o, Size s, int index, const std::string& code) {
    if (!startBoard(index, EffectRows[1])) return false;
    for (const PassRow& p : PassRows) {
        View.passes = p.bits;
        Timing row, reference;
        timePaired(o.seconds, playScreenFrame, row, reference);
        printRow(s, code + " " + p.name, row, reference);
    }
    View.passes = AllPasses;
    return true;
}

bool benchSize(const Options& o, Size s) {
    if (!changeResolution(s.w, s.h)) return false;
    ReferenceTexture = 0;  // the old context's texture went with it
    Timing empty, layer;
    timePaired(o.seconds, clearAndSwap, empty, layer);
    printRow(s, "clear+swap", empty, layer);
    printRow(s, "one layer", layer, layer);
    for (const std::string& code : o.levels) {
        int index = findLevel(code);
        if (index < 0) {
            std::fprintf(stderr, "quorvane-bench-frames: no level %s\n", code.c_str());
            continue;
        }
        for (const Effects& e : rowsWanted(o.effects))
            if (!benchEffects(o, s, index, code, e)) return false;
        if (o.passes && !benchPasses(o, s, index, code)) return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    if (!parseOptions(argc, argv, o)) {
        std::fprintf(stderr,
                     "usage: quorvane-bench-frames [--seconds S] [--size WxH]... [--level CODE|STRESS]...\n"
                     "                             [--effects off|all|reflect|shadow1|shadow2|cartoon|detail3|rRsScCdD]...\n"
                     "                             [--shots DIR] [--passes]\n");
        return 2;
    }
    const char* dir = std::getenv("QV_GAME_DIR") ? std::getenv("QV_GAME_DIR") : QV_GAME_DIR;
    if (chdir(dir) != 0) {
        std::fprintf(stderr, "quorvane-bench-frames: cannot enter the game directory %s\n", dir);
        return 1;
    }
    bool ok = startUp(o.sizes[0]);
    if (ok) {
        std::printf("| size | row | fps | ms/frame | CPU ms/frame | one-layer fps | layers | layers (CPU) | of one layer |\n"
                    "|---|---|---|---|---|---|---|---|---|\n");
        for (Size s : o.sizes)
            if (!(ok = benchSize(o, s))) break;
    }
    closePlayFonts();
    doneFreeType();
    unloadTheme();
    unloadMenuScene();
    closeStyleFonts();
    releaseSelectionTexture();
    closeVideoMode(Screen);
    SDL_Quit();
    quitText();
    removeMadePlayFiles();
    return ok ? 0 : 1;
}
