// The solver at the player's side without a screen: the par of a started level, the hint and
// what it costs, hints that carry a level to its end, and the warning on a hopeless position.
#include "app/base/app_state.h"
#include "game/board_items.h"
#include "game/board_rules.h"
#include "game/play_companion.h"
#include "game/play_hooks.h"
#include "game/play_state.h"
#include "game/score_table.h"
#include "game_fixture.h"

namespace {

class PlayCompanionTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        useSixSelLevels();
        ASSERT_TRUE(initScores());
        AppState.gameRunning = 1;
    }
    void TearDown() override {
        endLevelCompanion();
        GameTest::TearDown();
    }
    // Play frames until the slide in progress has landed.
    void runSlide() {
        for (int frames = 0; Board.AnimState != AnimIdle && frames < 1000; ++frames) playUpdate();
    }
    // Search until `done` holds (each round a generous slice).
    template <class Done> void searchUntil(Done done) {
        for (int rounds = 0; rounds < 2000 && !done(); ++rounds) stepCompanion(50);
    }
};

TEST_F(PlayCompanionTest, ParIsFoundForTheStartAndHintsCarryTheLevelToItsEnd) {
    ASSERT_TRUE(startLevel(0));
    EXPECT_EQ(-1, AppState.levelPar);
    searchUntil([] { return AppState.levelPar >= 0; });
    ASSERT_GT(AppState.levelPar, 0);
    EXPECT_EQ(1, AppState.levelParProven) << "a small board is proven";
    int par = AppState.levelPar;

    // The hint selects a block, points an arrow the block can take, and costs ten moves.
    ASSERT_TRUE(requestHint());
    searchUntil([] { return !hintPending(); });
    ASSERT_GE(AppState.hintDirection, 0);
    EXPECT_EQ(1, AppState.hintsUsed);
    EXPECT_EQ(HintCost, AppState.moves);
    int direction = AppState.hintDirection;
    int nx = Board.selX + DirX[direction], ny = Board.selY + DirY[direction];
    EXPECT_EQ(CellArrow + direction, Board.cells[ny][nx]) << "the hinted arrow is shown";

    // H again plays the hinted slide; hint after hint the words stand in exactly par slides.
    int hints = 1;
    while (AppState.levelIndex == 0 && hints < 3 * par) {
        ASSERT_TRUE(requestHint());
        runSlide();
        if (AppState.levelIndex != 0) break;
        ASSERT_TRUE(requestHint());
        searchUntil([] { return !hintPending(); });
        ++hints;
    }
    EXPECT_EQ(1, AppState.levelIndex) << "the level was solved and the next one started";
    EXPECT_EQ(par, hints) << "every hint was a move of a shortest line";
    EXPECT_EQ(0, AppState.hintsUsed) << "the next level starts with none";
}

TEST_F(PlayCompanionTest, AHopelessPositionIsToldAndGetsNoHint) {
    ASSERT_TRUE(startLevel(0));
    searchUntil([] { return AppState.levelPar >= 0; });
    // Walls now keep the S from ever reaching the E and L.
    setBoardPicture("########|#S#....#|###.EL.#|#......#|#......#|########", {{"SEL", 2, 2, true}});
    computeWordLengths();
    buildLetterList();
    companionPositionChanged();
    searchUntil([] { return AppState.deadEnd != 0; });
    EXPECT_EQ(1, AppState.deadEnd);
    int moves = AppState.moves;
    EXPECT_FALSE(requestHint());
    EXPECT_EQ(moves, AppState.moves) << "no charge for a hint that cannot be given";
    EXPECT_EQ(0, AppState.hintsUsed);
}

}  // namespace
