// The level tool as a program: build, dump and check, and the malformed sources and sets
// it must refuse with a message and a non-zero exit.
#include <sys/wait.h>

#include <cstdio>
#include <fstream>

#include "game/binary_io.h"
#include "game_fixture.h"

namespace {

struct ToolRun {
    int status;
    std::string output;
};

ToolRun runTool(const std::string& arguments) {
    std::string command = std::string(QV_LEVEL_TOOL) + " " + arguments + " 2>&1";
    ToolRun run{-1, ""};
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return run;
    char buffer[4096];
    size_t got;
    while ((got = fread(buffer, 1, sizeof buffer, pipe)) > 0) run.output.append(buffer, got);
    int status = pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return run;
}

std::string writeText(const std::string& name, const std::string& text) {
    std::string path = testDirectory() + name;
    std::ofstream(path) << text;
    return path;
}

const char* SmallLevel =
    "level\ncode ABCDE\ngrid\n#######\n#.....#\n#.SEL.#\n#.###.#\n#.....#\n#######\nend\nword SEL 2 2 across\n";

std::string repeat(const std::string& text, int count) {
    std::string out;
    for (int i = 0; i < count; ++i) out += text;
    return out;
}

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
    std::string good = writeText("good.txt", levels(6));
    ASSERT_EQ(0, runTool("build " + good + " " + testDirectory() + "good.lvl").status);
    EXPECT_EQ(0, runTool("check " + testDirectory() + "good.lvl").status);
}

TEST(LevelToolTest, DamagedLevelFilesAndBadCommandsFailCleanly) {
    std::vector<uint8_t> junk = {9, 0, 0, 0, 'X', 'Y'};
    ASSERT_TRUE(writeWholeFile(testDirectory() + "junk.lvl", junk));
    for (const char* command : {"dump", "check", "play"}) {
        ToolRun run = runTool(std::string(command) + " " + testDirectory() + "junk.lvl");
        EXPECT_EQ(1, run.status) << command;
        EXPECT_NE(std::string::npos, run.output.find("junk.lvl")) << command;
    }
    EXPECT_EQ(1, runTool("dump /nonexistent.lvl").status);
    EXPECT_EQ(2, runTool("frobnicate").status);
    EXPECT_EQ(2, runTool("").status);
}

}  // namespace
