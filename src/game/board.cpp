// The play board and the records kept beside it.
#include "game/board.h"

BoardRecord Board;
BoardGrid BoardBackup;
uint16_t SolutionSnapshot[MaxGridSize][BoardStride];
ScrambleLogRecord ScrambleLog;
UndoStackRecord UndoStack;
