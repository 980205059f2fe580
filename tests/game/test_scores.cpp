// High scores: defaults, the packed 150-byte file, short files, strict records, names of at
// most 20 characters, and a score file that cannot be written.
#include <cstring>

#include "app/base/settings.h"
#include "game/binary_io.h"
#include "game/score_table.h"
#include "game_fixture.h"
#include "../app/write_limit.h"

namespace {

class ScoreTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        std::remove(scoreFilePath().c_str());
    }
};

TEST_F(ScoreTest, FirstStartHasTheDefaultTableAndWritesItPacked) {
    ASSERT_TRUE(initScores());
    for (int i = 0; i < ScoreLevels; ++i) {
        EXPECT_STREQ("ZEV GAMES", ScoreTable[i].name);
        EXPECT_EQ(10000u, ScoreTable[i].moves);
    }
    EXPECT_EQ(GamePath + "score.zev", scoreFilePath());
    ASSERT_TRUE(saveScores());
    std::vector<uint8_t> data;
    ASSERT_TRUE(readWholeFile(scoreFilePath(), data));
    ASSERT_EQ(150u, data.size());
    EXPECT_EQ(0, std::memcmp(data.data() + 25, "ZEV GAMES", 10));
    EXPECT_EQ(0x10, data[25 + 21]);  // 10000 = 0x2710, little-endian right after the name
    EXPECT_EQ(0x27, data[25 + 22]);
}

TEST_F(ScoreTest, RecordsSurviveARestart) {
    ASSERT_TRUE(initScores());
    ASSERT_TRUE(tryRecord(2, 33));
    setRecordName(2, "Alice");
    ASSERT_TRUE(saveScores());
    freeScores();
    ASSERT_TRUE(initScores());
    EXPECT_EQ(33u, ScoreTable[2].moves);
    EXPECT_STREQ("Alice", ScoreTable[2].name);
    EXPECT_STREQ("", LastPlayerName) << "the last name is not kept between runs";
}

TEST_F(ScoreTest, ShortFileKeepsDefaultsForMissingRecords) {
    std::vector<uint8_t> data(25 + 10, 0);
    std::memcpy(data.data(), "Bob", 3);
    data[21] = 7;
    std::memset(data.data() + 25, 'X', 10);
    ASSERT_TRUE(writeWholeFile(scoreFilePath(), data));
    ASSERT_TRUE(initScores());
    EXPECT_STREQ("Bob", ScoreTable[0].name);
    EXPECT_EQ(7u, ScoreTable[0].moves);
    EXPECT_STREQ("ZEV GAMES", ScoreTable[1].name) << "a partial record is not taken";
    EXPECT_EQ(10000u, ScoreTable[5].moves);
}

TEST_F(ScoreTest, NameBytesFromTheFileAreAlwaysTerminated) {
    std::vector<uint8_t> data(150, 'Z');
    ASSERT_TRUE(writeWholeFile(scoreFilePath(), data));
    ASSERT_TRUE(initScores());
    EXPECT_EQ(20u, std::strlen(ScoreTable[3].name));
}

TEST_F(ScoreTest, OnlyAStrictlyLowerCountIsARecord) {
    ASSERT_TRUE(initScores());
    struct Case {
        int level, moves;
        bool record;
        uint32_t stored;
    } cases[] = {
        {0, 10000, false, 10000}, {0, 9999, true, 9999}, {0, 9999, false, 9999},
        {0, 12, true, 12},        {5, 1, true, 1},       {6, 1, false, 0}, {-1, 1, false, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.record, tryRecord(c.level, c.moves)) << c.level << " " << c.moves;
        if (c.level >= 0 && c.level < ScoreLevels) {
            EXPECT_EQ(c.stored, ScoreTable[c.level].moves);
        }
    }
}

TEST_F(ScoreTest, NamesKeepTwentyCharacters) {
    ASSERT_TRUE(initScores());
    setRecordName(1, "ABCDEFGHIJKLMNOPQRST");
    EXPECT_STREQ("ABCDEFGHIJKLMNOPQRST", ScoreTable[1].name);
    setRecordName(1, "ABCDEFGHIJKLMNOPQRSTU");
    EXPECT_STREQ("ABCDEFGHIJKLMNOPQRST", ScoreTable[1].name);
    EXPECT_EQ(0, ScoreTable[1].name[20]);
    EXPECT_STREQ("ABCDEFGHIJKLMNOPQRST", LastPlayerName);
}

TEST_F(ScoreTest, UnwritableScoreFileLosesNothingElse) {
    ASSERT_TRUE(initScores());
    ASSERT_TRUE(tryRecord(0, 5));
    ASSERT_TRUE(saveScores());
    ASSERT_TRUE(tryRecord(0, 4));
    std::string path = GamePath;
    GamePath = "/nonexistent/dir/";
    EXPECT_FALSE(saveScores());
    GamePath = path;
    EXPECT_EQ(4u, ScoreTable[0].moves);
    freeScores();
    EXPECT_FALSE(saveScores()) << "no table, nothing written";
    ASSERT_TRUE(initScores());
    EXPECT_EQ(5u, ScoreTable[0].moves) << "the earlier file is intact";
}

TEST_F(ScoreTest, ResetGivesTheDefaults) {
    ASSERT_TRUE(initScores());
    tryRecord(4, 3);
    resetScores();
    EXPECT_EQ(10000u, ScoreTable[4].moves);
}

TEST_F(ScoreTest, ASaveThatFailsPartWayKeepsTheOldTable) {
    ASSERT_TRUE(initScores());
    ASSERT_TRUE(tryRecord(1, 12));
    ASSERT_TRUE(saveScores());
    std::vector<uint8_t> old;
    ASSERT_TRUE(readWholeFile(scoreFilePath(), old));
    ASSERT_TRUE(tryRecord(1, 5));
    {
        FileSizeLimit limit(40);
        EXPECT_FALSE(saveScores());
    }
    std::vector<uint8_t> now;
    ASSERT_TRUE(readWholeFile(scoreFilePath(), now));
    EXPECT_EQ(old, now) << "score.zev is not truncated";
    freeScores();
}

}  // namespace
