// The play screen: the head-up display, one play frame with its events, and the modal screens
// of a level's start, a won level and a won game.
#pragma once
#include "app/base/app_state.h"

// Creates the HUD texts (level, moves, the words) for the board as it stands; rebuild after
// every move; delete when play ends. closePlayFonts at exit.
void buildPlayTexts();
void rebuildPlayTexts();
void deletePlayTexts();
void closePlayFonts();
// Height in pixels of one HUD line.
int hudBand();
// The lowest pixel row the HUD writes on with the word list shown.
int hudBottom();
// During a game or the demonstration: frames the board in the screen below the HUD, moving
// `pose` back as far as the board needs to fit there. Elsewhere (the editor) nothing changes.
void frameLevelCamera(CameraPose& pose);
// Draws the HUD in the 2D layer.
void drawHud();

// One frame of play: picking, the board, the HUD and pointer, the camera by mouse and edge,
// then the events. Called by the main loop while a game runs and no menu is shown.
void playFrame();
// Drains the event queue into the play controls, then moves, slides and counts words.
void handlePlayEvents();
// Draws the board for the frame: camera already set, pointer mapped onto it; `sparkles` 1 draws
// the sparkle emitters over it (the celebration).
void drawPlayBoard(int arrowsInactive, int sparkles = 0);
// A modal screen's backdrop: the board (culled here, nothing picked) with its HUD, darkened by
// `dimming` (0 none .. 1 black) so that the screen's own texts read over it.
void drawDimmedBoard(float dimming);

// Ticks the won screen holds the finished board still before the celebration.
const float WonScreenHold = 240;
// Where the won screen's camera is `elapsed` ticks in: from the player's pose `from` it settles
// on `held` and stays there for `hold` ticks, then swings round the board; `swing` says how far
// the celebration has begun (0 still, 1 in full swing). With no hold it swings from the start.
CameraPose celebrationPose(const CameraPose& from, const CameraPose& held, float elapsed, float hold, bool attract,
                           float& swing);

void levelStartScreen();
void levelWonScreen();
void gameWonScreen();
// After a game won, makes the set gameWonScreen announced (the next of the same language) the
// chosen level set, shown in the options; nothing when there was none.
void chooseNextSetAfterGame();
// The won-level celebration as AttractMode closes with it: slower highlight, a wider camera
// swing, and an end by itself after 300 ticks.
void attractCelebration();
// F10: writes capture/ScreenShotNN.bmp with the next number.
void takeScreenshot();
