// The game in progress: level start and progression, the move counter, undo, and the
// play screen's controls mapped onto plain functions (key symbols are SDL key numbers as ints).
#pragma once
#include <cstdint>

#include "app/base/app_state.h"

const float CellSize = 0.0625f;  // world size of one grid cell

// The orbit camera pose of the current level (distance 0.09 x the larger board side); F5
// in orbit mode returns PlayCamera to it.
extern CameraPose LevelCamera;

// Prepares level n for play: theme, board (scrambled, or as stored in editor test), block
// list, cameras, selection of block 0, moves 0, HUD. False (nothing changed) when the level
// set has no level n.
bool startLevel(int n);
// The level camera's first distance for a board of width x height cells: 0.09 a cell of its
// longer side, counted at most 1.5 times the shorter.
float levelCameraDistance(uint32_t width, uint32_t height);
// Rebuilds the block list and the scene lists for the board as it stands, sets the level's
// orbit camera (levelCameraDistance) and makes it the active camera.
void rebuildBoardView();
// After a solved (or skipped) level: offers the record, then starts the next level; false
// after level 5 or when the set has no next level.
bool advanceLevel();
// Takes the last slide back; an undo costs 10 moves, an empty stack costs nothing.
void undoMove();
// Tab: selects the next block (or the previous one with `backwards`), wrapping round.
void selectNextBlock(bool backwards);
// The active camera nearer (negative) or farther, kept within 0.2 .. 3.0.
void zoomActiveCamera(float amount);
// F5 (the current mode's preset), F6 (orbit camera) or F7 (free camera); false for other keys.
bool cameraKeyReleased(int sym);
// Free camera: pans the view so that cell (bx, by) is centred.
void centreViewOn(int bx, int by);

// Play-screen events. Call playBeginEvents before draining the frame's events (it clears
// the clicks of the previous frame). `sym` is the SDL key number.
void playBeginEvents();
void playKeyReleased(int sym);
void playKeyPressed(int sym);
void playMouseButtonPressed(int button);
// A button release at (x, y); `screenWidth` and `band` (HUD line height) place the
// word-list toggle area.
void playMouseButtonReleased(int button, int x, int y, int screenWidth, int band);
// True when (x, y) lies strictly inside the word-list toggle area.
bool inWordListToggle(int x, int y, int screenWidth, int band);
// Moves the camera by the held keys (`keys` indexed by SDL key number, `count` entries).
void playHeldKeys(const uint8_t* keys, int count);
// The rest of a play frame after the events: hover selection, arrow clicks, the slide in
// progress, word counting, and the level's end.
void playUpdate();
// Camera drag with the held buttons (bit 0 left, bit 2 right) and the pointer motion;
// true when the camera changed.
bool playCameraDrag(int buttons, int dx, int dy);
// Free camera edge scrolling with the pointer at (x, y) on a screen of w x h pixels.
void playEdgeScroll(int x, int y, int w, int h);
