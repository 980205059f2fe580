// The level tool: build, dump, check and the difficulty table as a program, the malformed
// sources and sets it must refuse, and its solver on tiny boards and on every shipped level.
#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "app/base/app_state.h"
#include "game/binary_io.h"
#include "game/board_rules.h"
#include "game_fixture.h"
#include "game/level_solver.h"

namespace {

// The generated set whose first levels the tool makes again, and how many.
const char* const GeneratedSetMadeAgain = "english3.txt";
// Both the count passed to generate as --levels and the heading index where firstLevels stops:
// with 2, the text from "; level 0," up to "; level 2," is compared, so levels 0 and 1 of the
// shipped set are checked.
const int GeneratedLevelsMadeAgain = 2;

// The exit status and all of the tool's output from one run, with stderr folded into stdout so
// that error messages can be searched in the same string.
struct ToolRun {
    int status;
    std::string output;
};

// Runs QV_LEVEL_TOOL through the shell with the arguments unquoted, so every space separates
// arguments and paths must not contain spaces. The output is read in 4096-byte chunks until fread
// returns 0. If popen itself fails, the run comes back with status -1 and empty output.
ToolRun runTool(const std::string& arguments) {
    std::string command = std::string(QV_LEVEL_TOOL) + " " + arguments + " 2>&1";
    ToolRun run{-1, ""};
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return run;
    char buffer[4096];
    size_t got;
    while ((got = fread(buffer, 1, sizeof buffer, pipe)) > 0) run.output.append(buffer, got);
    int status = pclose(pipe);
    // The wait status from pclose becomes an exit code on a normal exit, or 128 plus the signal
    // number when the tool is killed, so a crash never reads as 0, 1 or 2. For example, SIGSEGV
    // (11) gives 139.
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return run;
}

// The ofstream is a temporary, so it is flushed and closed at the end of this statement and the
// file is complete before its path is returned. A later call with the same name overwrites the
// earlier file.
std::string writeText(const std::string& name, const std::string& text) {
    std::string path = testDirectory() + name;
    std::ofstream(path) << text;
    return path;
}

// A one-level source with a 7-by-6 grid. Its word line gives column, row and direction: SEL at
// column 2, row 2, across matches "#.SEL.#". The code ABCDE is the placeholder that levels()
// replaces.
const char* SmallLevel =
    "level\ncode ABCDE\ngrid\n#######\n#.....#\n#.SEL.#\n#.###.#\n#.....#\n#######\nend\nword SEL 2 2 across\n";

// Concatenates count copies of text; a count of zero or less gives an empty string.
std::string repeat(const std::string& text, int count) {
    std::string out;
    for (int i = 0; i < count; ++i) out += text;
    return out;
}

// Joins count copies of SmallLevel and gives copy i the code firstCode with its fifth character
// set to 'A' + i. With the default, six levels get ABCDA, ABCDB, and so on up to ABCDF. firstCode
// needs at least five characters.
std::string levels(int count, const char* firstCode = "ABCDA") {
    std::string text;
    for (int i = 0; i < count; ++i) {
        std::string level = SmallLevel;
        std::string code = firstCode;
        code[4] = static_cast<char>('A' + i);
        level.replace(level.find("ABCDE"), 5, code);
        text += level;
    }
    return text;
}

// A built set is dumped to text, that text is built again, and the two files must match byte for
// byte. The test fails if dump leaves out anything that build reads or writes.
TEST(LevelToolTest, DumpOfABuiltSetBuildsTheSameFile) {
    for (const char* set : {"french", "english"}) {
        std::string source = std::string(QV_LEVEL_SOURCE_DIR) + "/" + set + ".txt";
        std::string built = testDirectory() + set + ".lvl", again = testDirectory() + set + "-again.lvl";
        ASSERT_EQ(0, runTool("build " + source + " " + built).status);
        ToolRun dump = runTool("dump " + built);
        ASSERT_EQ(0, dump.status);
        std::string dumped = writeText(std::string(set) + "-dump.txt", dump.output);
        ASSERT_EQ(0, runTool("build " + dumped + " " + again).status);
        std::vector<uint8_t> a, b;
        ASSERT_TRUE(readWholeFile(built, a));
        ASSERT_TRUE(readWholeFile(again, b));
        EXPECT_EQ(a, b) << set;
    }
}

// Every generated set written in data/level: six levels, each with its proven figures written
// above it, whose median fewest moves never fall from one level to the next and end higher than
// they began; a level below the one before would be a set that gets easier as it goes.
TEST(LevelToolTest, EveryGeneratedSetRisesInMovesThroughItsLevels) {
    // Counts the set files that were found and checked; names with no file are skipped by the
    // continue below.
    int sets = 0;
    for (const char* stem : {"spanish", "english", "french"})
        for (int n = 1; n <= 7; ++n) {
            std::string name = stem + std::to_string(n) + ".txt";
            std::vector<uint8_t> data;
            if (!readWholeFile(std::string(QV_LEVEL_SOURCE_DIR) + "/" + name, data)) continue;
            std::string text(data.begin(), data.end());
            std::vector<int> medians;
            const std::string figures = "fewest moves at Normal ";
            // Each search starts one past the previous match, so every figures line is visited
            // once, in file order.
            for (size_t at = text.find(figures); at != std::string::npos; at = text.find(figures, at + 1)) {
                int least = 0, median = 0, most = 0;
                // Reads least/median/most from the text after the phrase: "fewest moves at Normal
                // 12/15/20" gives 12, 15 and 20.
                ASSERT_EQ(3, std::sscanf(text.c_str() + at + figures.size(), "%d/%d/%d", &least, &median, &most)) << name;
                EXPECT_LE(least, median) << name;
                EXPECT_LE(median, most) << name;
                medians.push_back(median);
            }
            ASSERT_EQ(6u, medians.size()) << name;
            for (size_t i = 1; i < medians.size(); ++i) EXPECT_GE(medians[i], medians[i - 1]) << name << " level " << i;
            EXPECT_GT(medians.back(), medians.front()) << name;
            sets += 1;
        }
    // Without this check, a missing or renamed source directory would skip every file and the test
    // would pass with nothing checked.
    EXPECT_GT(sets, 0) << "no generated set in " << QV_LEVEL_SOURCE_DIR;
}

// The levels of a file from its first level's heading up to level `levels` (or the end).
std::string firstLevels(const std::string& text, int levels) {
    // Takes the text from the heading of level 0 up to the heading of level `levels`. With levels
    // 2 it keeps levels 0 and 1. If there is no level-0 heading the result is empty; if there is
    // no heading for `levels`, it runs to the end of the text.
    size_t from = text.find("\n; level 0,"), to = text.find("\n; level " + std::to_string(levels) + ",");
    return from == std::string::npos ? std::string() : text.substr(from, to == std::string::npos ? std::string::npos : to - from);
}

// The first levels of a shipped generated set, made again by the command written at its top,
// are the same byte for byte: a generator or solver change that would make other levels shows
// here (the sets are then made again with scripts/generate-levels.sh). The first two levels of
// English 3 cost seconds; a whole set minutes, and many times that with the sanitizers.
TEST(LevelToolTest, AGeneratedSetIsMadeAgainTheSame) {
#if defined(__SANITIZE_ADDRESS__)
    // Under the address sanitizer the test is skipped rather than run for minutes.
    GTEST_SKIP() << "the generator's solver work takes minutes with the sanitizers";
#endif
    const std::string dir = std::string(QV_LEVEL_SOURCE_DIR) + "/", name = GeneratedSetMadeAgain;
    std::vector<uint8_t> data;
    ASSERT_TRUE(readWholeFile(dir + name, data)) << name;
    std::string shipped(data.begin(), data.end());
    // The generate command is read from a comment line inside the shipped file, so the run below
    // uses the same source, seed and extra files that produced it.
    const std::string prefix = ";   quorvane-levels generate ";
    size_t at = shipped.find(prefix);
    ASSERT_NE(at, std::string::npos) << name << " names no generate command";
    // Only the rest of that one line is split into words: the source, the seed, the output name,
    // then any number of further file names.
    std::istringstream words(shipped.substr(at + prefix.size(), shipped.find('\n', at) - at - prefix.size()));
    std::string source, seed, out, other, sets;
    ASSERT_TRUE(words >> source >> seed >> out);
    EXPECT_EQ(out, name);
    while (words >> other) sets += " " + dir + other;
    // The output goes under the test directory, so the shipped file is never overwritten.
    std::string made = testDirectory() + "again-" + name;
    ToolRun run = runTool("generate --levels " + std::to_string(GeneratedLevelsMadeAgain) + " " + dir + source + " " +
                          seed + " " + made + sets);
    ASSERT_EQ(0, run.status) << run.output;
    ASSERT_TRUE(readWholeFile(made, data));
    std::string again(data.begin(), data.end());
    // Asserted first because two empty strings would compare equal and let a broken generate pass.
    ASSERT_FALSE(firstLevels(again, GeneratedLevelsMadeAgain).empty());
    EXPECT_EQ(firstLevels(again, GeneratedLevelsMadeAgain), firstLevels(shipped, GeneratedLevelsMadeAgain));
}

// Each source is written to bad.txt and built. The build must exit with 1, quote the expected
// fault and name the file. For "word outside", the grid is two columns wide, so AB at column 1
// would need column 2. The column, word-length and word-count cases each go one past their limits
// of 30, 31 and 5.
TEST(LevelToolTest, MalformedSourcesAreRefused) {
    struct Case {
        const char* name;
        std::string text;
        const char* message;
    } cases[] = {
        {"empty", "", "no level"},
        {"no level keyword", "code ABCDE\n", "expected 'level'"},
        {"grid without end", "level\ncode ABCDE\ngrid\n###\n", "without 'end'"},
        {"ragged grid", "level\ncode ABCDE\ngrid\n###\n##\nend\n", "not as wide"},
        {"31 columns", "level\ncode ABCDE\ngrid\n" + std::string(31, '#') + "\nend\n", "1 to 30 columns"},
        {"space in grid", "level\ncode ABCDE\ngrid\n# #\nend\n", "space"},
        {"short code", "level\ncode ABC\ngrid\n#\nend\n", "five characters"},
        {"no code", "level\ngrid\n#.\nend\n", "without a code"},
        {"no grid", "level\ncode ABCDE\n", "without a grid"},
        {"bad direction", "level\ncode ABCDE\ngrid\nAB\nend\nword AB 0 0 sideways\n", "across or down"},
        {"word outside", "level\ncode ABCDE\ngrid\nAB\nend\nword AB 1 0 across\n", "does not fit"},
        {"word too long", "level\ncode ABCDE\ngrid\nAB\nend\nword " + std::string(32, 'A') + " 0 0 across\n", "1 to 31"},
        {"six words", "level\ncode ABCDE\ngrid\nAB\nend\n" + repeat("word AB 0 0 across\n", 6), "more than 5"},
        {"unknown keyword", "level\ncode ABCDE\nsize 3 3\n", "unknown keyword"},
        {"bad position", "level\ncode ABCDE\ngrid\nAB\nend\nword AB x 0 across\n", "bad word position"},
    };
    for (const Case& c : cases) {
        std::string source = writeText("bad.txt", c.text);
        ToolRun run = runTool("build " + source + " " + testDirectory() + "bad.lvl");
        EXPECT_EQ(1, run.status) << c.name << ": " << run.output;
        EXPECT_NE(std::string::npos, run.output.find(c.message)) << c.name << ": " << run.output;
        EXPECT_NE(std::string::npos, run.output.find("bad.txt")) << c.name;
    }
}

// Every set here builds without error, so each fault is one that only check finds. Each faulty
// case adds its level to five good ones to make six, which meets the count rule and leaves that
// level as the only fault. "Codes shared" passes the same six codes in two files.
TEST(LevelToolTest, CheckFindsTheFirstFault) {
    struct Case {
        const char* name;
        std::vector<std::string> sets;
        const char* message;
    } cases[] = {
        {"five levels", {levels(5)}, "a game needs 6"},
        {"codes shared by two sets", {levels(6), levels(6)}, "already used"},
        {"small code letters", {levels(6, "abcda")}, "five capital letters"},
        {"word not standing", {levels(5) + "level\ncode QQQQQ\ngrid\n#####\n#SE.#\n#...#\n#####\nend\nword SEL 1 1 across\n"}, "does not stand"},
        {"word formed twice", {levels(5) + "level\ncode QQQQQ\ngrid\n#####\n#SEL#\n#SEL#\n#####\nend\nword SEL 1 1 across\n"}, "more than once"},
        {"crossing broken by mirroring", {levels(5) + "level\ncode QQQQQ\ngrid\n######\n#SEL.#\n#A...#\n#....#\n######\nend\nword SEL 1 1 across\nword SA 1 1 down\n"}, "broken by transform"},
        {"blocks that cannot move", {levels(5) + "level\ncode QQQQQ\ngrid\n#####\n#SEL#\n#####\nend\nword SEL 1 1 across\n"}, "scramble"},
        {"stray letter", {levels(5) + "level\ncode QQQQQ\ngrid\n#######\n#.....#\n#.SEL.#\n#.###Z#\n#.....#\n#######\nend\nword SEL 2 2 across\n"}, "no word uses"},
    };
    for (const Case& c : cases) {
        std::string files;
        for (size_t i = 0; i < c.sets.size(); ++i) {
            std::string source = writeText("set" + std::to_string(i) + ".txt", c.sets[i]);
            std::string built = testDirectory() + "set" + std::to_string(i) + ".lvl";
            ASSERT_EQ(0, runTool("build " + source + " " + built).status) << c.name;
            files += " " + built;
        }
        ToolRun run = runTool("check" + files);
        EXPECT_EQ(1, run.status) << c.name << ": " << run.output;
        EXPECT_NE(std::string::npos, run.output.find(c.message)) << c.name << ": " << run.output;
    }
    // The unaltered six-level set passes check with exit 0, which shows the faults above come from
    // what each case adds and not from levels() itself.
    std::string good = writeText("good.txt", levels(6));
    ASSERT_EQ(0, runTool("build " + good + " " + testDirectory() + "good.lvl").status);
    EXPECT_EQ(0, runTool("check " + testDirectory() + "good.lvl").status);
}

// Asks for 3 starts per level. Each "level N ABCDx" line, with codes from levels(6), must be
// followed somewhere after it by "solved  3/3". An unknown difficulty name exits with 2, the usage
// code also seen below, while bad files exit with 1.
TEST(LevelToolTest, DifficultyTablePrintsSolvedStartsAndMovesPerLevel) {
    std::string source = writeText("table.txt", levels(6));
    std::string built = testDirectory() + "table.lvl";
    ASSERT_EQ(0, runTool("build " + source + " " + built).status);
    for (const char* difficulty : {"normal", "hard"}) {
        ToolRun run = runTool("difficulty " + built + " 3 " + difficulty);
        EXPECT_EQ(0, run.status) << run.output;
        for (int level = 0; level < 6; ++level) {
            std::string line = "level " + std::to_string(level) + " ABCD" + static_cast<char>('A' + level);
            size_t at = run.output.find(line);
            ASSERT_NE(std::string::npos, at) << line << "\n" << run.output;
            EXPECT_NE(std::string::npos, run.output.find("solved  3/3", at)) << run.output;
        }
    }
    EXPECT_EQ(2, runTool("difficulty " + built + " 3 impossible").status);
}

TEST(LevelToolTest, DamagedLevelFilesAndBadCommandsFailCleanly) {
    // Six bytes written as a .lvl file that every reading command must refuse with exit 1 while
    // naming the file.
    std::vector<uint8_t> junk = {9, 0, 0, 0, 'X', 'Y'};
    ASSERT_TRUE(writeWholeFile(testDirectory() + "junk.lvl", junk));
    for (const char* command : {"dump", "check", "play", "difficulty"}) {
        ToolRun run = runTool(std::string(command) + " " + testDirectory() + "junk.lvl");
        EXPECT_EQ(1, run.status) << command;
        EXPECT_NE(std::string::npos, run.output.find("junk.lvl")) << command;
    }
    // A file that does not exist is a file error (1); an unknown command or no command at all is a
    // usage error (2).
    EXPECT_EQ(1, runTool("dump /nonexistent.lvl").status);
    EXPECT_EQ(2, runTool("frobnicate").status);
    EXPECT_EQ(2, runTool("").status);
}

class LevelSolverTest : public GameTest {};

// Board pictures use '|' between rows; each placement gives word, column, row and whether it reads
// across. A slide runs until the block meets something. In "one slide", B slides left from column
// 3 and stops against A at column 1, so AB stands at (1,1) after 1 move. In "corners", B goes up
// to row 1 and then left to column 2, for 2 moves.
TEST_F(LevelSolverTest, TinyBoardsAreSolvedInTheFewestMoves) {
    struct Case {
        const char* name;
        const char* board;
        std::vector<WordPlacement> words;
        int fewest;
    } cases[] = {
        {"one slide closes the gap", "#####|#A.B#|#####", {{"AB", 1, 1, true}}, 1},
        {"corners two slides apart", "######|#A...#|#....#|#...B#|######", {{"AB", 1, 1, true}}, 2},
        {"a word read downwards counts too", "#####|#...#|#B..#|#...#|#..A#|#####", {{"AB", 1, 1, true}}, 2},
        {"a fixed letter on a wall takes part", "######|#C...#|#...a#|#....#|#..T.#|######", {{"CAT", 4, 1, false}}, 3},
        {"two words share nothing", "#######|#A...B#|#.....#|#C...D#|#######", {{"AB", 4, 1, true}, {"CD", 4, 3, true}}, 2},
        {"a block makes room for the other", "######|#BA..#|#....#|######", {{"AB", 1, 1, false}}, 2},
    };
    for (const Case& c : cases) {
        // Every solve in these tests comes after setBoardPicture and computeWordLengths, in that
        // order.
        setBoardPicture(c.board, c.words);
        computeWordLengths();
        SolveResult r;
        // Besides the move count, the result must be marked as fewest, hold exactly one path step
        // per move, and leave the picture the solver started from unchanged.
        ASSERT_TRUE(solveBoard(SolverBudget(), r)) << c.name;
        EXPECT_EQ(c.fewest, r.moves) << c.name;
        EXPECT_TRUE(r.fewest) << c.name;
        EXPECT_EQ(static_cast<size_t>(r.moves), r.path.size()) << c.name;
        EXPECT_EQ(c.board, boardPicture()) << c.name << ": the board is left as it was";
    }
}

// Unsolvable here means solveBoard returns false with moves set to -1. The first board walls A and
// B apart; in the second, no block carries X.
TEST_F(LevelSolverTest, ABoardWithoutASolutionIsReportedUnsolved) {
    // Two letters of the word, but walled apart for ever; and a word with a letter no block carries.
    struct Case {
        const char* board;
        const char* word;
    } cases[] = {{"#####|#A#B#|#####", "AB"}, {"#####|#A..#|#####", "AX"}};
    for (const Case& c : cases) {
        setBoardPicture(c.board, {{c.word, 1, 1, true}});
        computeWordLengths();
        SolveResult r;
        EXPECT_FALSE(solveBoard(SolverBudget(), r)) << c.board;
        EXPECT_EQ(-1, r.moves);
        EXPECT_EQ(c.board, boardPicture());
    }
}

// The editor solves in small slices between frames and uses the Board in between: the slices
// must find what one call finds, prove an impossible board so, and leave the Board alone.
TEST_F(LevelSolverTest, SolvingInSlicesFindsWhatOneCallFinds) {
    struct Case {
        const char* board;
        std::vector<WordPlacement> words;
        bool impossible;
    } cases[] = {
        {"#######|#A...B#|#.....#|#C...D#|#######", {{"AB", 4, 1, true}, {"CD", 4, 3, true}}, false},
        {"######|#C...#|#...a#|#....#|#..T.#|######", {{"CAT", 4, 1, false}}, false},
        {"#####|#A#B#|#####", {{"AB", 1, 1, true}}, true},
    };
    // The reference result comes from one whole call. The same board is then solved by a SolverRun
    // in slices of step(3), and the run is finished when step returns true.
    for (const Case& c : cases) {
        setBoardPicture(c.board, c.words);
        computeWordLengths();
        SolveResult whole;
        solveBoard(SolverBudget(), whole);
        SolverRun run;
        run.begin(SolverBudget());
        int slices = 0;
        do {
            // The Board is replaced with a different picture between slices, so the run passes
            // only if it works from its own copy of the position started in begin.
            setBoardPicture("####|#XY#|####", {{"XY", 1, 1, true}});  // the editor's own board meanwhile
            ++slices;
        } while (!run.step(3));
        EXPECT_TRUE(run.done());
        EXPECT_EQ(whole.moves, run.result().moves) << c.board;
        EXPECT_EQ(whole.fewest, run.result().fewest) << c.board;
        EXPECT_EQ(c.impossible, run.provenUnsolvable()) << c.board;
        if (!c.impossible) {
            // Only solvable boards must need more than one slice; the walled-apart board may be
            // proven impossible within the first slice.
            EXPECT_GT(slices, 1) << c.board;
        }
        EXPECT_EQ("####|#XY#|####", boardPicture()) << c.board;
    }
}

// Every level of both shipped sets from a seeded Normal start (levels 0-4 from a second one;
// some level 5 starts need the full budget of the difficulty table), and the first three levels
// from a seeded Hard start (with decoys), is solved by the guided searches within a small
// budget; the solution replays with the game's own moves (solveBoard accepts nothing else).
TEST_F(LevelSolverTest, EveryShippedLevelIsSolvedFromSeededStarts) {
    // A cap of 300000 positions with improvement turned off. Each start below gives a difficulty,
    // a seed and how many levels from level 0 to try.
    SolverBudget budget;
    budget.positions = 300000;
    budget.improve = false;
    struct Start {
        int difficulty;
        unsigned seed;
        int levels;
    } starts[] = {{1, 1, 6}, {1, 2, 5}, {2, 1, 3}};
    for (const char* set : {"french.lvl", "english.lvl"}) {
        std::string path = std::string(QV_LEVEL_DIR) + "/" + set;
        ASSERT_TRUE(loadLevelFile(path.c_str())) << path;
        for (const Start& start : starts)
            for (int level = 0; level < start.levels; ++level) {
                SolveResult r;
                EXPECT_TRUE(solveLevelStart(level, start.seed, start.difficulty, budget, r))
                    << set << " level " << level << " seed " << start.seed << " difficulty " << start.difficulty;
                // Both counts must be positive: the start was scrambled, and the solution needed
                // at least one move.
                EXPECT_GT(r.moves, 0);
                EXPECT_GT(r.scrambleMoves, 0);
            }
    }
}

}  // namespace
