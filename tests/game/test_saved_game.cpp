// Saved games: file layout and size, round trips, slot names and labels, and the malformed
// slot files that must leave the running game untouched.
#include <cstring>

#include "app/base/app_state.h"
#include "app/base/game_texts.h"
#include "app/base/settings.h"
#include "game/binary_io.h"
#include "game/board_items.h"
#include "game/board_rules.h"
#include "game/play_hooks.h"
#include "game/play_state.h"
#include "game/saved_game.h"
#include "game_fixture.h"
#include "../app/write_limit.h"

namespace {

// Set by the showLoadedOptions hook to difficulty * 100 + langLevel, so difficulty 1 with
// langLevel 0 reads 100; -1 means the hook was not called.
int optionsShown = -1;

class SavedGameTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        // The running level set is slot 0, already loaded.
        useSixSelLevels();
        LevelSets.count = 2;
        Config.langLevel = 0;
        optionsShown = -1;
        PlayHooks h{};
        h.showLoadedOptions = [](int difficulty, int langLevel) { optionsShown = difficulty * 100 + langLevel; };
        setPlayHooks(h);
        // Every slot file is deleted so each test starts with empty slots and no file left over
        // from an earlier test.
        for (int i = 0; i < SaveSlots; ++i) std::remove(slotFilePath(i).c_str());
    }
    void TearDown() override {
        // Resets the level-set list that SetUp changed, so the next fixture starts from a default
        // list.
        LevelSets = LevelSetSlots();
        GameTest::TearDown();
    }
};

std::vector<uint8_t> slotBytes(int slot) {
    // The read's result is not checked; callers compare the returned bytes or their size.
    std::vector<uint8_t> data;
    readWholeFile(slotFilePath(slot), data);
    return data;
}

TEST_F(SavedGameTest, SlotFilesHaveTwoDigitNames) {
    EXPECT_EQ(GamePath + "save/save00.zev", slotFilePath(0));
    EXPECT_EQ(GamePath + "save/save07.zev", slotFilePath(7));
}

// The size is 28 header bytes, 80 per word and 5 per cell: 28 + 5 * 80 + 5 * 16 * 16 = 1708.
TEST_F(SavedGameTest, FileSizeFollowsTheBoard) {
    Board.width = Board.height = 16;
    Board.wordCount = 5;
    ASSERT_TRUE(saveGame(3));
    EXPECT_EQ(1708u, slotBytes(3).size());
}

TEST_F(SavedGameTest, SaveThenLoadRestoresTheGame) {
    AppState.difficulty = 1;
    ASSERT_TRUE(startLevel(3));
    AppState.moves = 17;
    BoardRecord saved = Board;
    uint16_t solution[MaxGridSize][BoardStride];
    std::memcpy(solution, SolutionSnapshot, sizeof solution);
    ASSERT_TRUE(saveGame(7));
    std::vector<uint8_t> data = slotBytes(7);
    // The same layout with the one word of this level: 28 + 80 + 5 * width * height.
    ASSERT_EQ(28u + 80 + 5 * saved.width * saved.height, data.size());
    // Header words are 32-bit, read here by their low byte: level index at offset 0, difficulty at
    // 4, moves at 12.
    EXPECT_EQ(3, data[0]);
    EXPECT_EQ(1, data[4]);
    EXPECT_EQ(17, data[12]);

    // Starting another level and changing the difficulty before loading shows that loadGame
    // replaces both.
    ASSERT_TRUE(startLevel(0));
    AppState.difficulty = 2;
    ASSERT_TRUE(loadGame(7));
    EXPECT_EQ(3, AppState.levelIndex);
    EXPECT_EQ(17, AppState.moves);
    EXPECT_EQ(1, AppState.difficulty);
    EXPECT_EQ(1, Config.difficulty);
    // 100 is difficulty 1 times 100 plus langLevel 0, so the hook received the loaded options.
    EXPECT_EQ(100, optionsShown);
    EXPECT_EQ(1, AppState.gameRunning);
    EXPECT_EQ(0, AppState.menuVisible);
    for (uint32_t y = 0; y < saved.height; ++y)
        for (uint32_t x = 0; x < saved.width; ++x) {
            uint8_t code = saved.cells[y][x];
            // Cell codes 16 to 19 are folded to CellFloor on both sides, so only those values may
            // differ after the round trip.
            EXPECT_EQ(code >= 16 && code < 20 ? CellFloor : code, Board.cells[y][x] >= 16 && Board.cells[y][x] < 20 ? CellFloor : Board.cells[y][x]);
            EXPECT_EQ(saved.letters[y][x], Board.letters[y][x]);
            EXPECT_EQ(solution[y][x], SolutionSnapshot[y][x]);
        }
    EXPECT_EQ(0, std::memcmp(saved.words, Board.words, sizeof saved.words));
    // A loaded game starts with an empty undo stack, a letter list rebuilt with the level's three
    // blocks, and previousFound equal to foundCount.
    EXPECT_EQ(0, UndoStack.count);
    EXPECT_EQ(3u, LetterList.size());
    EXPECT_EQ(Board.foundCount, AppState.previousFound);
}

