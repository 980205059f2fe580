// The calls the play logic makes into the layers above it, with do-nothing defaults.
#include "game/play_hooks.h"

namespace {
void noLevel(int) {}
void nothing() {}
void noOptions(int, int) {}
void noPose(CameraPose&) {}

PlayHooks defaults() {
    // Positional aggregate initialisation: the twenty entries follow PlayHooks' member order, so a
    // member added to or moved in the struct needs the same change here, or a hook of matching
    // signature silently receives another's default.
    return PlayHooks{noLevel, nothing, nothing, nothing, nothing, nothing, nothing, nothing,
                     noLevel, nothing, nothing, noLevel, nothing, nothing, nothing, noOptions,
                     nothing, nothing, nothing, noPose};
}
}  // namespace

// Filled at static initialisation, so play code may call any hook before setPlayHooks has run.
PlayHooks Hooks = defaults();

void setPlayHooks(const PlayHooks& hooks) {
    // Each member comes from `hooks` or, when null, from a fresh default set; members installed by
    // an earlier call are not kept, so a later partial set returns the others to doing nothing.
    PlayHooks d = defaults();
    Hooks.selectThemeForLevel = hooks.selectThemeForLevel ? hooks.selectThemeForLevel : d.selectThemeForLevel;
    Hooks.buildSceneLists = hooks.buildSceneLists ? hooks.buildSceneLists : d.buildSceneLists;
    Hooks.applyCamera = hooks.applyCamera ? hooks.applyCamera : d.applyCamera;
    Hooks.rebuildPlayTexts = hooks.rebuildPlayTexts ? hooks.rebuildPlayTexts : d.rebuildPlayTexts;
    Hooks.prepareLevelFade = hooks.prepareLevelFade ? hooks.prepareLevelFade : d.prepareLevelFade;
    Hooks.levelStartScreen = hooks.levelStartScreen ? hooks.levelStartScreen : d.levelStartScreen;
    Hooks.levelWonScreen = hooks.levelWonScreen ? hooks.levelWonScreen : d.levelWonScreen;
    Hooks.gameWonScreen = hooks.gameWonScreen ? hooks.gameWonScreen : d.gameWonScreen;
    Hooks.runNameEntry = hooks.runNameEntry ? hooks.runNameEntry : d.runNameEntry;
    Hooks.returnToMenu = hooks.returnToMenu ? hooks.returnToMenu : d.returnToMenu;
    Hooks.openPauseMenu = hooks.openPauseMenu ? hooks.openPauseMenu : d.openPauseMenu;
    Hooks.runSlotScreen = hooks.runSlotScreen ? hooks.runSlotScreen : d.runSlotScreen;
    Hooks.takeScreenshot = hooks.takeScreenshot ? hooks.takeScreenshot : d.takeScreenshot;
    Hooks.toggleBoardInfo = hooks.toggleBoardInfo ? hooks.toggleBoardInfo : d.toggleBoardInfo;
    Hooks.endEditorTest = hooks.endEditorTest ? hooks.endEditorTest : d.endEditorTest;
    Hooks.showLoadedOptions = hooks.showLoadedOptions ? hooks.showLoadedOptions : d.showLoadedOptions;
    Hooks.levelBegun = hooks.levelBegun ? hooks.levelBegun : d.levelBegun;
    Hooks.levelSolved = hooks.levelSolved ? hooks.levelSolved : d.levelSolved;
    Hooks.gameFinished = hooks.gameFinished ? hooks.gameFinished : d.gameFinished;
    Hooks.frameCamera = hooks.frameCamera ? hooks.frameCamera : d.frameCamera;
}
