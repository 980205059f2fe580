// The calls the play logic makes into the layers above it (themes, board scene, HUD,
// modal screens, menus). The scene and ui layers fill them in; each defaults to doing nothing.
#pragma once
#include "app/base/app_state.h"

struct PlayHooks {
    // Loads the theme of level n (theme (n / 4) modulo the theme count). A failed load ends
    // the program inside the hook.
    void (*selectThemeForLevel)(int n);
    // Builds the scene's own lists for the board as it stands (wall list, ground and border
    // lists); called after the letter list is built.
    void (*buildSceneLists)();
    // Applies AppState.camera with the board camera and the theme lights.
    void (*applyCamera)();
    // Deletes and recreates the HUD texts (level, moves, word list).
    void (*rebuildPlayTexts)();
    // Prepares the full-screen fade bitmap that levelStartScreen fades out.
    void (*prepareLevelFade)();
    // The modal screens of a level's start, a won level and a won game.
    void (*levelStartScreen)();
    void (*levelWonScreen)();
    void (*gameWonScreen)();
    // The record name entry for `level`; ends with setRecordName.
    void (*runNameEntry)(int level);
    // Leaves play for the main menu (through the high-score screen).
    void (*returnToMenu)();
    // Escape during play: menu camera and light, and the in-game menu page shown.
    void (*openPauseMenu)();
    // F2 / F3 during play: the load (save = 0) or save (save = 1) slot screen.
    void (*runSlotScreen)(int save);
    // F10: writes the next screenshot.
    void (*takeScreenshot)();
    // Supervisor key i: toggles the board renderer's information display.
    void (*toggleBoardInfo)();
    // A level tried from the level editor has ended: won, or left with Escape.
    void (*endEditorTest)();
    // After a saved game is loaded: the options page shows the loaded difficulty and level set.
    void (*showLoadedOptions)(int difficulty, int langLevel);
    // The moments the player's progress is kept at: a level of a game has begun (after it is
    // prepared), its words all stand (before its celebration), the last level is won.
    void (*levelBegun)();
    void (*levelSolved)();
    void (*gameFinished)();
    // Moves the level's orbit pose back as far as the board needs to fit the screen below the
    // HUD during play (the editor's view is left as it is).
    void (*frameCamera)(CameraPose& pose);
};

// The hooks in force; every member is always callable (unset ones do nothing).
extern PlayHooks Hooks;
// Installs `hooks`; null members are replaced by do-nothing functions.
void setPlayHooks(const PlayHooks& hooks);
