// Start-up, main loop and shutdown of the program.
#include "app/application.h"

#include <GL/gl.h>
#include <SDL/SDL.h>
#include <sys/stat.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "app/base/app_state.h"
#include "app/base/file_access.h"
#include "app/base/game_texts.h"
#include "app/base/frame_clock.h"
#include "app/base/game_paths.h"
#include "app/base/logging.h"
#include "app/base/settings.h"
#include "app/screen_flow.h"
#include "app/shutdown.h"
#include "engine/gl_font_truetype.h"
#include "engine/gl_screen.h"
#include "game/level_file.h"
#include "game/saved_game.h"
#include "game/score_table.h"
#include "game/statistics.h"
#include "scene/board_camera.h"
#include "scene/glyph_extruder.h"
#include "scene/menu_scene.h"
#include "scene/theme.h"
#include "sound/sound_manager.h"
#include "ui/intro.h"
#include "ui/menu.h"
#include "ui/notice.h"
#include "ui/overlay.h"
#include "ui/play_screen.h"
#include "ui/style_fonts.h"

namespace {

const char* const ProductBanner = "Quorvane 0.1 - a word puzzle in three dimensions";
const char* const ProductName = "Quorvane";

// Turns the window's close button and SIGINT/SIGTERM (which SDL reports as SDL_QUIT) into an
// orderly quit: every loop sees quitRequested and ends, and shutdown saves what it must.
int quitFilter(const SDL_Event* event) {
    if (event->type != SDL_QUIT) return 1;
    AppState.quitRequested = 1;
    AppState.fadeOut = 0;
    return 0;
}

// A closed terminal (SIGHUP) quits as SIGTERM does: SDL turns that one into SDL_QUIT, so the
// handler it installed serves for both.
void quitOnHangUp() {
    struct sigaction term;
    if (sigaction(SIGTERM, nullptr, &term) == 0 && term.sa_handler != SIG_DFL && term.sa_handler != SIG_IGN)
        sigaction(SIGHUP, &term, nullptr);
}

void makeGameDirectories() {
    mkdir((GamePath + "save/").c_str(), 0755);
    mkdir((GamePath + "capture/").c_str(), 0755);
}

// Temporary files that writes killed half-way left beside the files the game writes (the next
// write makes a new one; these would pile up).
void removeLeftoverWrites() {
    std::vector<std::string> paths = {scoreFilePath(), settingsFilePath()};
    for (int slot = 0; slot < SaveSlots; ++slot) paths.push_back(slotFilePath(slot));
    for (int set = 0; set < LevelSets.count; ++set) paths.push_back(levelSetWritePath(levelSetFile(set)));
    for (const std::string& path : paths)
        if (!path.empty()) removeWriterLeftovers(path);
}

// Settings that had to be replaced at start-up: the Options page shows the working values and
// config.ini takes them at once, so the next start does not meet the bad ones again.
void keepCorrectedSettings() {
    showSettingsInMenus();
    // The menus show the failure once they are up.
    if (!writeSettings())
        showNotice(gameTextFilled(TextMessageSettingsFailed, 0, errno ? std::strerror(errno) : "cannot be written"), true);
}

void resetAppState() {
    AppState.gameRunning = 0;
    AppState.attractMode = 0;
    AppState.menuVisible = 1;
    AppState.quitRequested = 0;
    AppState.levelIndex = 0;
    AppState.currentTheme = 0;
    AppState.editorTest = 0;
    AppState.idleTime = 0;
    AppState.fadeOut = 0;
    AppState.levelFade = 0;
    AppState.fadeIn = 100;
    AppState.showWordList = 1;
}


void startCameras() {
    PlayCamera = PlayCameraDefault;
    FreeCamera = FreeCameraDefault;
    AppState.camera = &PlayCamera;
    AppState.cameraMode = 0;
    AppState.pan[0] = AppState.pan[1] = AppState.pan[2] = 0;
    setMenuCamera();
    setMenuLight();
}

bool initSoundStep() {
    logStartup("Init Sound\n");
    if (!initSound()) return false;
    setSoundEnabled(Config.sound);
    setMusicEnabled(Config.music);
    setMusicLooping(0);
    logStartup("Play music\n");
    startTrack(0);
    return true;
}

void countDown(float& value) {
    if (value == 0) return;
    value -= AppState.FrameStep;
    if (value < 0) value = 0;
}

void readPointer() {
    AppState.mouseButtons = static_cast<uint8_t>(SDL_GetRelativeMouseState(&AppState.mouseDX, &AppState.mouseDY) & 0xFF);
    SDL_GetMouseState(&AppState.mouseX, &AppState.mouseY);
}

// The menu frame: the menu scene, the fade overlays over it, then the buffer swap.
void drawMenuFrame() {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    setMenuCamera();
    drawMenu(AppState.animClock);
    if (AppState.fadeIn > 0) {
        drawFade(Screen, 0, 0, 0, AppState.fadeIn * 0.01f);
    } else if (AppState.fadeOut == 0) {
        begin2D();
        drawPointer(AppState.mouseX, AppState.mouseY, 8);
        end2D();
    }
    if (AppState.fadeOut != 0 || AppState.quitRequested) drawFade(Screen, 0, 0, 0, 1 - AppState.fadeOut * 0.01f);
    SDL_GL_SwapBuffers();
}

// Drains the events while the menu fades, so the window stays responsive and SDL_QUIT
// reaches the filter.
void drainEvents() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
    }
}