TEST_F(SavedGameTest, ABlockInFlightIsSavedWhereItLands) {
    ASSERT_TRUE(startLevel(0));
    // Tries each block in each direction until a slide starts, so the save below happens while
    // AnimState is not idle.
    for (int block = 0; block < 3 && Board.AnimState == AnimIdle; ++block) {
        selectBlock(block);
        for (int d = 0; d < 4 && Board.AnimState == AnimIdle; ++d) moveSelected(d);
    }
    ASSERT_NE(AnimIdle, Board.AnimState);
    ASSERT_TRUE(saveGame(1));
    ASSERT_TRUE(loadGame(1));
    int blocks = 0;
    for (uint32_t y = 0; y < Board.height; ++y)
        for (uint32_t x = 0; x < Board.width; ++x) blocks += Board.cells[y][x] == CellBlock;
    // Still three blocks after the load: the moving block is written once, at its landing cell,
    // not lost or counted twice.
    EXPECT_EQ(3, blocks);
}

TEST_F(SavedGameTest, SlotHeadersAndLabels) {
    gameTextSlot(TextLevel).assign(u"Level");
    gameTextSlot(TextAnglais).assign(u"Anglais");
    gameTextSlot(TextNormal).assign(u"Normal");
    gameTextSlot(TextEmpty).assign(u"Empty");
    Config.langLevel = 1;
    AppState.difficulty = 1;
    ASSERT_TRUE(startLevel(3));
    ASSERT_TRUE(saveGame(7));
    SlotInfo slots[SaveSlots];
    readSlotHeaders(slots);
    EXPECT_EQ(-1, slots[0].slot);
    EXPECT_EQ(7, slots[7].slot);
    EXPECT_EQ(3, slots[7].level);
    EXPECT_EQ(1, slots[7].langLevel);
    // Level index 3 is shown one-based as 4; langLevel 1 picks the TextAnglais text and difficulty
    // 1 picks TextNormal.
    EXPECT_EQ(u"Level  4 - Anglais : Normal", slotLabelText(slots[7]).str());
    // An empty slot reads slot -1 in its header and is labelled with TextEmpty.
    EXPECT_EQ(u"Empty", slotLabelText(slots[0]).str());
    gameTextSlot(TextSlotDamaged).assign(u"Damaged save");
    gameTextSlot(TextSlotUnknownSet).assign(u"Save of an unknown level set");
    SlotInfo damaged, unknown;
    damaged.problem = SlotDamagedFile;
    unknown.problem = SlotOfUnknownSet;
    EXPECT_EQ(u"Damaged save", slotLabelText(damaged).str());
    EXPECT_EQ(u"Save of an unknown level set", slotLabelText(unknown).str());
}

