// The board in 3D: the wall list, the ground and border display lists of a level, and the
// frame's drawing in passes (background, ground, reflection, shadows, halos, walls, letters
// with their trail and outline, arrows, border, particles, editor marks).
#pragma once
#include <vector>

#include "game/board_items.h"

// The walls of the board: a wall piece per wall cell, or kind 20 for a letter standing in a wall.
extern std::vector<BoardItem> WallList;

// The passes of a frame, for measuring what each costs (every one is drawn in play).
enum BoardPass {
    PassSky = 1, PassGround = 2, PassMirror = 4, PassShadows = 8, PassHalos = 16, PassWalls = 32,
    PassLetters = 64, PassOutline = 128, PassArrows = 256, PassBorder = 512, AllPasses = 1023
};

// What the screens switch and the editor marks; the rest of the frame comes from the board.
struct BoardView {
    int passes = AllPasses;       // BoardPass bits drawn
    int showLetters = 1;
    int showSelection = 1;
    int showArrows = 1;
    int showInfo = 0;             // supervisor: the frame's figures over the board
    float offset[3] = {0, 0, 0};  // centres the board on the origin
    int cursorColumn = -1;        // level editor: the cell under the pointer
    int cursorRow = -1;
    int wordSelected = 0;         // level editor: the selected word's box, in cells
    int wordColumn = 0, wordRow = 0, wordWidth = 0, wordHeight = 0;
};
extern BoardView View;

// Empties the letter, arrow and wall lists and selects letter 0.
void clearSceneLists();
// One item per wall cell of the Board, row by row: a letter standing in the wall (kind 20)
// when the solved layout has a letter there, else the wall piece of the cell's code.
void buildWallList();
// Places the board (centred) and compiles the level's border and ground display lists.
void buildGroundLists();
// Switches the supervisor's information line over the board on or off.
void toggleBoardInfo();
// How many wall and letter items the last culling left visible.
int visibleWallCount();
int visibleLetterCount();
// Advances the trail of the sliding block by one frame.
void updateTrail();
// Places the sparkle emitters over the blocks of the board, emptied and starting one after the
// other (the won level's celebration).
void startBoardSparkles();
// Advances the sparkle emitters by `dt` ticks.
void updateBoardParticles(float dt);
// Draws one frame of the board with the board camera set, over a depth buffer the caller has
// cleared. `hoveredArrow` indexes ArrowList (-1 none); `arrowsInactive` keeps every arrow unlit.
void drawBoardScene(int arrowsInactive, int hoveredArrow, int drawParticles, int drawEditorMarks);
// The planar projection onto `plane` from `light` (column-major): (plane.light) I - light plane^T.
void buildShadowMatrix(float out[16], const float plane[4], const float light[4]);
// The triangles of a wall item (its piece, or the letter standing in it, raised like the
// blocks), corner positions only: what its shadow is made of.
void drawWallPositions(const BoardItem& item);
// One textured quad on the ground from the corner of cell (column, row) over width x depth
// cells; the texture repeats once per cell.
void drawCellQuad(float column, float row, float width, float depth);
