// Starting games, AttractMode and the return to the main menu.
#include "app/screen_flow.h"

#include <SDL/SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "app/base/app_state.h"
#include "app/base/frame_clock.h"
#include "app/base/logging.h"
#include "app/base/settings.h"
#include "app/shutdown.h"
#include "app/video_change.h"
#include "engine/gl_font_truetype.h"
#include "engine/gl_screen.h"
#include "game/board.h"
#include "game/board_items.h"
#include "game/board_rules.h"
#include "game/play_companion.h"
#include "game/play_hooks.h"
#include "game/play_state.h"
#include "game/progress.h"
#include "game/saved_game.h"
#include "scene/board_camera.h"
#include "scene/board_picking.h"
#include "scene/board_scene.h"
#include "scene/theme.h"
#include "sound/sound_manager.h"
#include "ui/level_editor_screen.h"
#include "ui/level_summary.h"
#include "ui/menu.h"
#include "ui/menu_screens.h"
#include "ui/overlay.h"
#include "ui/play_screen.h"
#include "ui/score_screens.h"
#include "ui/slot_screens.h"

void (*HighScoreScreen)() = runHighScoreScreen;
void (*CreditsScreen)() = creditsScreen;
int (*CodeEntryScreen)() = codeEntryScreen;
void (*SlotScreen)(int save) = runSlotScreen;
bool (*ResolutionChange)(int width, int height) = changeResolution;
void (*EditorScreen)() = runLevelEditor;

namespace {

// The pause before each replayed move of AttractMode; negative while none runs.
float ReplayPause = -1;

// The theme of a level that cannot be loaded leaves nothing to play: the failing step said what is
// missing, and the program ends as a failure.
void themeForLevel(int level) {
    if (!selectThemeForLevel(level)) exitAfterShutdown(1);
}

void buildSceneLists() {
    buildWallList();
    buildGroundLists();
}

void openPauseMenu() {
    setMenuCamera();
    setMenuLight();
    setMenuPage(&PausePage);
}

// After a saved game is loaded, the Options page shows its difficulty and level set.
void showLoadedOptions(int difficulty, int langLevel) {
    chooseMenuValue(OptionsPage, 421, 31 + difficulty);
    chooseMenuValue(OptionsPage, 420, 100 + langLevel);
}

// Back to play from the in-game menu: the board's camera and lights, the arrows again.
void resumePlay() {
    AppState.menuVisible = 0;
    applyActiveCamera();
    if (AppState.selected >= 0 && AppState.selected < static_cast<int>(LetterList.size()))
        showArrows(LetterList[AppState.selected].column, LetterList[AppState.selected].row);
}

void quitGame() {
    AppState.fadeOut = 100;
    crossFadeMusic(-1);
    AppState.quitRequested = 1;
}

void applyPendingResolution() {
    if (AppState.pendingWidth == Config.width && AppState.pendingHeight == Config.height) return;
    if (!ResolutionChange) return;
    pauseMusic();
    SDL_Delay(1000);
    if (!ResolutionChange(AppState.pendingWidth, AppState.pendingHeight)) exitAfterShutdown(1);
    resumeMusic();
    setMenuCamera();
    setMenuLight();
}

// "Continue": a slot that cannot be loaded is reported by the loader and no longer offered.
void resumeKeptGame() {
    if (!continueGame()) showContinue(false);
}

void startFromCode() {
    int level = CodeEntryScreen ? CodeEntryScreen() : -1;
    if (level >= 0) startGame(level, false);
}

void activated(int item) {
    playSample(SampleMenuChoose);
    switch (item) {
    case 10: startGame(0, true); break;
    case ContinueItemId: resumeKeptGame(); break;
    case 12: startFromCode(); break;
    case 60: resumePlay(); break;
    case 11: case 62: if (SlotScreen) SlotScreen(0); break;
    case 61: case 63: if (SlotScreen) SlotScreen(1); break;
    case 64:
        progressGameLeft();
        returnToMenu();
        break;
    case 65:
        resumePlay();
        if (!requestHint()) playSample(SampleSelect);
        break;
    case 2: if (HighScoreScreen) HighScoreScreen(); break;
    case 4: if (CreditsScreen) CreditsScreen(); break;
    case 5: quitGame(); break;
    case 430: applyPendingResolution(); break;
    default: break;
    }
}

// Play and AttractMode load the current theme afresh; a failure here ends the program.
void reloadTheme() {
    unloadTheme();
    if (!loadTheme(AppState.currentTheme)) exitAfterShutdown(1);
}

void useDefaultPlayCamera() {
    PlayCamera = PlayCameraDefault;
    AppState.camera = &PlayCamera;
    AppState.cameraMode = 0;
    applyActiveCamera();
}

void drawAttractFrame() {
    int kind, index;
    pickBoard(AppState.mouseX, AppState.mouseY, kind, index);
    AppState.hoverKind = kind;
    AppState.hoverIndex = index;
    drawPlayBoard(0);
    begin2D();
    drawHud();
    drawDemoLine();
    drawPointer(AppState.mouseX, AppState.mouseY, 8);
    end2D();
    SDL_GL_SwapBuffers();
}

void dragAttractCamera() {
    if (!AppState.mouseButtons) return;
    CameraPose& cam = PlayCamera;
    if (AppState.mouseButtons & 1) {
        cam.yaw -= AppState.mouseDX * 0.2f;
        cam.pitch = std::clamp(cam.pitch + AppState.mouseDY * 0.2f, -90.0f, -20.0f);
    }
    if (AppState.mouseButtons & 4) cam.distance = std::clamp(cam.distance + AppState.mouseDY * 0.004f, 0.25f, 2.0f);
    applyActiveCamera();
}

// A key release hands the screen back to the menu; the wheel zooms. true when AttractMode ended.
bool drainAttractEvents() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        if (event.type == SDL_KEYUP) {
            returnToMenu();
            return true;
        }
        if (event.type == SDL_MOUSEBUTTONDOWN && (event.button.button == 4 || event.button.button == 5)) {
            float step = event.button.button == 4 ? -0.08f : 0.08f;
            PlayCamera.distance = std::clamp(PlayCamera.distance + step, 0.2f, 3.0f);
            applyActiveCamera();
        }
    }
    return AppState.quitRequested != 0;
}

