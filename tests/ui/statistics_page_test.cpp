// The statistics pages of the high-score screen without a window: the order the pages come in
// and the text of each cell.
#include <gtest/gtest.h>

#include "ui/score_screens.h"
#include "ui/statistics_page.h"

namespace {

// Page 0 holds the records and pages 1 to sets hold the level sets, so with 3 sets there are four
// pages that wrap: next from 3 gives 0 and previous from 0 gives 3. The statistics key goes from
// the records to page 1 and from any set page back to 0. Keep, reset and leave never turn the
// page.
TEST(ScorePages, NextAndPreviousGoRoundTheRecordsAndEverySet) {
    struct Case {
        int page;
        HighScoreAction action;
        int sets;
        int expected;
    } cases[] = {
        {0, ScorePageNext, 3, 1},      {1, ScorePageNext, 3, 2},      {3, ScorePageNext, 3, 0},
        {0, ScorePagePrevious, 3, 3},  {2, ScorePagePrevious, 3, 1},  {1, ScorePagePrevious, 3, 0},
        {0, ScoreStatisticsKey, 3, 1}, {2, ScoreStatisticsKey, 3, 0}, {2, ScoreKeep, 3, 2},
        {2, ScoreReset, 3, 2},         {2, ScoreLeave, 3, 2},
        // No level set known: the records are the only page.
        {0, ScorePageNext, 0, 0},      {0, ScorePagePrevious, 0, 0},  {0, ScoreStatisticsKey, 0, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, turnScorePage(c.page, c.action, c.sets)) << c.page << " " << c.action << " " << c.sets;
}

TEST(ScorePages, TheSetBeingPlayedComesFirst) {
    // Three sets, the second being played: pages 1, 2, 3 show sets 1, 2, 0.
    EXPECT_EQ(1, scorePageSet(1, 3, 1));
    EXPECT_EQ(2, scorePageSet(2, 3, 1));
    EXPECT_EQ(0, scorePageSet(3, 3, 1));
    EXPECT_EQ(0, scorePageSet(1, 3, 7)) << "an unknown set being played starts from the first";
    // With no sets there is no set to show.
    EXPECT_EQ(-1, scorePageSet(1, 0, 0));
}

// Column 0 shows the level counted from 1. Columns 1 to 6 show attempts, solves, best and last
// moves, par and hints, with par prefixed by the less-or-equal sign when it is not proven. Column
// 7 is the time as m:ss or h:mm:ss with the milliseconds dropped, so 754999 ms gives 12:34. A
// level tried but never solved, or with no stats at all, shows - in the move, par and time
// columns, and null stats count 0 attempts.
TEST(StatisticsCells, WhatEachColumnSays) {
    LevelStats solved;
    solved.attempts = 12;
    solved.solves = 3;
    solved.bestMoves = 17;
    solved.lastMoves = 21;
    solved.par = 15;
    solved.parProven = 1;
    solved.hintsUsed = 4;
    solved.msPlayed = 754999;  // 12 min 34.999 s
    LevelStats bound = solved;
    bound.parProven = 0;
    bound.msPlayed = 3723000;  // 1 h 2 min 3 s
    LevelStats tried;
    tried.attempts = 2;
    tried.msPlayed = 999;
    struct Case {
        int level;
        const LevelStats* stats;
        int column;
        const char* text;
    } cases[] = {
        {0, &solved, 0, "1"},     {5, nullptr, 0, "6"},     {0, &solved, 1, "12"},     {0, &solved, 2, "3"},
        {0, &solved, 3, "17"},    {0, &solved, 4, "21"},    {0, &solved, 5, "15"},     {0, &bound, 5, "\u226415"},
        {0, &solved, 6, "4"},     {0, &solved, 7, "12:34"}, {0, &bound, 7, "1:02:03"}, {0, &tried, 1, "2"},
        {0, &tried, 2, "0"},      {0, &tried, 3, "-"},      {0, &tried, 4, "-"},       {0, &tried, 5, "-"},
        {0, &tried, 7, "-"},      {0, nullptr, 1, "0"},     {0, nullptr, 3, "-"},      {0, nullptr, 7, "-"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.text, statisticsCell(c.level, c.stats, c.column)) << c.level << " column " << c.column;
}

}  // namespace
