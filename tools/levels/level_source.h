// The readable level source format (UTF-8 text).
#pragma once
#include <string>
#include <vector>

#include "game/level_check.h"
#include "game/level_file.h"

// Fills `level`'s size, cells and letters from grid rows: '#' wall, '.' floor, a capital
// letter (or any other character) a block carrying it, a small letter a wall carrying its
// capital (a fixed letter). Walls are re-tiled. False with `error` set on a bad grid.
bool parseGridRows(const std::vector<std::u16string>& rows, LevelRecord& level, std::string& error);
// The grid rows of `level` in the same notation.
std::vector<std::u16string> formatGridRows(const LevelRecord& level);

// Compiles a level source into `set`; false with `error` = "line N: what is wrong".
bool parseLevelSource(const std::string& text, LevelSetRecord& set, std::string& error);
// Prints `set` as a level source (with comments showing sizes and wall piece codes), so that
// building the printout gives the same level file back. notes[i], comment lines each ending
// in a line break, go before level i.
std::string formatLevelSource(const LevelSetRecord& set, const std::vector<std::string>& notes = {});

