// Statistics: what an attempt and a solve record, the file's layout and its refusal when
// damaged (the high scores untouched), two copies of the game writing one file, and a file
// that cannot be written.
#include <zlib.h>

#include <algorithm>
#include <cstring>

#include "app/base/settings.h"
#include "game/binary_io.h"
#include "game/score_table.h"
#include "game/statistics.h"
#include "game_fixture.h"
#include "../app/write_limit.h"

namespace {

class StatisticsTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        clearStatistics();
        std::remove(statsFilePath().c_str());
        std::remove(scoreFilePath().c_str());
    }
    void TearDown() override {
        clearStatistics();
        GameTest::TearDown();
    }
};

std::vector<uint8_t> fileBytes(const std::string& path) {
    std::vector<uint8_t> data;
    readWholeFile(path, data);
    return data;
}

const LevelStats& shown(const char* set, int level) {
    static const LevelStats none;
    const LevelStats* s = findLevelStats(Statistics, set, level);
    return s ? *s : none;
}

// A table with a solved level 3 of "english.lvl" and an attempt at level 1 of "french.lvl".
StatsTable sampleTable() {
    clearStatistics();
    recordAttempt("english.lvl", 2);
    recordSolve("english.lvl", 2, 23, 19, true);
    recordHints("english.lvl", 2, 2);
    recordPlayTime("english.lvl", 2, 90500);
    recordAttempt("french.lvl", 0);
    StatsTable table = Statistics;
    clearStatistics();
    return table;
}

TEST_F(StatisticsTest, AttemptsAndSolvesKeepTheBestAndTheLast) {
    recordAttempt("english.lvl", 4);
    recordSolve("english.lvl", 4, 30, 22, true);
    recordAttempt("english.lvl", 4);
    recordSolve("english.lvl", 4, 25, 21, false);
    recordAttempt("english.lvl", 4);
    recordSolve("english.lvl", 4, 40, 0, true);
    recordHints("english.lvl", 4, 3);
    recordPlayTime("english.lvl", 4, 1500);
    recordPlayTime("english.lvl", 4, 250);
    const LevelStats& s = shown("english.lvl", 4);
    EXPECT_EQ(3u, s.attempts);
    EXPECT_EQ(3u, s.solves);
    EXPECT_EQ(25u, s.bestMoves);
    EXPECT_EQ(40u, s.lastMoves);
    EXPECT_EQ(0u, s.par) << "the par is the last solved start's, unknown there";
    EXPECT_EQ(0u, s.parProven) << "an unknown par is not proven";
    EXPECT_EQ(3u, s.hintsUsed);
    EXPECT_EQ(1750u, s.msPlayed);
    EXPECT_EQ(nullptr, findLevelStats(Statistics, "english.lvl", 6));
    EXPECT_EQ(nullptr, findLevelStats(Statistics, "french.lvl", 0)) << "another set keeps its own";
    // Nothing is recorded without a set or outside the six levels.
    recordAttempt("", 0);
    recordAttempt("english.lvl", 6);
    recordAttempt("english.lvl", -1);
    EXPECT_EQ(1u, Statistics.sets.size());
    // Counts stop at their largest value instead of wrapping round.
    Statistics.sets[0].levels[0].attempts = 0xFFFFFFFFu;
    recordAttempt("english.lvl", 0);
    EXPECT_EQ(0xFFFFFFFFu, shown("english.lvl", 0).attempts);
}

TEST_F(StatisticsTest, FileLayoutAndRoundTrip) {
    StatsTable table = sampleTable();
    std::vector<uint8_t> data = encodeStats(table);
    // Header, two sets of 4 + name + 6 x 36 bytes, and the CRC.
    ASSERT_EQ(12u + (4 + 11 + 216) + (4 + 10 + 216) + 4, data.size());
    EXPECT_EQ(0, std::memcmp(data.data(), "QVST\1\0\0\0\2\0\0\0\13\0\0\0english.lvl", 27));
    size_t level3 = 27 + 2 * 36;
    EXPECT_EQ(1, data[level3]);        // attempts
    EXPECT_EQ(23, data[level3 + 8]);   // best moves
    EXPECT_EQ(19, data[level3 + 16]);  // par
    EXPECT_EQ(1, data[level3 + 20]);   // proven
    EXPECT_EQ(0x84, data[level3 + 28]);  // 90500 ms = 0x16184
    StatsTable back;
    std::string error;
    ASSERT_TRUE(decodeStats(data, back, error)) << error;
    EXPECT_EQ(data, encodeStats(back));
}