// Writes a slot file from a list of 32-bit header values and a body length.
void writeSlot(int slot, std::vector<uint32_t> header, size_t body, uint8_t fill = 0) {
    std::vector<uint8_t> data;
    // Header values go out as 32-bit words in ByteWriter's order, then `body` bytes all set to
    // `fill`.
    ByteWriter out(data);
    for (uint32_t v : header) out.u32(v);
    data.resize(data.size() + body, fill);
    ASSERT_TRUE(writeWholeFile(slotFilePath(slot), data));
}

// Each case writes slot 4, and then loadGame must fail, name the file on stderr, and leave the
// board, moves, level index, langLevel and loaded set unchanged.
TEST_F(SavedGameTest, MalformedSlotsAreRefusedAndChangeNothing) {
    ASSERT_TRUE(startLevel(2));
    AppState.moves = 5;
    struct Case {
        const char* name;
        std::vector<uint32_t> header;
        size_t body;
        uint8_t fill;
    } cases[] = {
        {"short header", {0, 0, 0}, 0, 0},
        {"height 31", {0, 0, 0, 0, 31, 4, 0}, 5 * 31 * 4, 22},
        {"width 32", {0, 0, 0, 0, 4, 32, 0}, 5 * 32 * 4, 22},
        {"six words", {0, 0, 0, 0, 4, 4, 6}, 480 + 80, 22},
        {"truncated", {0, 0, 0, 0, 4, 4, 0}, 79, 22},
        {"too long", {0, 0, 0, 0, 4, 4, 0}, 81, 22},
        {"empty board", {0, 0, 0, 0, 0, 0, 0}, 0, 0},
        {"level 9", {9, 0, 0, 0, 4, 4, 0}, 80, 22},
        {"difficulty 3", {0, 3, 0, 0, 4, 4, 0}, 80, 22},
        {"cell code 99", {0, 0, 0, 0, 4, 4, 0}, 80, 99},
        {"unknown level set", {0, 0, 5, 0, 4, 4, 0}, 80, 22},
    };
    BoardRecord before = Board;
    // The cases cover a short header, a height of 31, a width of 32, six words, a body one byte
    // short or long of 5 * 4 * 4 = 80, a 0 by 0 board, level 9 of a six-level set, difficulty 3,
    // cell code 99, and set index 5 with only two sets listed.
    for (const Case& c : cases) {
        writeSlot(4, c.header, c.body, c.fill);
        testing::internal::CaptureStderr();
        EXPECT_FALSE(loadGame(4)) << c.name;
        std::string err = testing::internal::GetCapturedStderr();
        EXPECT_NE(std::string::npos, err.find("save04.zev")) << c.name << ": " << err;
        // The whole BoardRecord is compared byte for byte, so even a partly applied load would
        // show.
        EXPECT_EQ(0, std::memcmp(&before, &Board, sizeof Board)) << c.name;
        EXPECT_EQ(5, AppState.moves) << c.name;
        EXPECT_EQ(2, AppState.levelIndex) << c.name;
        EXPECT_EQ(0, Config.langLevel) << c.name;
        EXPECT_EQ(6u, LevelSet.count) << c.name;
        SlotInfo slots[SaveSlots];
        readSlotHeaders(slots);
        // Shown for what it is, not as an empty slot (nor as "Level 1 - : Easy" for a set that is not there).
        bool unknownSet = std::string(c.name) == "unknown level set";
        EXPECT_EQ(-1, slots[4].slot) << c.name;
        EXPECT_EQ(unknownSet ? SlotOfUnknownSet : SlotDamagedFile, slots[4].problem) << c.name;
    }
    testing::internal::CaptureStderr();
    // The captured stderr is read and discarded so this refusal prints nothing.
    EXPECT_FALSE(loadGame(9)) << "an empty slot cannot be loaded";
    testing::internal::GetCapturedStderr();
}

