// quorvane-levels: compiles readable level sources into level files, prints level files as
// text, checks level sets for play, and solves their levels to judge them.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "game/binary_io.h"
#include "app/wide_string.h"
#include "game/board_rules.h"
#include "level_source.h"

namespace {

int usage() {
    std::fprintf(stderr,
                 "usage: quorvane-levels build SOURCE OUT\n"
                 "       quorvane-levels dump FILE\n"
                 "       quorvane-levels check FILE...\n"
                 "       quorvane-levels play FILE [SEEDS]\n"
                 "       quorvane-levels start FILE LEVEL [SEED]\n");
    return 2;
}

bool readText(const char* path, std::string& text) {
    std::vector<uint8_t> data;
    if (!readWholeFile(path, data, 4u << 20)) return false;
    text.assign(data.begin(), data.end());
    return true;
}

bool readLevels(const char* path, LevelSetRecord& set) {
    std::vector<uint8_t> data;
    if (!readWholeFile(path, data, 16u << 20)) {
        std::fprintf(stderr, "quorvane-levels: %s: cannot be read\n", path);
        return false;
    }
    std::string error;
    if (!parseLevelFile(data.data(), data.size(), set, error)) {
        std::fprintf(stderr, "quorvane-levels: %s: %s\n", path, error.c_str());
        return false;
    }
    return true;
}

int build(const char* source, const char* out) {
    std::string text, error;
    if (!readText(source, text)) {
        std::fprintf(stderr, "quorvane-levels: %s: cannot be read\n", source);
        return 1;
    }
    static LevelSetRecord set;
    if (!parseLevelSource(text, set, error)) {
        std::fprintf(stderr, "quorvane-levels: %s: %s\n", source, error.c_str());
        return 1;
    }
    std::vector<uint8_t> data;
    serializeLevelFile(set, data);
    if (!writeWholeFile(out, data)) {
        std::fprintf(stderr, "quorvane-levels: %s: cannot be written\n", out);
        return 1;
    }
    return 0;
}

int dump(const char* path) {
    static LevelSetRecord set;
    if (!readLevels(path, set)) return 1;
    std::fputs(formatLevelSource(set).c_str(), stdout);
    return 0;
}

int check(int count, char** paths) {
    std::vector<std::string> codes;
    for (int i = 0; i < count; ++i) {
        static LevelSetRecord set;
        std::string error;
        if (!readLevels(paths[i], set)) return 1;
        if (!checkLevelSet(set, codes, error)) {
            std::fprintf(stderr, "quorvane-levels: %s: %s\n", paths[i], error.c_str());
            return 1;
        }
        std::printf("%s: %u levels, fine\n", paths[i], set.count);
    }
    return 0;
}

// Solves each level from several seeded starts (Normal difficulty) and prints the moves found.
int play(const char* path, int seeds) {
    static LevelSetRecord set;
    if (!readLevels(path, set)) return 1;
    LevelSet = set;
    for (uint32_t i = 0; i < set.count; ++i) {
        const LevelRecord& level = set.levels[i];
        std::printf("level %u %.5s %ux%u, %u words:", i, level.code, level.width, level.height, level.wordCount);
        for (int s = 1; s <= seeds; ++s) {
            int scramble = 0;
            int moves = solveLevel(static_cast<int>(i), static_cast<unsigned>(s), 1, 1, 200000, scramble);
            const char* mark = "";
            if (moves < 0) {
                moves = solveLevel(static_cast<int>(i), static_cast<unsigned>(s), 1, 8, 400000, scramble);
                mark = "~";
            }
            if (moves < 0) std::printf(" ?(%d)", scramble);
            else std::printf(" %s%d(%d)", mark, moves, scramble);
            std::fflush(stdout);
        }
        std::printf("   [moves to solve, ~ not the fewest (scramble slides)]\n");
    }
    return 0;
}

// Prints the start position of one level as the game would prepare it (Normal difficulty).
int start(const char* path, int index, unsigned seed) {
    static LevelSetRecord set;
    if (!readLevels(path, set)) return 1;
    if (index < 0 || static_cast<uint32_t>(index) >= set.count) {
        std::fprintf(stderr, "quorvane-levels: %s: no level %d\n", path, index);
        return 1;
    }
    LevelSet = set;
    int scramble = 0;
    int moves = solveLevel(index, seed, 1, 8, 400000, scramble);
    LevelRecord shown;
    std::srand(seed);
    prepareLevel(index);
    copyBoardGridToLevel(shown);
    std::printf("level %d, seed %u: %d backward slides, solved in %d moves\n", index, seed, scramble, moves);
    for (const std::u16string& row : formatGridRows(shown)) std::printf("%s\n", utf16ToUtf8(row).c_str());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return usage();
    std::string command = argv[1];
    if (command == "build" && argc == 4) return build(argv[2], argv[3]);
    if (command == "dump" && argc == 3) return dump(argv[2]);
    if (command == "check" && argc >= 3) return check(argc - 2, argv + 2);
    if (command == "start" && (argc == 4 || argc == 5))
        return start(argv[2], std::atoi(argv[3]), argc == 5 ? static_cast<unsigned>(std::atoi(argv[4])) : 1);
    if (command == "play" && (argc == 3 || argc == 4)) return play(argv[2], argc == 4 ? std::atoi(argv[3]) : 5);
    return usage();
}
