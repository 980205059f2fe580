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
    // Deleting the score file first makes every test start as a first run, so initScores falls
    // back to the default table instead of reading a previous test's records.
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
    // Ten bytes cover the nine letters and the terminating zero. Each record is 25 bytes (a
    // 21-byte name field and a 4-byte count), so offset 25 is level 1's record.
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

// The file holds 35 bytes: all 25 of record 0 and the first 10 of record 1. Only whole records are
// read, and the other levels keep their defaults.
TEST_F(ScoreTest, ShortFileKeepsDefaultsForMissingRecords) {
    std::vector<uint8_t> data(25 + 10, 0);
    std::memcpy(data.data(), "Bob", 3);
    // Byte 21 is the low byte of record 0's little-endian move count, so this record holds 7
    // moves.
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
    // The name fields hold 21 'Z's and no zero byte. The loader must cut each name at 20
    // characters, or strlen would read past the field.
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
        // Out-of-range levels are only checked for refusal, so ScoreTable is never indexed with
        // them.
        if (c.level >= 0 && c.level < ScoreLevels) {
            EXPECT_EQ(c.stored, ScoreTable[c.level].moves);
        }
    }
}

TEST_F(ScoreTest, NamesKeepTwentyCharacters) {
    ASSERT_TRUE(initScores());
    setRecordName(1, "ABCDEFGHIJKLMNOPQRST");
    EXPECT_STREQ("ABCDEFGHIJKLMNOPQRST", ScoreTable[1].name);
    // A 21-character name keeps its first 20 characters, with a zero at index 20. LastPlayerName
    // is cut the same way.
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
    // The score file's path is built from GamePath. An unreachable folder makes the save fail,
    // while the table in memory keeps the newer count of 4.
    GamePath = "/nonexistent/dir/";
    EXPECT_FALSE(saveScores());
    GamePath = path;
    EXPECT_EQ(4u, ScoreTable[0].moves);
    freeScores();
    // Once freeScores has dropped the table, a save has nothing to write and reports failure.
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
        // While the limit object lives, a file of 40 bytes cannot hold the 150-byte table. The
        // failed save must leave the previous file byte for byte, not a truncated copy.
        FileSizeLimit limit(40);
        EXPECT_FALSE(saveScores());
    }
    std::vector<uint8_t> now;
    ASSERT_TRUE(readWholeFile(scoreFilePath(), now));
    EXPECT_EQ(old, now) << "score.zev is not truncated";
    freeScores();
}

// What another copy of the game, running in the same folder, writes meanwhile.
void writeOtherCopysTable(int level, const char* name, uint32_t moves) {
    // Builds the same 150-byte layout the game writes: per level, a zero-padded 21-byte name and a
    // u32 count. Every level holds the default except the one given.
    std::vector<uint8_t> data;
    ByteWriter out(data);
    for (int i = 0; i < ScoreLevels; ++i) {
        char entry[ScoreNameLength + 1] = {};
        // Copying at most ScoreNameLength bytes leaves the last byte of the zeroed entry as the
        // terminator.
        std::strncpy(entry, i == level ? name : "ZEV GAMES", ScoreNameLength);
        out.bytes(entry, sizeof entry);
        out.u32(i == level ? moves : 10000);
    }
    ASSERT_TRUE(writeWholeFile(scoreFilePath(), data));
}

// Two copies in one folder: the one that writes last keeps the other's records, except where
// its own change is the newer word (a better record of its own, or the table reset with F1).
TEST_F(ScoreTest, ASaveKeepsWhatAnotherCopyWroteMeanwhile) {
    struct Case {
        const char* what;
        int ourLevel, ourMoves;  // our record (-1: the table reset instead)
        int theirLevel, theirMoves;
        int level;               // the entry checked on disk afterwards
        const char* name;
        uint32_t moves;
    } cases[] = {
        {"records on two levels: both kept (theirs)", 4, 20, 1, 12, 1, "OTHER", 12},
        {"records on two levels: both kept (ours)", 4, 20, 1, 12, 4, "ME", 20},
        {"the same level, theirs better", 2, 20, 2, 10, 2, "OTHER", 10},
        {"the same level, ours better", 2, 5, 2, 10, 2, "ME", 5},
        {"our reset after their record", -1, 0, 3, 7, 3, "ZEV GAMES", 10000},
    };
    for (const Case& c : cases) {
        std::remove(scoreFilePath().c_str());
        // The table is read before the other copy writes, so this run's memory does not yet hold
        // that copy's record.
        ASSERT_TRUE(initScores());
        writeOtherCopysTable(c.theirLevel, "OTHER", static_cast<uint32_t>(c.theirMoves));
        if (c.ourLevel >= 0) {
            ASSERT_TRUE(tryRecord(c.ourLevel, c.ourMoves));
            setRecordName(c.ourLevel, "ME");
        } else {
            resetScores();
        }
        // For "the same level, theirs better", the file's 10 beats our 20, so OTHER stays. For
        // "ours better", our 5 beats 10 and ME is written.
        ASSERT_TRUE(saveScores());
        EXPECT_EQ(c.moves, ScoreTable[c.level].moves) << c.what << ": the table shows the file";
        freeScores();
        ASSERT_TRUE(initScores());
        EXPECT_STREQ(c.name, ScoreTable[c.level].name) << c.what;
        EXPECT_EQ(c.moves, ScoreTable[c.level].moves) << c.what;
        freeScores();
    }
}

// An entry this run did not touch is not written back from memory: a second save after the
// other copy's write leaves its record alone.
TEST_F(ScoreTest, OnlyChangesSinceTheLastWriteAreOurs) {
    ASSERT_TRUE(initScores());
    ASSERT_TRUE(tryRecord(0, 30));
    ASSERT_TRUE(saveScores());
    // Level 0 already went to disk at 30 in the first save. The second save has no newer change of
    // its own, so the other copy's worse 40 is kept.
    writeOtherCopysTable(0, "OTHER", 40);  // a reset of its own, then a worse record
    ASSERT_TRUE(saveScores());
    freeScores();
    ASSERT_TRUE(initScores());
    EXPECT_STREQ("OTHER", ScoreTable[0].name);
    EXPECT_EQ(40u, ScoreTable[0].moves);
}

}  // namespace