TEST_F(StatisticsTest, ADamagedFileIsRefusedWholeAndTheScoresStay) {
    const std::vector<uint8_t> good = encodeStats(sampleTable());
    auto withCrc = [](std::vector<uint8_t> d) {
        // The body changed on purpose: a matching checksum, so the structure check must refuse it.
        d.resize(d.size() - 4);
        std::vector<uint8_t> fixed = d;
        uLong crc = crc32(crc32(0L, Z_NULL, 0), d.data(), static_cast<uInt>(d.size()));
        for (int i = 0; i < 4; ++i) fixed.push_back(static_cast<uint8_t>(crc >> (8 * i)));
        return fixed;
    };
    struct Case {
        const char* what;
        std::vector<uint8_t> data;
    };
    std::vector<Case> cases;
    cases.push_back({"empty", {}});
    cases.push_back({"cut short", std::vector<uint8_t>(good.begin(), good.begin() + 100)});
    std::vector<uint8_t> flipped = good;
    flipped[40] ^= 0x10;
    cases.push_back({"a flipped bit", flipped});
    // One byte changed, the checksum made to match: the layout itself must refuse it.
    struct Patch {
        const char* what;
        size_t at;
        uint8_t value;
    } patches[] = {
        {"another magic", 0, 'X'},           {"a newer version", 4, 2},
        {"more sets than present", 8, 3},    {"a set count past the limit", 9, 0x10},
        {"an empty set name", 12, 0},        {"a control character in a name", 16, '\n'},
        {"a par mark other than 0 or 1", 27 + 20, 7},
    };
    for (const Patch& p : patches) {
        std::vector<uint8_t> patched = good;
        patched[p.at] = p.value;
        cases.push_back({p.what, withCrc(patched)});
    }
    std::vector<uint8_t> trailing = good;
    trailing.insert(trailing.end() - 4, 0);
    cases.push_back({"a byte after the last set", withCrc(trailing)});
    // The same set twice: the second set's length and name ("french.lvl") become the first's.
    std::vector<uint8_t> twice = good;
    const size_t second = 12 + 4 + 11 + 216;
    const uint8_t english[] = {11, 0, 0, 0, 'e', 'n', 'g', 'l', 'i', 's', 'h', '.', 'l', 'v', 'l'};
    twice.erase(twice.begin() + second, twice.begin() + second + 14);
    twice.insert(twice.begin() + second, english, english + sizeof english);
    cases.push_back({"a repeated set", withCrc(twice)});

    const std::vector<uint8_t> scores(150, 'S');
    for (const Case& c : cases) {
        StatsTable table = sampleTable();
        std::string error;
        EXPECT_FALSE(decodeStats(c.data, table, error)) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
        EXPECT_TRUE(table.sets.empty()) << c.what;

        ASSERT_TRUE(writeWholeFile(scoreFilePath(), scores));
        ASSERT_TRUE(writeWholeFile(statsFilePath(), c.data));
        testing::internal::CaptureStderr();
        loadStatistics();
        std::string message = testing::internal::GetCapturedStderr();
        EXPECT_TRUE(Statistics.sets.empty()) << c.what;
        EXPECT_EQ(1, std::count(message.begin(), message.end(), '\n')) << c.what << ": " << message;
        EXPECT_EQ(0u, message.find("loadStatistics: " + statsFilePath() + ": ")) << message;
        // Treated as missing: what this run records is written afresh, the scores untouched.
        recordAttempt("english.lvl", 1);
        testing::internal::CaptureStderr();
        ASSERT_TRUE(saveStatistics()) << c.what;
        EXPECT_EQ("", testing::internal::GetCapturedStderr()) << "reported once, when read";
        StatsTable back;
        ASSERT_TRUE(decodeStats(fileBytes(statsFilePath()), back, error)) << c.what;
        ASSERT_EQ(1u, back.sets.size());
        EXPECT_EQ(1u, back.sets[0].levels[1].attempts);
        EXPECT_EQ(scores, fileBytes(scoreFilePath())) << c.what;
    }
}

