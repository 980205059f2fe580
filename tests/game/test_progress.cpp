// The player's progress at the moments of play: an attempt and the automatic slot when a level
// begins, the time played, a solve, the slot gone when the game is won and kept when it is left,
// nothing kept by AttractMode or the editor, and a kept game whose last slide was in flight.
#include <cstring>

#include "app/base/app_state.h"
#include "app/base/game_texts.h"
#include "app/base/settings.h"
#include "game/binary_io.h"
#include "game/board_items.h"
#include "game/board_rules.h"
#include "game/play_hooks.h"
#include "game/play_state.h"
#include "game/progress.h"
#include "game/saved_game.h"
#include "game/score_table.h"
#include "game/statistics.h"
#include "game_fixture.h"

namespace {

int celebrations = 0;

class ProgressTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        useSixSelLevels();
        LevelSets.count = 2;
        LevelSets.files[0].assign(u"french.lvl");
        LevelSets.files[1].assign(u"english.lvl");
        Config.langLevel = 1;
        AppState.gameRunning = 1;
        AppState.menuVisible = 0;
        celebrations = 0;
        // The moments wired as the program wires them.
        PlayHooks h{};
        h.levelBegun = progressLevelBegun;
        h.levelSolved = progressLevelSolved;
        h.gameFinished = progressGameFinished;
        h.levelWonScreen = [] { ++celebrations; };
        setPlayHooks(h);
        ASSERT_TRUE(initScores());
        clearStatistics();
        std::remove(statsFilePath().c_str());
        removeAutoSlot();
    }
    void TearDown() override {
        LevelSets = LevelSetSlots();
        clearStatistics();
        removeAutoSlot();
        GameTest::TearDown();
    }
};

LevelStats written(int level) {
    StatsTable table;
    std::vector<uint8_t> data;
    std::string error;
    if (!readWholeFile(statsFilePath(), data) || !decodeStats(data, table, error)) return LevelStats();
    const LevelStats* s = findLevelStats(table, "english.lvl", level);
    return s ? *s : LevelStats();
}

// Slides a block that can move; true when one started.
bool slideAnyBlock() {
    for (int block = 0; block < static_cast<int>(LetterList.size()); ++block) {
        selectBlock(block);
        for (int d = 0; d < 4; ++d)
            if (moveSelected(d)) return true;
    }
    return false;
}

void runSlide() {
    for (int frames = 0; Board.AnimState != AnimIdle && frames < 1000; ++frames) playUpdate();
}

// Replays the scramble back to the solution, as AttractMode does, until `stop` or the log ends.
void replayUntil(bool (*stop)()) {
    ScrambleLog.ReplayIndex = ScrambleLog.moveCount;
    while (ScrambleLog.ReplayIndex > 0 && !stop()) {
        int k = ScrambleLog.ReplayIndex;
        ASSERT_TRUE(selectBlock(blockAtCell(ScrambleLog.toX[k], ScrambleLog.toY[k])));
        ASSERT_TRUE(replayScrambleStep());
        runSlide();
    }
}

TEST_F(ProgressTest, ALevelBegunIsAnAttemptWrittenAtOnceAndTheGameIsKept) {
    ASSERT_TRUE(startLevel(2));
    EXPECT_EQ(1u, written(2).attempts);
    EXPECT_TRUE(autoSlotReady());
    ASSERT_TRUE(startLevel(2));  // F1
    EXPECT_EQ(2u, written(2).attempts);
    // AttractMode and a level tried from the editor keep nothing.
    for (int* flag : {&AppState.attractMode, &AppState.editorTest}) {
        removeAutoSlot();
        *flag = 1;
        ASSERT_TRUE(startLevel(3));
        *flag = 0;
        EXPECT_EQ(0u, written(3).attempts);
        EXPECT_FALSE(autoSlotReady());
    }
}

TEST_F(ProgressTest, PlayTimeCountsFramesButNotPauses) {
    ASSERT_TRUE(startLevel(0));
    uint32_t now = 5000;
    for (int i = 0; i < 10; ++i) progressPlayFrame(now += 20);
    progressPlayFrame(now += 30000);  // back from the in-game menu: not played
    for (int i = 0; i < 5; ++i) progressPlayFrame(now += 100);
    progressGameLeft();
    EXPECT_EQ(9u * 20 + 5 * 100, written(0).msPlayed);
    // The clock stops when the game is left: the first frame after counts nothing.
    progressResumed();
    progressPlayFrame(now += 50);
    progressFlush();
    EXPECT_EQ(9u * 20 + 5 * 100, written(0).msPlayed);
}

