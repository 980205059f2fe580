// The solver's fewest moves against a plain breadth-first search with the game's own moves,
// on small hand-made boards whose shortest solutions are known, on boards where the first
// solutions found are longer than the shortest (so a lower bound that overestimates would cut
// the shortest off), and on the shipped sets' smallest levels.
#include <cstdlib>
#include <cstring>
#include <unordered_map>
#include <queue>
#include <string>

#include "app/base/app_state.h"
#include "game/board_rules.h"
#include "game/level_file.h"
#include "game/level_solver.h"
#include "game_fixture.h"

namespace {

class SolverAgainstSearchTest : public GameTest {};

// The blocks of the Board's used area as a key: cell codes and letters row by row.
std::string positionKey() {
    std::string key;
    for (uint32_t y = 0; y < Board.height; ++y)
        for (uint32_t x = 0; x < Board.width; ++x) {
            bool block = Board.cells[y][x] == CellBlock;
            key.push_back(block ? 'b' : '.');
            key.append(reinterpret_cast<const char*>(&Board.letters[y][x]), 2);
        }
    return key;
}

void restorePosition(const std::string& key) {
    size_t at = 0;
    for (uint32_t y = 0; y < Board.height; ++y)
        for (uint32_t x = 0; x < Board.width; ++x, at += 3) {
            if (Board.cells[y][x] >= 16) Board.cells[y][x] = key[at] == 'b' ? CellBlock : CellFloor;
            std::memcpy(&Board.letters[y][x], key.data() + at + 1, 2);
        }
}

// Fewest slides from the Board's position to one where every word stands, trying every block
// and direction with moveSelected; -1 when no reachable position has them all.
int breadthFirstFewest() {
    const BoardRecord start = Board;
    std::unordered_map<std::string, int> seen{{positionKey(), 0}};
    std::queue<std::string> open;
    open.push(positionKey());
    int found = -1;
    while (!open.empty() && found < 0) {
        std::string key = open.front();
        open.pop();
        restorePosition(key);
        if (countFoundWords() == static_cast<int>(Board.wordCount)) found = seen[key];
        for (uint32_t y = 0; y < Board.height && found < 0; ++y)
            for (uint32_t x = 0; x < Board.width; ++x)
                for (int d = 0; d < 4; ++d) {
                    restorePosition(key);
                    if (Board.cells[y][x] != CellBlock) break;
                    Board.AnimState = AnimIdle;
                    Board.selX = static_cast<uint8_t>(x);
                    Board.selY = static_cast<uint8_t>(y);
                    AppState.selected = -1;
                    if (!moveSelected(d)) continue;
                    AppState.FrameStep = 1e6f;
                    advanceSlide();
                    clearArrows();
                    std::string next = positionKey();
                    if (seen.count(next)) continue;
                    seen[next] = seen[key] + 1;
                    open.push(next);
                }
    }
    Board = start;
    return found;
}

TEST_F(SolverAgainstSearchTest, FewestMovesMatchABreadthFirstSearch) {
    struct Case {
        const char* name;
        const char* board;
        std::vector<WordPlacement> words;
        int fewest;  // -1: no way to the words
    } cases[] = {
        {"one slide", "#####|#A.B#|#####", {{"AB", 1, 1, true}}, 1},
        {"a block stops another in open floor", "#######|#.....#|#.A...#|#.....#|#...B.#|#######", {{"AB", 1, 1, true}}, 2},
        {"crossing words share a letter", "#######|#..P..#|#F.I.G#|#..E..#|#######", {{"FIG", 2, 2, true}, {"PIE", 3, 1, false}}, 2},
        {"either of two alike blocks will do", "#######|#N...N#|#.....#|#..O..#|#######", {{"NO", 1, 1, true}}, 2},
        {"two alike blocks both needed", "########|#N....N#|#......#|#...O..#|########", {{"NON", 1, 1, true}}, 3},
        {"a fixed letter on a wall", "######|#C...#|#...a#|#....#|#..T.#|######", {{"CAT", 4, 1, false}}, 3},
        {"walled apart for ever", "#####|#A#B#|#####", {{"AB", 1, 1, true}}, -1},
        {"no block may stop beside the other", "#######|#A....#|#######|#B....#|#######", {{"AB", 1, 1, false}}, -1},
    };
    for (const Case& c : cases) {
        setBoardPicture(c.board, c.words);
        computeWordLengths();
        int searched = breadthFirstFewest();
        EXPECT_EQ(c.fewest, searched) << c.name << ": the hand count and the breadth-first search differ";
        SolveResult r;
        EXPECT_EQ(c.fewest >= 0, solveBoard(SolverBudget(), r)) << c.name;
        EXPECT_EQ(searched, r.moves) << c.name;
        EXPECT_EQ(c.fewest >= 0, r.fewest) << c.name;
        EXPECT_EQ(c.board, boardPicture()) << c.name << ": the board is left as it was";
        SolverRun run;
        run.begin(SolverBudget());
        while (!run.step(5)) {
        }
        EXPECT_EQ(c.fewest < 0, run.provenUnsolvable()) << c.name;
    }
}

// Boards found by trying random ones: the guided searches' first solutions are longer than
// the shortest, which only the search for the fewest moves finds, and only if its lower bound
// never overestimates (nothing stops a block in open floor but another block, alike letters,
// a word that two ways of standing compete for).
TEST_F(SolverAgainstSearchTest, ProvenFewestWhereTheFirstSolutionsAreLonger) {
    struct Case {
        const char* board;
        std::vector<WordPlacement> words;
        int fewest;  // counted by breadthFirstFewest when the table was made (seconds each)
    } cases[] = {
        {"#######|#GD.A.#|#.....#|#..O.C#|#...T.#|#######", {{"CAT", 1, 1, true}, {"DOG", 1, 2, true}}, 8},
        {"########|#DT...C#|#..G...#|#.....O#|#A.....#|########", {{"CAT", 1, 1, true}, {"DOG", 1, 2, true}}, 8},
        {"#######|#...#.#|#A..#.#|#..C#G#|#.OD.T#|#######", {{"CAT", 1, 1, true}, {"DOG", 1, 2, true}}, 9},
        {"#######|#....O#|#.T.#A#|###DG##|##...C#|#######", {{"CAT", 1, 1, true}, {"DOG", 1, 2, true}}, 13},
        {"########|#RA.#..#|#E...E.#|#..A...#|#..S...#|########", {{"SEA", 1, 1, true}, {"EAR", 1, 2, true}}, 7},
        {"#######|#A...R#|#.....#|#.E..S#|#E...A#|#######", {{"SEA", 1, 1, true}, {"EAR", 1, 2, true}}, 5},
        {"#######|#O...##|#N.N.O#|#.#...#|#.....#|#######", {{"NO", 1, 1, true}, {"ON", 1, 2, true}}, 1},
        {"########|#......#|#....N.#|#....O.#|#.NO...#|#......#|########", {{"NO", 1, 1, true}, {"ON", 1, 2, true}}, 2},
        {"#######|#...FE#|#.#P..#|#..I.I#|#...G.#|#######", {{"FIG", 1, 1, true}, {"PIE", 2, 0, false}}, 4},
    };
    int longerFirst = 0;
    for (const Case& c : cases) {
        setBoardPicture(c.board, c.words);
        computeWordLengths();
        SolveResult r;
        EXPECT_TRUE(solveBoard(SolverBudget(), r)) << c.board;
        EXPECT_EQ(c.fewest, r.moves) << c.board;
        EXPECT_TRUE(r.fewest) << c.board;
        longerFirst += r.guidedMoves > c.fewest;
    }
    // The table is only worth its time while the search for the fewest moves has work in it.
    EXPECT_GE(longerFirst, 5);
}

// The proven par of real starts, as the game prepares them, against the breadth-first search:
// the smallest level of each shipped set, seeded starts at Normal that the search finishes soon.
TEST_F(SolverAgainstSearchTest, ShippedStartsProvenAsTheBreadthFirstSearchFinds) {
    struct Start {
        const char* set;
        unsigned seed;
    } starts[] = {{"english.lvl", 2}, {"english.lvl", 4}, {"french.lvl", 4}};  // a second or so each
    for (const Start& start : starts) {
        ASSERT_TRUE(loadLevelFile((std::string(QV_LEVEL_DIR) + "/" + start.set).c_str())) << start.set;
        AppState.difficulty = 1;
        std::srand(start.seed);
        ASSERT_TRUE(prepareLevel(0));
        int searched = breadthFirstFewest();
        SolveResult r;
        ASSERT_TRUE(solveBoard(SolverBudget(), r)) << start.set << " seed " << start.seed;
        EXPECT_EQ(searched, r.moves) << start.set << " seed " << start.seed;
        EXPECT_TRUE(r.fewest) << start.set << " seed " << start.seed;
    }
}

// The search works out each child's bound from its parent's, changing only what the slid
// letter touches, and its guess from the reaches of the parent's blocks, working out again
// only those the slide crossed; on real starts (words that share letters, decoys, many alike
// blocks) both must always equal the estimates worked out whole.
TEST_F(SolverAgainstSearchTest, ChildEstimatesEqualTheEstimatesWorkedOutWhole) {
    struct Start {
        const char* set;
        int level, difficulty;
    } starts[] = {{"english.lvl", 2, 1}, {"english.lvl", 4, 1}, {"english.lvl", 5, 2}, {"french.lvl", 4, 2}, {"french.lvl", 5, 1}};
    for (const Start& start : starts) {
        ASSERT_TRUE(loadLevelFile((std::string(QV_LEVEL_DIR) + "/" + start.set).c_str())) << start.set;
        AppState.difficulty = start.difficulty;
        std::srand(3);
        ASSERT_TRUE(prepareLevel(start.level));
        EXPECT_EQ(0, childEstimateMismatches(25)) << start.set << " level " << start.level;
    }
}

}  // namespace
