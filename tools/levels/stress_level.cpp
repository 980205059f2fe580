// The stress board of the benchmarks (frames of the play screen, the solver's figures).
#include "stress_level.h"

#include <cstring>

#include "game/board.h"

const char* const StressCode = "STRSS";

LevelRecord stressLevel() {
    LevelRecord level;
    // Zeroing leaves every letter, word slot and field not set below at zero.
    std::memset(&level, 0, sizeof level);
    std::memcpy(level.code, StressCode, LevelCodeLength);
    level.width = level.height = MaxGridSize;
    for (int y = 0; y < MaxGridSize; ++y)
        for (int x = 0; x < MaxGridSize; ++x) {
            bool edge = x == 0 || y == 0 || x == MaxGridSize - 1 || y == MaxGridSize - 1;
            bool post = x % 6 == 0 && y % 6 == 0;
            level.cells[y][x] = edge || post ? 0 : CellFloor;
            // Because 3*y is a multiple of 3 and 7*x leaves the same remainder as x, this test is
            // just x % 3 == 0, so blocks fill floor cells in columns 3, 6, 9 and so on.
            if (!edge && !post && (x * 7 + y * 3) % 3 == 0) {
                level.cells[y][x] = CellBlock;
                level.letters[y][x] = static_cast<uint16_t>('A' + (x * 7 + y * 11) % 26);
            }
        }
    const char* word = "STRESS";
    WordRecord& w = level.words[0];
    for (int k = 0; word[k]; ++k) {
        w.text[k] = static_cast<uint16_t>(word[k]);
        // Row 1 has no posts, and x = 1..6 are not edges, so all six word cells become blocks.
        level.cells[1][1 + k] = CellBlock;
        level.letters[1][1 + k] = static_cast<uint16_t>(word[k]);
    }
    w.x = 1, w.y = 1, w.length = 6, w.direction = 1;
    level.wordCount = 1;
    return level;
}
