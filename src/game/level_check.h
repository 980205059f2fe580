// The checks a playable level must pass, shared by the level tool and the level editor.
#pragma once
#include <string>
#include <vector>

#include "game/level_file.h"

// Checks one level of a set for play: sizes, words standing in the solved layout under every
// transform, no word formed elsewhere, a scramble that never starts with a word formed.
// False with `error` set on the first fault. Uses the Board and the scramble records.
bool checkLevel(const LevelSetRecord& set, int index, std::string& error);
// Checks a whole set: at least six levels, each level, codes of five capital letters that
// no earlier code in `seenCodes` uses (the set's codes are added to it).
bool checkLevelSet(const LevelSetRecord& set, std::vector<std::string>& seenCodes, std::string& error);
