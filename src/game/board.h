// The play board and the records kept beside it: the backup grid used by the transforms,
// the solution snapshot, the scramble log and the undo stack.
#pragma once
#include <cstdint>

#include "game/level_file.h"

const int BoardStride = 31;  // the 31st column is never written, so it never holds floor

// CellCode values.
const uint8_t CellArrow = 16;  // 16 + direction: floor showing an arrow
const uint8_t CellBlock = 20;
const uint8_t CellFloor = 22;
const uint16_t AnimIdle = 20;  // AnimState when no block moves; 16 + direction while one slides

inline bool isWallCell(uint8_t code) { return code < 16; }

struct BoardRecord {
    uint32_t width = 16;
    uint32_t height = 16;
    uint8_t cells[MaxGridSize][BoardStride] = {};
    uint16_t letters[MaxGridSize][BoardStride] = {};
    WordRecord words[MaxWords] = {};
    uint32_t wordCount = 0;
    uint8_t found[MaxWords] = {};  // FoundFlags
    int32_t foundCount = 0;
    uint8_t selX = 0, selY = 0;
    int8_t destX = 0, destY = 0;
    uint16_t movingLetter = 0;
    uint16_t AnimState = AnimIdle;
    float SlideTimer = 0;
    int slideBlock = -1;     // LetterList index of the block in flight
    float slideSpeed = 1;    // ticks per cell of the slide in progress
};
extern BoardRecord Board;

struct BoardGrid {
    uint8_t cells[MaxGridSize][BoardStride] = {};
    uint16_t letters[MaxGridSize][BoardStride] = {};
};
// The grid as it was before the last transform.
extern BoardGrid BoardBackup;
// The letters of the solved layout (after the transforms, before the scramble).
extern uint16_t SolutionSnapshot[MaxGridSize][BoardStride];

const int ScrambleCapacity = 25024;  // entries, used from index 1
struct ScrambleLogRecord {
    uint8_t fromX[ScrambleCapacity];
    uint8_t fromY[ScrambleCapacity];
    uint8_t toX[ScrambleCapacity];
    uint8_t toY[ScrambleCapacity];
    uint8_t letter[ScrambleCapacity];
    int moveCount = 0;
    int ReplayIndex = 0;
};
extern ScrambleLogRecord ScrambleLog;

struct UndoEntry {
    int32_t blockIndex;
    uint16_t letter;
    int32_t fromX, fromY, toX, toY;
};
const int UndoDepth = 9;
struct UndoStackRecord {
    UndoEntry entries[UndoDepth];
    int count = 0;
};
extern UndoStackRecord UndoStack;
