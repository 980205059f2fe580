// Level files: round trips, the scrambled codes, the letter set, code lookup, and the
// malformed files that must be refused without harm.
#include <cstdio>
#include <cstring>
#include <unistd.h>

#include "app/base/game_texts.h"
#include "app/base/settings.h"
#include "game/binary_io.h"
#include "game/level_file.h"
#include "game_fixture.h"
#include "../app/write_limit.h"

namespace {

class LevelFileTest : public GameTest {};

std::vector<LevelRecord> twoLevels() {
    // The first level is 5 wide and 4 tall with one word, and the second is 3 by 3 with two words,
    // so the two levels differ in width and in word count; these are the shapes the byte offsets
    // in the tests below assume.
    return {levelFromPicture("#####|#CAT#|#.#.#|#####", {{"CAT", 1, 1, true}}, "KAPLO"),
            levelFromPicture("D.O|..G|ÉTÉ", {{"ÉTÉ", 0, 2, true}, {"DOG", 0, 0, false}}, "VIRTE")};
}

// EXPECT rather than ASSERT, so a failed write does not stop the test; it then shows up as a load
// failure on the returned path.
std::string writeBytes(const char* name, const std::vector<uint8_t>& data) {
    std::string path = testDirectory() + name;
    EXPECT_TRUE(writeWholeFile(path, data));
    return path;
}

void expectSameLevel(const LevelRecord& a, const LevelRecord& b) {
    EXPECT_EQ(0, std::memcmp(a.code, b.code, LevelCodeLength));
    EXPECT_EQ(a.width, b.width);
    EXPECT_EQ(a.height, b.height);
    // ASSERT so that the loop below never indexes past the shorter word list when the counts
    // differ.
    ASSERT_EQ(a.wordCount, b.wordCount);
    for (uint32_t i = 0; i < a.wordCount; ++i) EXPECT_EQ(0, std::memcmp(&a.words[i], &b.words[i], sizeof(WordRecord)));
    // Only the used width by height area is compared, so cells outside it may differ.
    for (uint32_t y = 0; y < a.height; ++y)
        for (uint32_t x = 0; x < a.width; ++x) {
            EXPECT_EQ(a.cells[y][x], b.cells[y][x]);
            EXPECT_EQ(a.letters[y][x], b.letters[y][x]);
        }
}

TEST_F(LevelFileTest, SaveThenLoadGivesBackEveryField) {
    std::vector<LevelRecord> levels = twoLevels();
    useLevels(levels);
    std::string path = testDirectory() + "roundtrip.lvl";
    ASSERT_TRUE(saveLevelFile(path.c_str()));
    // Saving scrambles only the bytes written, so the codes in the live set must still read as
    // typed.
    EXPECT_EQ(0, std::memcmp(LevelSet.levels[0].code, "KAPLO", 5)) << "codes stay plain in memory";
    ASSERT_TRUE(loadLevelFile(path.c_str()));
    ASSERT_EQ(2u, LevelSet.count);
    for (int i = 0; i < 2; ++i) expectSameLevel(levels[i], LevelSet.levels[i]);
}

TEST_F(LevelFileTest, CodesAreScrambledWithTheTopRowCells) {
    useLevels(twoLevels());
    std::vector<uint8_t> data;
    serializeLevelFile(LevelSet, data);
    const LevelRecord& wide = LevelSet.levels[0];
    // The count takes bytes 0 to 3, so level 0's code starts at byte 4; each stored byte is the
    // code letter XORed with the top-row cell in the same column and with a fixed constant. Level
    // 0 is 5 wide, so all five key bytes come from real cells.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(data[4 + i], static_cast<uint8_t>(wide.code[i] ^ wide.cells[0][i] ^ 83));
    // The second level is 3 wide: the two key bytes beyond its width are 0.
    size_t second = 4 + 8 + 66 + 5 * 4 * 3;
    // The offset above skips the count (4), level 0's 8-byte header, its 66-byte word area and 3
    // bytes for each of its 5×4 cells: 4+8+66+60 = 138.
    const LevelRecord& narrow = LevelSet.levels[1];
    for (int i = 0; i < 5; ++i) {
        uint8_t key = i < 3 ? narrow.cells[0][i] : 0;
        EXPECT_EQ(data[second + i], static_cast<uint8_t>(narrow.code[i] ^ key ^ 83)) << i;
    }
    // Changing a top-row cell changes the stored code, not the code.
    LevelSet.levels[0].cells[0][0] = 22;
    std::vector<uint8_t> changed;
    serializeLevelFile(LevelSet, changed);
    // The same code under a different top-row cell gives a different first stored byte.
    EXPECT_NE(data[4], changed[4]);
    LevelSetRecord back;
    std::string error;
    // The parser XORs with the same cells, so the plain code comes back even though the stored
    // byte changed.
    ASSERT_TRUE(parseLevelFile(changed.data(), changed.size(), back, error)) << error;
    EXPECT_EQ(0, std::memcmp(back.levels[0].code, "KAPLO", 5));
}

TEST_F(LevelFileTest, LetterSetIsSortedDistinctAndCoversDecoys) {
    useLevels(twoLevels());
    std::vector<uint16_t> letters(LevelSet.letters, LevelSet.letters + LevelSet.letterCount);
    EXPECT_TRUE(std::is_sorted(letters.begin(), letters.end()));
    EXPECT_EQ(letters.end(), std::adjacent_find(letters.begin(), letters.end()));
    // The expected count covers the whole alphabet plus É, not just the letters of CAT, ÉTÉ and
    // DOG.
    EXPECT_EQ(27, LevelSet.letterCount) << "A..Z and É";
    // 0xC9 is É in Unicode; it sorts after Z, so its index is 26.
    EXPECT_EQ(26, letterIndex(0xC9));
    EXPECT_EQ(0, letterIndex('A'));
    // Small letters are not in the set, so lookup gives -1 rather than the index of 'A'.
    EXPECT_EQ(-1, letterIndex('a'));
}

TEST_F(LevelFileTest, EmptyFileCountLoadsAsEmptySet) {
    // Four zero bytes are just a level count of 0, which must load as an empty set rather than be
    // refused.
    std::string path = writeBytes("empty.lvl", {0, 0, 0, 0});
    ASSERT_TRUE(loadLevelFile(path.c_str()));
    EXPECT_EQ(0u, LevelSet.count);
    EXPECT_EQ(0, LevelSet.letterCount);
}

TEST_F(LevelFileTest, CodesAreFoundAmongTheFirstSixLevelsExactly) {
    std::vector<LevelRecord> levels;
    const char* codes[7] = {"AAAAA", "BBBBB", "CCCCC", "DDDDD", "EEEEE", "FFFFF", "GGGGG"};
    // Seven one-row levels with no words, which differ only in their codes.
    for (const char* code : codes) levels.push_back(levelFromPicture("#.A", {}, code));
    useLevels(levels);
    int index = -1;
    EXPECT_TRUE(findLevelByCode("FFFFF", index));
    EXPECT_EQ(5, index);
    // The seventh level, index 6, is past the six that are searched, so its code is not found even
    // though it is in the set.
    EXPECT_FALSE(findLevelByCode("GGGGG", index)) << "level 6 is not part of a game";
    EXPECT_FALSE(findLevelByCode("fffff", index)) << "case counts";
}

// Malformed level files: each is refused with one message and leaves an empty set.
TEST_F(LevelFileTest, MalformedFilesAreRefused) {
    useLevels(twoLevels());
    std::vector<uint8_t> good;
    serializeLevelFile(LevelSet, good);
    // Each patched file is a copy of the good bytes with a single byte changed, so every case
    // breaks exactly one rule.
    auto patched = [&](size_t at, uint8_t value) {
        std::vector<uint8_t> d = good;
        d[at] = value;
        return d;
    };
    std::vector<uint8_t> bigCount = good;
    // Byte 0 is the low byte of the count, so the count becomes 64, far more levels than the bytes
    // could hold.
    bigCount[0] = 0x40;  // 64 levels in a few hundred bytes
    std::vector<uint8_t> hugeCount = good;
    // Setting the top byte of the count makes it absurdly large, which must be refused by the 4096
    // limit before any size arithmetic.
    hugeCount[3] = 0xFF;
    std::vector<uint8_t> badWord = good;
    badWord[4 + 8 + 62] = 3;  // word x 3 with length 3 in a 5-wide level
    struct Case {
        const char* name;
        std::vector<uint8_t> data;
        const char* message;
    } cases[] = {
        {"nothing", {}, "shorter than its level count"},
        {"cut in header", std::vector<uint8_t>(good.begin(), good.begin() + 8), "levels, more than"},
        {"cut in cells", std::vector<uint8_t>(good.begin(), good.end() - 40), "truncated"},
        {"width 0", patched(9, 0), "outside"},
        {"height 31", patched(10, 31), "outside"},
        {"six words", patched(11, 6), "more than 5"},
        {"word of 32", patched(4 + 8 + 64, 32), "more than 31"},
        {"direction 2", patched(4 + 8 + 65, 2), "direction"},
        {"word outside", badWord, "does not fit"},
        {"cell code 99", patched(4 + 8 + 66, 99), "unknown code"},
        {"too many levels", bigCount, "can hold"},
        {"absurd count", hugeCount, "more than 4096"},
    };
    // Every file is written to the same path, and the two-level set is loaded again first, so each
    // case checks that a refused load empties a set that was already there.
    for (const Case& c : cases) {
        std::string path = writeBytes("bad.lvl", c.data);
        useLevels(twoLevels());
        testing::internal::CaptureStderr();
        EXPECT_FALSE(loadLevelFile(path.c_str())) << c.name;
        std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(0u, LevelSet.count) << c.name;
        EXPECT_TRUE(LevelSet.levels.empty()) << c.name;
        EXPECT_NE(std::string::npos, err.find(c.message)) << c.name << ": " << err;
        EXPECT_NE(std::string::npos, err.find(path)) << c.name;
        // Exactly one newline means the load reported once, not once per check or per level.
        EXPECT_EQ(1, std::count(err.begin(), err.end(), '\n')) << c.name;
    }
}

TEST_F(LevelFileTest, MissingFileAndUnwritableFileSayWhich) {
    testing::internal::CaptureStderr();
    EXPECT_FALSE(loadLevelFile("/nonexistent/x.lvl"));
    // The message names the path and the operation, load here and save below.
    EXPECT_EQ("Couldn't load level file /nonexistent/x.lvl\n", testing::internal::GetCapturedStderr());
    testing::internal::CaptureStderr();
    EXPECT_FALSE(saveLevelFile("/nonexistent/x.lvl"));
    EXPECT_EQ("Couldn't save level file /nonexistent/x.lvl\n", testing::internal::GetCapturedStderr());
}

// Writes `dir`data/level/six.lvl (a set that holds a game) and two.lvl (too short for one).
void writeSixAndTwo(const std::string& dir) {
    // The loaders look in data/level relative to the working directory, so the tree is made under
    // the test directory.
    ASSERT_EQ(0, system(("mkdir -p " + dir + "data/level").c_str()));
    std::vector<LevelRecord> six = twoLevels();
    // Six copies of the first level give the six levels a game needs.
    six.resize(6, six[0]);
    useLevels(six);
    ASSERT_TRUE(saveLevelFile((dir + "data/level/six.lvl").c_str()));
    useLevels(twoLevels());
    ASSERT_TRUE(saveLevelFile((dir + "data/level/two.lvl").c_str()));
}

// The configured slot names a file in data/level/; a set too short for a game, or a slot
// that does not exist, leaves no level set loaded, and switching to such a slot keeps the
// running one.
TEST_F(LevelFileTest, ConfiguredLevelSetComesFromDataLevelAndHoldsAGame) {
    // Slot 0 is left empty here; langLevel 1 picks six.lvl and 2 picks two.lvl.
    LevelSets.count = 3;
    LevelSets.files[1].assign(u"six.lvl");
    LevelSets.files[2].assign(u"two.lvl");
    std::string dir = testDirectory() + "cwd/";
    writeSixAndTwo(dir);
    // Clearing first makes the count of 6 below come from this load and not from an earlier test.
    clearLevelSet();
    char old[4096];
    ASSERT_NE(nullptr, getcwd(old, sizeof old));
    // The working directory is changed so that the relative data/level path resolves; it is
    // restored at the end.
    ASSERT_EQ(0, chdir(dir.c_str()));
    Config.langLevel = 1;
    EXPECT_TRUE(loadConfiguredLevelSet());
    EXPECT_EQ(6u, LevelSet.count);

    testing::internal::CaptureStderr();
    // Switching to the two-level set fails, and langLevel and the loaded set stay as they were.
    EXPECT_FALSE(switchLevelSet(2));
    EXPECT_EQ("loadConfiguredLevelSet: data/level/two.lvl: 2 levels, a game needs 6\n",
              testing::internal::GetCapturedStderr());
    EXPECT_EQ(1, Config.langLevel);
    EXPECT_EQ(6u, LevelSet.count) << "the running set stays";

    Config.lang = "xx";
    testing::internal::CaptureStderr();
    EXPECT_FALSE(switchLevelSet(3));
    EXPECT_EQ("Unknown language : 'xx'\n", testing::internal::GetCapturedStderr());
    EXPECT_EQ(6u, LevelSet.count);

    // Unlike a switch, a direct load of a set too short for a game leaves no set loaded.
    Config.langLevel = 2;
    testing::internal::CaptureStderr();
    EXPECT_FALSE(loadConfiguredLevelSet());
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(0u, LevelSet.count);
    ASSERT_EQ(0, chdir(old));
    // LevelSets is global, so it is reset for the tests that follow.
    LevelSets = LevelSetSlots();
}

// A LangLevel naming no set, or a set that cannot be used, must not end every start: the first
// set that loads is used and becomes LangLevel, with one line.
TEST_F(LevelFileTest, StartUpFallsBackToTheFirstLevelSetThatLoads) {
    // Slot 0 is too short for a game, slot 1 is usable and slot 2 names a missing file, so every
    // bad choice falls back to slot 1.
    LevelSets.count = 3;
    LevelSets.files[0].assign(u"two.lvl");
    LevelSets.files[1].assign(u"six.lvl");
    LevelSets.names[1].assign(u"Six");
    LevelSets.files[2].assign(u"missing.lvl");
    std::string dir = testDirectory() + "fallback/";
    writeSixAndTwo(dir);
    char old[4096];
    ASSERT_NE(nullptr, getcwd(old, sizeof old));
    ASSERT_EQ(0, chdir(dir.c_str()));
    struct Case {
        int configured, used;
        const char* line;
    } cases[] = {
        {1, 1, ""},
        {99, 1, "config.ini: LangLevel=99 names no level set; using level set 1 (Six)\n"},
        {0, 1, "config.ini: LangLevel=0 cannot be used; using level set 1 (Six)\n"},
        {2, 1, "config.ini: LangLevel=2 cannot be used; using level set 1 (Six)\n"},
    };
    for (const Case& c : cases) {
        Config.langLevel = c.configured;
        SettingsCorrected = false;
        testing::internal::CaptureStderr();
        EXPECT_TRUE(loadUsableLevelSet()) << c.configured;
        std::string said = testing::internal::GetCapturedStderr();
        EXPECT_EQ(c.used, Config.langLevel);
        EXPECT_EQ(6u, LevelSet.count);
        // SettingsCorrected is set only when the configured value had to be replaced, which is
        // exactly when a line is printed.
        EXPECT_EQ(*c.line != 0, SettingsCorrected);
        EXPECT_NE(said.find(c.line), std::string::npos) << said;
        if (!*c.line) {
            EXPECT_EQ("", said);
        }
    }
    // With slot 1 missing as well, no slot loads, and langLevel must keep its configured value.
    LevelSets.files[1].assign(u"missing.lvl");
    Config.langLevel = 1;
    testing::internal::CaptureStderr();
    EXPECT_FALSE(loadUsableLevelSet()) << "no set loads";
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(1, Config.langLevel);
    ASSERT_EQ(0, chdir(old));
    LevelSets = LevelSetSlots();
}

TEST_F(LevelFileTest, ASaveThatFailsPartWayKeepsTheOldFile) {
    useLevels(twoLevels());
    std::string path = testDirectory() + "partway.lvl";
    ASSERT_TRUE(saveLevelFile(path.c_str()));
    std::vector<uint8_t> old;
    ASSERT_TRUE(readWholeFile(path, old));
    std::vector<LevelRecord> more = twoLevels();
    more.push_back(more[0]);
    more.push_back(more[1]);
    useLevels(more);
    testing::internal::CaptureStderr();
    {
        // The four-level file needs more than 100 bytes (level 0 alone is 134 bytes after the
        // count), so the write stops part way. The limit lasts only for this scope.
        FileSizeLimit limit(100);
        EXPECT_FALSE(saveLevelFile(path.c_str()));
    }
    EXPECT_NE(std::string::npos, testing::internal::GetCapturedStderr().find("Couldn't save level file"));
    std::vector<uint8_t> now;
    ASSERT_TRUE(readWholeFile(path, now));
    // The whole earlier file must read back byte for byte unchanged.
    EXPECT_EQ(old, now) << "the level file is not truncated";
}

}  // namespace
