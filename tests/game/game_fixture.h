// Helpers of the puzzle tests: boards and levels written as small text pictures, a fresh
// game state per test, and a private game directory.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/level_file.h"

// A word of a test level: text (UTF-8), first cell, across or down.
struct WordPlacement {
    const char* text;
    int x, y;
    bool across;
};

// A level from a picture: rows separated by '|' ('#' wall, '.' floor, capital a block, small
// letter a fixed letter on a wall), its words and code. Walls are re-tiled.
LevelRecord levelFromPicture(const char* picture, const std::vector<WordPlacement>& words = {}, const char* code = "AAAAA");
// Puts a picture on the Board (size, cells, letters, words); no block list.
void setBoardPicture(const char* picture, const std::vector<WordPlacement>& words = {});
// The Board as a picture: walls '#' (or the small fixed letter), floor '.', blocks their
// letter, arrows '^', '>', 'v', '<'.
std::string boardPicture();
// The wall piece codes of the Board in hexadecimal, '.' where there is no wall.
std::string wallPieces();
// Replaces LevelSet by `levels` (letter set rebuilt).
void useLevels(const std::vector<LevelRecord>& levels);
// A set of six copies of one small level: "SEL" across on a 8 x 6 board with a wall in the way.
void useSixSelLevels();
// A directory of its own for this test process (ends with '/').
const std::string& testDirectory();

// Resets the Board, level set, play records, hooks, scores and settings before each test;
// GamePath points into testDirectory().
class GameTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
};
