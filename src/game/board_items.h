// The block and arrow records of the board: plain data that the board rules move and the
// board scene reads and draws.
#pragma once
#include <cstdint>
#include <vector>

// One block, arrow or wall piece of the board scene.
struct BoardItem {
    int32_t kind = 0;        // letter list: letter index; arrow list: direction 0..3; wall list: piece code or 20
    uint16_t letter = 0;     // wall list, kind 20: letter index
    const void* piece = nullptr;  // wall list: the theme's wall piece (set by the scene)
    int32_t present = 0;     // the item exists
    int32_t visible = 0;     // set each frame by culling
    int32_t shadowVisible = 0;
    int32_t column = 0;      // grid cell
    int32_t row = 0;
    float angle = 0;         // arrows: rotation about the vertical axis, degrees
    float x = 0, z = 0, y = 0;  // position in cell units (x column, z row, y height)
    float dx = 0, dz = 0;    // letters: direction of the current slide, in cells
};

// The blocks in reading order (row by row) at level start; a block keeps its index while it moves.
extern std::vector<BoardItem> LetterList;
// The arrows around the selected block.
extern std::vector<BoardItem> ArrowList;

// The trail of ghost copies behind a sliding block.
struct BlockTrail {
    int selectedLetter = 0;  // index into LetterList of the highlighted block (-1 none)
    int movingLetter = -1;   // index into LetterList of the block whose trail is drawn (-1 none)
    int length = 0;          // ghost copies drawn, 0..6
    int growing = 0;         // the moving block is sliding
    float time = 0;          // accumulator for shrinking the trail
    float fromX = 0, fromZ = 0;  // where the moving block's slide began, in cells
};
extern BlockTrail Trail;

// Most ghosts a trail draws.
const int MaxTrailGhosts = 6;
// Where the ghosts behind the moving block `item` stand, nearest first, into `at` (x, z in
// cells): one a cell back along its slide from where it is now, at most `trail.length` of them
// and none beyond where the slide began, so they only cover cells the block has crossed (never
// a wall, nor off the board). Returns how many.
int trailGhosts(const BoardItem& item, const BlockTrail& trail, float at[MaxTrailGhosts][2]);

// Empties the letter and arrow lists and selects letter 0. (The scene owns and clears its
// wall list when it builds its own lists.)
void clearBoardLists();
// Appends one block item per block cell (code 20) of the Board, row by row, with kind = the
// letter index of its letter (-1 when absent from the letter set); selects letter 0.
void buildLetterList();
// Appends an arrow for `direction` at (column, row) and returns the new arrow count.
int addArrow(int column, int row, int direction);
// -1: the moving block stops (its trail then shrinks); otherwise that block's trail starts
// from where the block stands.
void startTrail(int letterIndex);
// Removes the trail at once.
void clearTrail();
// The block item standing at (column, row), or -1.
int blockAtCell(int column, int row);