// Waits, then slides the selected block back along the next logged scramble move, or moves the
// selection on until the block that made that move is selected.
void replayNextMove() {
    if (ReplayPause < 0) ReplayPause = 5.0f * static_cast<float>(Config.speed);
    ReplayPause -= AppState.FrameStep;
    if (ReplayPause > 0) return;
    ReplayPause = -1;
    if (ScrambleLog.ReplayIndex <= 0 || replayScrambleStep()) return;
    int count = static_cast<int>(LetterList.size());
    if (count == 0) return;
    selectBlock((AppState.selected + 1) % count);
    playSample(SampleSelect);
}

}  // namespace


namespace {

// What the screens hold on the GL side across a change of video mode: the menu texts are
// rendered again into the style fonts opened at the new size, the play screen's fonts open
// at it when next needed; the selection bar is uploaded again, the level fade picture
// dropped, and the rows placed for the new height.
void releaseScreenTexts() { releaseLevelFade(); }

void rebuildScreenTexts() {
    reuploadSelectionTexture();
    createMenuTexts();
    uploadMenuTexts();
    closePlayFonts();
    layoutMenus(ScreenHeight2D);
}

}  // namespace

void installPlayHooks() {
    ReleaseTexts = releaseScreenTexts;
    RebuildTexts = rebuildScreenTexts;
    PlayHooks hooks = {};
    hooks.selectThemeForLevel = themeForLevel;
    hooks.buildSceneLists = buildSceneLists;
    hooks.applyCamera = applyActiveCamera;
    hooks.frameCamera = frameLevelCamera;
    hooks.rebuildPlayTexts = rebuildPlayTexts;
    hooks.prepareLevelFade = prepareLevelFade;
    hooks.levelStartScreen = levelStartScreen;
    hooks.levelWonScreen = levelWonScreen;
    hooks.gameWonScreen = gameWonScreen;
    hooks.returnToMenu = returnToMenu;
    hooks.openPauseMenu = openPauseMenu;
    hooks.takeScreenshot = takeScreenshot;
    hooks.toggleBoardInfo = toggleBoardInfo;
    hooks.runNameEntry = runNameEntry;
    hooks.showLoadedOptions = showLoadedOptions;
    hooks.levelBegun = progressLevelBegun;
    hooks.levelSolved = progressLevelSolved;
    hooks.gameFinished = progressGameFinished;
    hooks.runSlotScreen = runSlotScreen;
    setPlayHooks(hooks);
}