TEST_F(StatisticsTest, NothingChangedWritesNothing) {
    std::vector<uint8_t> damaged = {'Q', 'V'};
    ASSERT_TRUE(writeWholeFile(statsFilePath(), damaged));
    testing::internal::CaptureStderr();
    loadStatistics();
    testing::internal::GetCapturedStderr();
    EXPECT_TRUE(saveStatistics());
    EXPECT_EQ(damaged, fileBytes(statsFilePath()));
}

TEST_F(StatisticsTest, AFileDamagedWhileTheGameRunsIsReportedAndReplacedByWhatItKnows) {
    recordAttempt("english.lvl", 0);
    ASSERT_TRUE(saveStatistics());
    loadStatistics();
    ASSERT_TRUE(writeWholeFile(statsFilePath(), std::vector<uint8_t>(40, 7)));
    recordAttempt("english.lvl", 0);
    testing::internal::CaptureStderr();
    ASSERT_TRUE(saveStatistics());
    std::string message = testing::internal::GetCapturedStderr();
    EXPECT_EQ(0u, message.find("saveStatistics: " + statsFilePath() + ": ")) << message;
    loadStatistics();
    EXPECT_EQ(2u, shown("english.lvl", 0).attempts) << "what was read before and what came since";
}

TEST_F(StatisticsTest, TwoCopiesOfTheGameBothKeepWhatTheyRecorded) {
    // Copy A starts with a file where level 1 was solved in 30 moves.
    recordAttempt("english.lvl", 0);
    recordSolve("english.lvl", 0, 30, 0, false);
    ASSERT_TRUE(saveStatistics());
    loadStatistics();
    // Copy B, started meanwhile from the same file, solves level 1 in 20 and writes first.
    StatsTable copyA = Statistics;
    recordAttempt("english.lvl", 0);
    recordSolve("english.lvl", 0, 20, 18, true);
    recordPlayTime("english.lvl", 0, 60000);
    ASSERT_TRUE(saveStatistics());
    // Copy A meanwhile tried level 1 twice and level 2 once, solving level 1 in 26.
    Statistics = copyA;
    StatsPending = StatsTable();
    recordAttempt("english.lvl", 0);
    recordAttempt("english.lvl", 0);
    recordSolve("english.lvl", 0, 26, 0, false);
    recordAttempt("english.lvl", 1);
    ASSERT_TRUE(saveStatistics());
    EXPECT_TRUE(StatsPending.sets.empty());
    loadStatistics();
    const LevelStats& one = shown("english.lvl", 0);
    EXPECT_EQ(4u, one.attempts);
    EXPECT_EQ(3u, one.solves);
    EXPECT_EQ(20u, one.bestMoves) << "B's best survives A's later write";
    EXPECT_EQ(26u, one.lastMoves) << "the last solve written is A's";
    EXPECT_EQ(60000u, one.msPlayed);
    EXPECT_EQ(1u, shown("english.lvl", 1).attempts);
    // A copy's page shows the other's changes once read again, with its own pending on top.
    recordAttempt("english.lvl", 5);
    Statistics = StatsTable();
    refreshStatistics();
    EXPECT_EQ(4u, shown("english.lvl", 0).attempts);
    EXPECT_EQ(1u, shown("english.lvl", 5).attempts);
}

TEST_F(StatisticsTest, AFileThatCannotBeWrittenKeepsTheChangesForLater) {
    recordAttempt("english.lvl", 0);
    ASSERT_TRUE(saveStatistics());
    std::vector<uint8_t> before = fileBytes(statsFilePath());
    recordAttempt("english.lvl", 3);
    {
        // Room for the message (the captured stream is a file too), none for the statistics.
        FileSizeLimit limit(160);
        testing::internal::CaptureStderr();
        EXPECT_FALSE(saveStatistics());
        EXPECT_EQ("saveStatistics: " + statsFilePath() + ": cannot be written\n", testing::internal::GetCapturedStderr());
    }
    EXPECT_EQ(before, fileBytes(statsFilePath())) << "the old file stays whole";
    ASSERT_TRUE(saveStatistics());
    loadStatistics();
    EXPECT_EQ(1u, shown("english.lvl", 3).attempts);
}

}  // namespace
