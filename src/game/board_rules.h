// The rules of the puzzle: preparing a level (transforms, decoys, scramble), wall pieces,
// arrows, sliding moves, undo and word detection. All of it works on the global Board.
#pragma once
#include <cstdint>

#include "game/board.h"

// Directions: 0 up (y - 1), 1 right (x + 1), 2 down (y + 1), 3 left (x - 1).
const int DirUp = 0, DirRight = 1, DirDown = 2, DirLeft = 3;
extern const int DirX[4];
extern const int DirY[4];

// rand() narrowed to 0..32767, the range every draw of the rules is written for (the C
// library's rand() reaches 2^31 - 1 here). Draws rand() exactly once.
int gameRand();

// Copies level n of the LevelSet into the Board (cells beyond the level's size become wall
// with no letter). False, Board unchanged, when n is no level of the set.
bool copyLevelToBoard(int n);
// Wall piece code of wall cell (x, y) from the neighbours open towards it.
uint8_t computeWallPiece(int x, int y);
// Re-tiles every wall cell of the used area so each piece joins exactly its wall neighbours.
void retileWalls();
// The three transforms: grid, words (rewritten to keep their reading order), walls re-tiled.
void flipBoardVertical();
void flipBoardHorizontal();
void rotateBoard();
// Each word's length := its units before the first 0 (at most 31).
void computeWordLengths();

// Full set-up of level n for play: random transforms (a level much longer one way than the
// other always lies across), decoys on Hard (AppState.difficulty 2),
// scramble with 2n + 1 passes, repeated until no word stands. Draws rand() in a fixed order,
// so a seeded run is reproducible; drawn again whole (at most 8 times) while the scramble
// leaves a word standing. False when n is no level.
bool prepareLevel(int n);
// The preparations the last prepareLevel drew: 1 unless the first left a word standing.
int preparationAttempts();
// Set-up without transforms, decoys or scramble (editor test).
bool prepareLevelAsStored(int n);
// Adds ceil(0.25 x stored word lengths of level n) random blocks 'A'..'Z' on empty floor.
void addDecoyLetters(int n);
// Scrambles the blocks by `passes` rounds of random backward slides, logged in ScrambleLog
// (never past its capacity).
void scrambleBoard(int passes);
// Directions (in order up, right, down, left) a block at (x, y) could have slid in from;
// fills `out` and returns how many.
int reverseSlideDirections(int x, int y, int out[4]);
// A block of the scramble: its cell and letter.
struct ScrambleBlock {
    int x, y;
    uint16_t letter;
};
// Slides `block` backwards in `direction` and logs the move at ScrambleLog.moveCount.
void applyReverseSlide(ScrambleBlock& block, int direction);
// Wall cells carrying a solution letter become stand-alone pieces (code 0) no neighbour joins.
void isolateFixedLetters();
// True when any word stands on the board (same test as countFoundWords, flags untouched).
bool anyWordStanding();

// Marks the empty neighbours of (x, y) as arrows (after removing the old ones).
void showArrows(int x, int y);
void clearArrows();
// Makes LetterList block `index` the selection (its cell, arrows, highlight); false when
// there is no such block.
bool selectBlock(int index);

// Starts a player slide of the selected block; false (nothing changes) when the move is not
// allowed. Counts the move, pushes it on the UndoStack, starts the trail.
bool moveSelected(int direction);
// One frame of the slide in progress, by AppState.FrameStep; lands the block when the time is up.
void advanceSlide();
// Records the slide that has just started, dropping the oldest of 9 entries when full.
void pushUndo(int blockIndex);
// Takes the last slide back at once; returns its block index, or -1 when the stack is empty.
int popUndo();
// Recounts the words standing on the board (either reading direction) into `found`.
int countFoundWords();
// Word i standing through block cell (x, y), along its column / along its row.
bool matchWordVertical(int i, int x, int y);
bool matchWordHorizontal(int i, int x, int y);
// AttractMode: slides the selected block back along ScrambleLog entry ReplayIndex. False
// when a block moves, the log is used up or the selected block is not at the entry's end.
bool replayScrambleStep();

// Editor operations: word positions (x, y, direction) and the whole grid between the Board
// and a LevelRecord.
void copyWordPositionsToLevel(LevelRecord& level);
void copyWordPositionsFromLevel(const LevelRecord& level);
void copyBoardGridToLevel(LevelRecord& level);