void startGame(int level, bool withMusic) {
    AppState.gameRunning = 1;
    AppState.menuVisible = 0;
    useDefaultPlayCamera();
    reloadTheme();
    if (!startLevel(level)) {
        returnToMenu();
        return;
    }
    if (withMusic) {
        setMusicLooping(1);
        std::rand();
        crossFadeMusic(1);
    }
    levelStartScreen();
}

// The interface language changes at once: texts, level-set names and the menus built again.
void applyLanguageOption(int v) {
    int i = v - FirstLanguageValue;
    if (i < 0 || i >= InterfaceLanguageCount || Config.lang == InterfaceLanguages[i]) return;
    if (switchLanguage(InterfaceLanguages[i])) logStartup(("Language " + Config.lang + "\n").c_str());
    rebuildMenus();
}

void applyMenuOption(int v) {
    if (v >= FirstLanguageValue && v < FirstLanguageValue + InterfaceLanguageCount) return applyLanguageOption(v);
    int previousSet = Config.langLevel;
    if (!applyOptionValue(v, AppState.pendingWidth, AppState.pendingHeight)) return;
    if (Config.langLevel != previousSet) {
        int chosen = Config.langLevel;
        Config.langLevel = previousSet;
        // A set that cannot be loaded leaves the running one, and the row must show that one.
        if (!switchLevelSet(chosen)) chooseMenuValue(OptionsPage, 420, 100 + Config.langLevel);
    }
    if (v >= 31 && v <= 33) AppState.difficulty = Config.difficulty;
    if (v == 90 || v == 91) setMusicEnabled(Config.music);
    if (v == 92 || v == 93) setSoundEnabled(Config.sound);
    if (v >= 240 && v <= 243) setFrameLimit(Config.frameLimit);
}

void handleMenuAction() {
    if (CurrentPage != &MainPage) AppState.idleTime = 0;
    int item, value;
    int result = pollMenu(item, value);
    if (result != MenuBack && result != MenuNone) AppState.idleTime = 0;
    switch (result) {
    case MenuMoved: playSample(SampleMenuMove); break;
    case MenuBack:
        if (AppState.gameRunning) resumePlay();
        break;
    case MenuActivated: activated(item); break;
    case MenuEditor:
        playSample(SampleMenuChoose);
        if (EditorScreen) EditorScreen();
        AppState.idleTime = 0;
        break;
    case MenuOptionChanged:
        playSample(SampleMenuChoose);
        applyMenuOption(value);
        break;
    default: break;
    }
}

void returnToMenu() {
    bool afterGame = !AppState.attractMode && !AppState.editorTest;
    progressFlush();
    deletePlayTexts();
    endWaitingTexts();
    unloadTheme();
    setMusicLooping(0);
    crossFadeMusic(0);
    AppState.gameRunning = 0;
    AppState.attractMode = 0;
    AppState.menuVisible = 1;
    if (afterGame && HighScoreScreen) HighScoreScreen();
    if (afterGame) chooseNextSetAfterGame();
    AppState.editorTest = 0;
    AppState.cameraMode = 0;
    AppState.idleTime = 0;
    showContinue(autoSlotReady());
    setMenuPage(&MainPage);
    setMenuCamera();
    setMenuLight();
}

void startAttractMode() {
    AppState.attractMode = 1;
    AppState.menuVisible = 0;
    AppState.pan[0] = AppState.pan[1] = AppState.pan[2] = 0;
    useDefaultPlayCamera();
    ReplayPause = -1;
    reloadTheme();
    startLevel(std::rand() % 5);
    AppState.idleTime = 0;
    ScrambleLog.ReplayIndex = ScrambleLog.moveCount;
}

void runAttractFrame() {
    drawAttractFrame();
    dragAttractCamera();
    if (drainAttractEvents()) return;
    if (Board.AnimState == AnimIdle) {
        replayNextMove();
        return;
    }
    int before = Board.foundCount;
    advanceSlide();
    countFoundWords();
    if (Board.foundCount > before) playSample(SampleNewWord);
    if (Board.foundCount == static_cast<int32_t>(Board.wordCount) && Board.AnimState == AnimIdle) {
        playSample(SampleLevelSolved);
        attractCelebration();
        returnToMenu();
    }
}