// The fixed texts of the menus, rendered once in the menu fonts.
void createFixedTexts() {
    logStartup("Load Font\n");
    logStartup("params\n");
    logStartup("render\n");
    createMenuTexts();
}

bool quitDone() { return AppState.quitRequested && AppState.fadeOut == 0; }

}  // namespace

bool openVideo(int width, int height) {
    Screen.fov = 45.0f;
    Screen.zNear = 0.01f;
    Screen.zFar = 1000.0f;
    if (!openVideoMode(Screen, width, height, 0)) return false;
    applyDefaultLights();
    return true;
}

bool initApplication() {
    readGamePath();
    makeGameDirectories();
    startStartupLog();
    resetAppState();
    std::srand(static_cast<unsigned>(std::time(nullptr)));
    if (!readSettings()) return false;
    setFrameLimit(Config.frameLimit);
    removeLeftoverWrites();
    readLogoColours();
    AppState.difficulty = Config.difficulty;
    AppState.pendingWidth = Config.width;
    AppState.pendingHeight = Config.height;
    SDL_ShowCursor(0);
    if (!openVideo(Config.width, Config.height)) {
        Config.width = 640;
        Config.height = 480;
        std::fprintf(stderr, "Couldn't initialize OpenGL\n");
        return false;
    }
    ScreenWidth2D = Screen.width;
    ScreenHeight2D = Screen.height;
    logStartup("Logo Image\n");
    if (!playIntro()) return false;
    SDL_WM_SetCaption(ProductName, ProductName);
    logStartup("Init Font\n");
    if (!openStyleFonts()) return false;
    logStartup("Init Pravel3D\n");
    if (!loadMenuScene()) return false;
    logStartup("Init list theme\n");
    if (!enumerateThemes()) return false;
    logStartup("Init menu 1\n");
    if (!buildMenus()) return false;
    setMenuPage(&MainPage);
    logStartup("Init Menu 2\n");
    if (!loadSelectionTexture()) return false;
    installPlayHooks();
    logStartup("Init Level\n");
    clearLevelSet();
    if (!loadUsableLevelSet()) return false;
    if (SettingsCorrected) keepCorrectedSettings();
    logStartup("Init Scores\n");
    if (!initScores()) return false;
    loadStatistics();
    startCameras();
    if (!initSoundStep()) return false;
    logStartup("Create text\n");
    createFixedTexts();
    logStartup("upload text\n");
    uploadMenuTexts();
    logStartup("init font 3D\n");
    if (!initFreeType()) return false;
    logStartup("Ok\n");
    return true;
}

void runMainLoop() {
    resetFrameClock();
    while (!quitDone()) {
        tickFrameClock();
        updateMusic(AppState.FrameStep);
        countDown(AppState.fadeIn);
        countDown(AppState.fadeOut);
        AppState.animClock += AppState.FrameStep;
        AppState.animPhase += AppState.FrameStep * 0.02f;
        readPointer();
        std::rand();
        if (AppState.attractMode) runAttractFrame();
        if (!AppState.gameRunning) {
            if (!AppState.attractMode && !AppState.editorTest) {
                if (AppState.idleTime > 600 && AppState.menuVisible) startAttractMode();
                else AppState.idleTime += AppState.FrameStep;
            }
        } else if (!AppState.menuVisible) {
            playFrame();
        }
        if (AppState.menuVisible) {
            drawMenuFrame();
            if (AppState.fadeIn == 0 && AppState.fadeOut == 0) handleMenuAction();
            else drainEvents();
        }
    }
    stopMusic();
}

int runProgram(int argc, char** argv) {
    // First of all: every later read and write depends on the layout.
    if (!setUpGamePaths()) return 1;
    if (!initText()) return 1;
    if (SDL_Init(SDL_INIT_TIMER | SDL_INIT_VIDEO) < 0) {
        std::fprintf(stderr, "Couldn't initialize SDL: %s\n", SDL_GetError());
        return 1;
    }
    SDL_SetEventFilter(quitFilter);
    quitOnHangUp();
    std::printf("%s\n", ProductBanner);
    readSupervisorCode();
    AppState.supervisor = argc == 2 && isSupervisorCode(argv[1]) ? 1 : 0;
    if (AppState.supervisor) std::printf("Mode Superviseur !\n");
    std::fflush(stdout);
    bool started = initApplication();
    if (started) runMainLoop();
    shutdownApplication();
    SDL_Quit();
    quitText();
    // A start-up that failed is reported to the caller as a failure.
    return started ? 0 : 1;
}
