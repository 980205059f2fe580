// Level preparation: reproducible from a seed, never starting with a word formed, and undone
// exactly by replaying the scramble log; checked on hand-made levels and the shipped sets.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "app/base/app_state.h"
#include "game/board_items.h"
#include "game/board_rules.h"
#include "game_fixture.h"

namespace {

class PrepareLevelTest : public GameTest {};

struct Snapshot {
    BoardRecord board;
    int moveCount;
    std::vector<uint8_t> log;
};

Snapshot snapshot() {
    Snapshot s{Board, ScrambleLog.moveCount, {}};
    for (int k = 1; k <= ScrambleLog.moveCount; ++k)
        s.log.insert(s.log.end(), {ScrambleLog.fromX[k], ScrambleLog.fromY[k], ScrambleLog.toX[k], ScrambleLog.toY[k]});
    return s;
}

// Replays the scramble log backwards the way AttractMode does; true when every word stands.
bool replayWholeLog() {
    clearBoardLists();
    buildLetterList();
    AppState.selected = 0;
    ScrambleLog.ReplayIndex = ScrambleLog.moveCount;
    while (ScrambleLog.ReplayIndex > 0) {
        int k = ScrambleLog.ReplayIndex;
        int block = blockAtCell(ScrambleLog.toX[k], ScrambleLog.toY[k]);
        if (block < 0 || !selectBlock(block) || !replayScrambleStep()) return false;
        for (int frames = 0; Board.AnimState != AnimIdle && frames < 10000; ++frames) advanceSlide();
    }
    return countFoundWords() == static_cast<int>(Board.wordCount);
}

bool loadShipped(const char* name) {
    std::string path = std::string(QV_LEVEL_DIR) + "/" + name;
    return loadLevelFile(path.c_str());
}

const std::vector<LevelRecord>& handMade() {
    static std::vector<LevelRecord> levels = {
        levelFromPicture("#######|#.....#|#.SEL.#|#.###.#|#.....#|#######", {{"SEL", 2, 2, true}}),
        levelFromPicture("########|#......#|#...M..#|#..SEL.#|#...R..#|#.#....#|########",
                         {{"SEL", 3, 3, true}, {"MER", 4, 2, false}}),
    };
    return levels;
}

TEST_F(PrepareLevelTest, ASeedGivesTheSameStartEveryTime) {
    useLevels(handMade());
    for (int difficulty : {0, 2}) {
        AppState.difficulty = difficulty;
        std::srand(77);
        ASSERT_TRUE(prepareLevel(1));
        Snapshot first = snapshot();
        std::srand(77);
        ASSERT_TRUE(prepareLevel(1));
        Snapshot second = snapshot();
        EXPECT_EQ(0, std::memcmp(first.board.cells, second.board.cells, sizeof Board.cells));
        EXPECT_EQ(0, std::memcmp(first.board.letters, second.board.letters, sizeof Board.letters));
        EXPECT_EQ(first.log, second.log);
        std::srand(78);
        prepareLevel(1);
        EXPECT_NE(first.log, snapshot().log) << "another seed, another start";
    }
}

TEST_F(PrepareLevelTest, PreparationDrawsRandomNumbersInAFixedOrder) {
    useLevels(handMade());
    // Three draws pick the transforms; below 16384 none is applied, so the grid stays as stored.
    std::srand(5);
    int draws[3] = {gameRand(), gameRand(), gameRand()};
    std::srand(5);
    prepareLevel(0);
    bool turned = draws[0] >= 16384;
    EXPECT_EQ(turned ? 6u : 7u, Board.width);
}

// A level much longer one way than the other always starts with its long side across (wider
// than deep); a squarer one is turned or not as the draw says.
TEST_F(PrepareLevelTest, ALongLevelAlwaysLiesAcross) {
    struct Case {
        const char* name;
        LevelRecord level;
        bool bothWays;
    } cases[] = {
        {"wide 8x3", levelFromPicture("########|#.SEL..#|########", {{"SEL", 2, 1, true}}), false},
        {"deep 3x8", levelFromPicture("###|#S#|#E#|#L#|#.#|#.#|#.#|###", {{"SEL", 1, 1, false}}), false},
        {"7x6", handMade()[0], true},
    };
    for (const Case& c : cases) {
        useLevels({c.level});
        int across = 0, deep = 0;
        for (unsigned seed = 1; seed <= 40; ++seed) {
            std::srand(seed);
            ASSERT_TRUE(prepareLevel(0)) << c.name;
            (Board.width > Board.height ? across : deep) += 1;
            ASSERT_TRUE(replayWholeLog()) << c.name << " seed " << seed;
        }
        EXPECT_GT(across, 0) << c.name;
        if (c.bothWays) EXPECT_GT(deep, 0) << c.name << ": the draw no longer turns a square level";
        else EXPECT_EQ(0, deep) << c.name << " stood deeper than wide in " << deep << " of 40 starts";
    }
}

// On this level (a generated one) a Hard start now and then wedges the blocks of ILE where
// they stand, so that no backward slide can take them away; the preparation is then drawn
// again, and the player still starts with no word made.
TEST_F(PrepareLevelTest, AWordLockedByTheScrambleIsDrawnAgain) {
    useLevels({levelFromPicture("##########|#.....#.##|#...#ILe.#|#...a....#|##.#n###.#|#.RECiF..#|#...R....#|"
                                "#...e..#.#|#...#....#|##########",
                                {{"RECIF", 2, 5, true}, {"ANCRE", 4, 3, false}, {"ILE", 5, 2, true}})});
    AppState.difficulty = 2;
    int drawnAgain = 0;
    for (unsigned seed = 1; seed <= 1500; ++seed) {
        std::srand(seed);
        ASSERT_TRUE(prepareLevel(0));
        if (preparationAttempts() == 1) continue;
        drawnAgain += 1;
        EXPECT_FALSE(anyWordStanding()) << "seed " << seed << ": " << boardPicture();
        ASSERT_TRUE(replayWholeLog()) << "seed " << seed;
    }
    EXPECT_GT(drawnAgain, 0) << "no start needed a second preparation: the case is no longer exercised";
}

TEST_F(PrepareLevelTest, NoStartShowsAWordAndReplayRestoresTheSolution) {
    useLevels(handMade());
    for (unsigned seed = 1; seed <= 200; ++seed)
        for (int level = 0; level < 2; ++level) {
            AppState.difficulty = seed % 3;
            std::srand(seed);
            ASSERT_TRUE(prepareLevel(level));
            ASSERT_FALSE(anyWordStanding()) << "seed " << seed << " level " << level << ": " << boardPicture();
            EXPECT_EQ(0, Board.found[0]);
            ASSERT_TRUE(replayWholeLog()) << "seed " << seed << " level " << level;
        }
}

TEST_F(PrepareLevelTest, LevelNIsScrambledWithTwoNPlusOnePasses) {
    // One block in a corridor moves once per pass.
    std::vector<LevelRecord> levels(4, levelFromPicture("A....", {{"AB", 0, 0, true}}));
    useLevels(levels);
    for (int n = 0; n < 4; ++n) {
        std::srand(3);
        prepareLevel(n);
        EXPECT_EQ(2 * n + 1, ScrambleLog.moveCount) << n;
    }
}

TEST_F(PrepareLevelTest, AsStoredKeepsTheSolvedLayout) {
    useLevels(handMade());
    ASSERT_TRUE(prepareLevelAsStored(1));
    EXPECT_EQ(2, countFoundWords());
    EXPECT_EQ(0, ScrambleLog.moveCount);
    EXPECT_FALSE(prepareLevelAsStored(2));
}

class ShippedLevelsTest : public GameTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(ShippedLevelsTest, EveryLevelStartsUnsolvedAndReplaysToItsSolution) {
    ASSERT_TRUE(loadShipped(GetParam()));
    ASSERT_GE(LevelSet.count, 6u);
    for (uint32_t level = 0; level < LevelSet.count; ++level)
        for (unsigned seed = 1; seed <= 40; ++seed) {
            AppState.difficulty = seed % 3;
            std::srand(seed * 7919);
            ASSERT_TRUE(prepareLevel(level));
            ASSERT_FALSE(anyWordStanding()) << GetParam() << " level " << level << " seed " << seed;
            ASSERT_GT(ScrambleLog.moveCount, 0);
            ASSERT_TRUE(replayWholeLog()) << GetParam() << " level " << level << " seed " << seed;
        }
}

TEST_P(ShippedLevelsTest, DifficultyRisesThroughTheSet) {
    ASSERT_TRUE(loadShipped(GetParam()));
    uint32_t previousArea = 0, previousWords = 0;
    for (uint32_t i = 0; i < 6; ++i) {
        const LevelRecord& level = LevelSet.levels[i];
        EXPECT_GE(level.width * level.height, previousArea) << i;
        EXPECT_GE(level.wordCount, previousWords) << i;
        previousArea = level.width * level.height;
        previousWords = level.wordCount;
    }
    EXPECT_EQ(2u, LevelSet.levels[0].wordCount);
    EXPECT_EQ(5u, LevelSet.levels[5].wordCount);
}

INSTANTIATE_TEST_SUITE_P(Sets, ShippedLevelsTest, ::testing::Values("french.lvl", "english.lvl"));

// The sets the level generator made: every level shipped (the build compiled and checked them),
// the word counts it promises, and starts that replay to the solution as for the hand-made sets.
std::vector<std::string> generatedSets() {
    std::vector<std::string> names;
    for (const char* stem : {"spanish", "english", "french"})
        for (int n = 1; n <= 7; ++n) {
            std::string name = stem + std::to_string(n) + ".lvl";
            if (FILE* f = std::fopen((std::string(QV_LEVEL_DIR) + "/" + name).c_str(), "rb")) {
                std::fclose(f);
                names.push_back(name);
            }
        }
    return names;
}

class GeneratedSetsTest : public GameTest {};

TEST_F(GeneratedSetsTest, EveryGeneratedSetHasSixLevelsOfTwoToFiveWordsThatReplay) {
    const std::vector<std::string> sets = generatedSets();
    ASSERT_EQ(14u, sets.size()) << "English 2-7, French 2-7 and Spanish 1-2 are built with the game";
    for (const std::string& name : sets) {
        ASSERT_TRUE(loadShipped(name.c_str())) << name;
        ASSERT_EQ(6u, LevelSet.count) << name;
        const uint32_t words[6] = {2, 2, 3, 3, 4, 5};
        for (uint32_t level = 0; level < 6; ++level) {
            EXPECT_EQ(words[level], LevelSet.levels[level].wordCount) << name << " level " << level;
            for (unsigned seed = 1; seed <= 6; ++seed) {
                AppState.difficulty = seed % 3;
                std::srand(seed * 7919);
                ASSERT_TRUE(prepareLevel(static_cast<int>(level)));
                ASSERT_FALSE(anyWordStanding()) << name << " level " << level << " seed " << seed;
                ASSERT_TRUE(replayWholeLog()) << name << " level " << level << " seed " << seed;
            }
        }
    }
}

}  // namespace