TEST_F(ProgressTest, ASolveIsWrittenBeforeTheCelebrationAndTheLastLevelEndsTheSlot) {
    ASSERT_TRUE(startLevel(4));
    replayUntil([] { return AppState.levelIndex != 4; });
    ASSERT_EQ(5, AppState.levelIndex);
    ASSERT_EQ(1, celebrations);
    LevelStats four = written(4);
    EXPECT_EQ(1u, four.solves);
    EXPECT_GT(four.bestMoves, 0u);
    EXPECT_EQ(four.bestMoves, four.lastMoves);
    EXPECT_EQ(1u, written(5).attempts) << "the next level begun";
    EXPECT_TRUE(autoSlotReady());
    replayUntil([] { return !autoSlotReady(); });
    EXPECT_FALSE(autoSlotReady()) << "the game is won: nothing to continue";
    EXPECT_EQ(1u, written(5).solves);
}

TEST_F(ProgressTest, TheParAndTheHintsOfThePlayStateAreRecorded) {
    ASSERT_TRUE(startLevel(1));
    AppState.hintsUsed = 2;
    progressPlayFrame(1000);
    AppState.hintsUsed = 3;
    progressPlayFrame(1020);
    AppState.moves = 31;
    AppState.levelPar = 24;
    AppState.levelParProven = 0;
    progressLevelSolved();
    LevelStats one = written(1);
    EXPECT_EQ(3u, one.hintsUsed) << "each hint counted once";
    EXPECT_EQ(31u, one.lastMoves);
    EXPECT_EQ(24u, one.par);
    EXPECT_EQ(0u, one.parProven);
    // A restart's hints count afresh; an unknown par (-1) is recorded as unknown.
    ASSERT_TRUE(startLevel(1));
    AppState.hintsUsed = 1;
    progressPlayFrame(2000);
    AppState.levelPar = -1;
    AppState.levelParProven = 1;
    progressLevelSolved();
    one = written(1);
    EXPECT_EQ(4u, one.hintsUsed);
    EXPECT_EQ(0u, one.par);
    EXPECT_EQ(0u, one.parProven);
}

TEST_F(ProgressTest, AGameLeftIsKeptAndContinuesExactlyThere) {
    AppState.difficulty = 2;
    ASSERT_TRUE(startLevel(3));
    ASSERT_TRUE(slideAnyBlock());
    runSlide();
    const BoardRecord before = Board;
    const int moves = AppState.moves;
    uint32_t attempts = written(3).attempts;
    progressGameLeft();
    // Whatever happens to the running game meanwhile, Continue brings this one back.
    Board = BoardRecord();
    AppState.levelIndex = 0;
    AppState.moves = 0;
    AppState.difficulty = 0;
    ASSERT_TRUE(loadAutoSlot());
    progressResumed();
    EXPECT_EQ(3, AppState.levelIndex);
    EXPECT_EQ(moves, AppState.moves);
    EXPECT_EQ(2, AppState.difficulty);
    EXPECT_EQ(1, Config.langLevel);
    EXPECT_EQ(attempts, written(3).attempts) << "continuing is the same attempt";
    ASSERT_EQ(before.width, Board.width);
    ASSERT_EQ(before.height, Board.height);
    for (uint32_t y = 0; y < before.height; ++y)
        for (uint32_t x = 0; x < before.width; ++x) {
            EXPECT_EQ(before.letters[y][x], Board.letters[y][x]) << x << "," << y;
            EXPECT_EQ(before.cells[y][x] == CellBlock, Board.cells[y][x] == CellBlock) << x << "," << y;
        }
    // A game left outside play (AttractMode, the menus) does not replace it.
    AppState.gameRunning = 0;
    std::vector<uint8_t> kept, after;
    ASSERT_TRUE(readWholeFile(autoSlotPath(), kept));
    Board.letters[1][1] = 'Q';
    progressGameLeft();
    ASSERT_TRUE(readWholeFile(autoSlotPath(), after));
    EXPECT_EQ(kept, after);
    // A slot that no longer reads is not offered.
    ASSERT_TRUE(writeWholeFile(autoSlotPath(), std::vector<uint8_t>(10, 0xFF)));
    EXPECT_FALSE(autoSlotReady());
}

TEST_F(ProgressTest, AGameKeptWithEveryWordStandingIsWonWhenPlayResumes) {
    // The window closed (or F3 pressed) while the last slide was in flight: the game is kept with
    // the block where it lands, so every word stands in the kept board.
    PlayHooks h = Hooks;
    h.levelSolved = [] { saveGame(0); };
    setPlayHooks(h);
    ASSERT_TRUE(startLevel(1));
    replayUntil([] { return AppState.levelIndex != 1; });
    ASSERT_EQ(1, celebrations);
    ASSERT_TRUE(loadGame(0));
    ASSERT_EQ(1, AppState.levelIndex);
    ASSERT_EQ(static_cast<int32_t>(Board.wordCount), Board.foundCount);
    playUpdate();
    EXPECT_EQ(2, celebrations) << "the level is won at once, not left standing solved";
    EXPECT_EQ(2, AppState.levelIndex);
}

}  // namespace