// Well-formed slots that the level set cannot show: a letter outside its LetterSet (no mesh to
// draw it), a word whose text stops before its length (it would stand on empty cells).
TEST_F(SavedGameTest, SlotsTheLevelSetCannotShowAreRefusedAndChangeNothing) {
    ASSERT_TRUE(startLevel(1));
    ASSERT_TRUE(saveGame(3));
    const std::vector<uint8_t> good = slotBytes(3);
    uint32_t words, height, width;
    // Height, width and word count are read from header offsets 16, 20 and 24 of the good save.
    std::memcpy(&height, &good[16], 4);
    std::memcpy(&width, &good[20], 4);
    std::memcpy(&words, &good[24], 4);
    // Letters begin after the header, the word records and 3 bytes per cell, at 28 + 80 * words +
    // 3 * height * width.
    size_t letters = 28 + 80 * words + 3 * height * width;
    struct Case {
        const char* name;
        size_t offset;
        uint16_t value;
        const char* message;
    } const cases[] = {
        {"foreign letter", 0, 0x4E2D, "letter U+4E2D is not in the level set"},
        {"word cut short", 28 + 2, 0, "word 1 is shorter than its length"},
    };
    ASSERT_TRUE(startLevel(2));
    AppState.moves = 7;
    BoardRecord before = Board;
    for (const Case& c : cases) {
        std::vector<uint8_t> bad = good;
        size_t at = c.offset;
        if (at == 0)  // the first block's letter
            for (at = letters; at + 1 < bad.size() && bad[at] == 0 && bad[at + 1] == 0; at += 2) {
            }
        // The value is written little-endian: low byte first, high byte next.
        bad[at] = static_cast<uint8_t>(c.value & 0xFF);
        bad[at + 1] = static_cast<uint8_t>(c.value >> 8);
        // The "word cut short" case zeroes the 16-bit value two bytes into the first word record,
        // and the loader must report that word as shorter than its length.
        ASSERT_TRUE(writeWholeFile(slotFilePath(3), bad));
        testing::internal::CaptureStderr();
        EXPECT_FALSE(loadGame(3)) << c.name;
        EXPECT_NE(std::string::npos, testing::internal::GetCapturedStderr().find(c.message)) << c.name;
        EXPECT_EQ(0, std::memcmp(&before, &Board, sizeof Board)) << c.name;
        EXPECT_EQ(7, AppState.moves) << c.name;
        EXPECT_EQ(0, Config.langLevel) << c.name;
        EXPECT_EQ(6u, LevelSet.count) << c.name;
    }
}

TEST_F(SavedGameTest, UnwritableSlotIsReportedAndKeepsTheOldFile) {
    ASSERT_TRUE(startLevel(0));
    ASSERT_TRUE(saveGame(2));
    std::vector<uint8_t> old = slotBytes(2);
    std::string path = GamePath;
    // A directory that does not exist makes the write fail; GamePath is restored before the old
    // file is read back.
    GamePath = "/nonexistent/";
    testing::internal::CaptureStderr();
    EXPECT_FALSE(saveGame(2));
    EXPECT_NE(std::string::npos, testing::internal::GetCapturedStderr().find("saveGame"));
    GamePath = path;
    EXPECT_EQ(old, slotBytes(2));
}

TEST_F(SavedGameTest, ASaveThatFailsPartWayKeepsTheOldFile) {
    ASSERT_TRUE(startLevel(0));
    ASSERT_TRUE(saveGame(4));
    std::vector<uint8_t> old = slotBytes(4);
    // The old save is longer than 64 bytes, so a write cut short at the limit would show as a
    // changed file.
    ASSERT_GT(old.size(), 64u);
    // The moves change so that a save which did complete would differ from the old bytes.
    AppState.moves = 99;
    testing::internal::CaptureStderr();
    {
        // The limit lasts only for this block, so the slot is read back after it ends.
        FileSizeLimit limit(64);
        EXPECT_FALSE(saveGame(4));
    }
    EXPECT_NE(std::string::npos, testing::internal::GetCapturedStderr().find("saveGame"));
    EXPECT_EQ(old, slotBytes(4)) << "the slot is not truncated";
}

}  // namespace
