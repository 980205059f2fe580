// quorvane-levels: compiles readable level sources into level files, prints level files as
// text, checks level sets for play, and solves their levels to judge them.
#include <algorithm>
#include <cctype>
#include <ctime>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/base/app_state.h"
#include "app/base/wide_string.h"
#include "game/binary_io.h"
#include "game/board_rules.h"
#include "game/level_generator.h"
#include "game/level_solver.h"
#include "game/play_companion.h"
#include "game/word_source.h"
#include "level_source.h"
#include "stress_level.h"

namespace {

// Prints the synopsis and returns 2, the exit status for bad arguments, kept apart from 1, which
// means a file or level failed.
int usage() {
    std::fprintf(stderr,
                 "usage: quorvane-levels build SOURCE OUT\n"
                 "       quorvane-levels dump FILE\n"
                 "       quorvane-levels check FILE...\n"
                 "       quorvane-levels play FILE [SEEDS] [normal|hard|easy]\n"
                 "       quorvane-levels difficulty FILE [SEEDS] [normal|hard|easy]\n"
                 "       quorvane-levels bench FILE|stress [SEEDS] [normal|hard|easy|all] [par]\n"
                 "       quorvane-levels start FILE LEVEL [SEED] [normal|hard|easy]\n"
                 "       quorvane-levels words WORDS DICTIONARY\n"
                 "       quorvane-levels generate [--levels N] WORDS SEED OUT [SET.txt...]\n");
    return 2;
}

// Reads at most 4 MiB (4u << 20 = 4,194,304 bytes) and keeps the bytes as they are. It prints
// nothing on failure, so each caller names the file itself.
bool readText(const char* path, std::string& text) {
    std::vector<uint8_t> data;
    if (!readWholeFile(path, data, 4u << 20)) return false;
    text.assign(data.begin(), data.end());
    return true;
}

// Unlike readText, it reports its own failures, naming the path; a level file may be up to 16 MiB.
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

// Compiles SOURCE into a level file by parsing the whole text, serializing it and writing it. When
// parsing fails nothing is written, so an existing OUT is left untouched.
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

// Checks the files in turn and stops at the first failure with status 1. The same `codes` vector
// is passed to checkLevelSet for every file, so whatever it records from one set is present when
// the next set is checked. `set` is one static object reused by every pass.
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

// Indexed by difficulty: 0 is Easy, 1 Normal and 2 Hard. Normal (1) is the default of every
// command.
const char* const DifficultyNames[3] = {"Easy", "Normal", "Hard"};

// The difficulty named by `text` ("normal", "hard", "easy" or 0..2); -1 when unknown.
int parseDifficulty(const char* text) {
    // The names are lowered before comparing but `text` is not, so "hard" or "2" gives 2 while
    // "Hard" gives -1.
    std::string t = text;
    for (int d = 0; d < 3; ++d) {
        std::string name = DifficultyNames[d];
        for (char& c : name) c = static_cast<char>(std::tolower(c));
        if (t == name || t == std::to_string(d)) return d;
    }
    return -1;
}

// Solves each level from the seeded starts 1..seeds and prints, per start, the moves of the
// solution found and whether it is proven the shortest.
int play(const char* path, int seeds, int difficulty) {
    static LevelSetRecord set;
    if (!readLevels(path, set)) return 1;
    // The solver works from the global LevelSet by level index, so the set that was read is copied
    // there first.
    LevelSet = set;
    SolverBudget budget;
    std::printf("%s, %s: moves per seeded start ('*' proven shortest, '?' not solved), (backward slides)\n", path,
                DifficultyNames[difficulty]);
    for (uint32_t i = 0; i < set.count; ++i) {
        const LevelRecord& level = set.levels[i];
        std::printf("level %u %.5s %ux%u, %u words:", i, level.code, level.width, level.height, level.wordCount);
        for (int s = 1; s <= seeds; ++s) {
            SolveResult r;
            // A failed solve still prints its number of backward slides after '?'. A successful
            // one prints, for example, " 14*(9)": 14 moves, proven fewest, after 9 slides.
            if (solveLevelStart(static_cast<int>(i), static_cast<unsigned>(s), difficulty, budget, r))
                std::printf(" %d%s(%d)", r.moves, r.fewest ? "*" : "", r.scrambleMoves);
            else
                std::printf(" ?(%d)", r.scrambleMoves);
            // Output is flushed after each start so that progress shows while long solves run.
            std::fflush(stdout);
        }
        std::printf("\n");
    }
    return 0;
}

// The solver's figures for one level: the seeded starts 1..seeds solved and proven the
// fewest (and proven within `aim` seconds of processor time), the median and worst time of a
// solve, and the most positions and memory it kept.
void benchLevel(const LevelSetRecord& set, uint32_t i, int seeds, int difficulty, const SolverBudget& budget, double aim) {
    std::vector<double> times, cpu;
    int solved = 0, proven = 0, provenInTime = 0;
    long positions = 0, bytes = 0;
    for (int s = 1; s <= seeds; ++s) {
        SolveResult r;
        auto begin = std::chrono::steady_clock::now();
        std::clock_t cpuBegin = std::clock();
        // Each solve is timed twice: wall time from steady_clock and processor time from
        // std::clock.
        solved += solveLevelStart(static_cast<int>(i), static_cast<unsigned>(s), difficulty, budget, r);
        times.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count());
        cpu.push_back(static_cast<double>(std::clock() - cpuBegin) / CLOCKS_PER_SEC);
        proven += r.fewest;
        // Only a proven solve whose processor time is strictly below `aim` counts here; a start
        // that is solved but not proven never does.
        provenInTime += r.fewest && cpu.back() < aim;
        positions = std::max(positions, r.positions);
        bytes = std::max(bytes, r.bytes);
    }
    // Each vector is sorted on its own, so index (size - 1) / 2 is its median, the lower of the
    // middle two for an even count: with 4 seeds it is index 1. main keeps seeds at 1 or more, so
    // the vectors are never empty.
    std::sort(times.begin(), times.end());
    std::sort(cpu.begin(), cpu.end());
    // Memory is printed in millions of bytes.
    std::printf("level %u %.5s %s: solved %d/%d  proven %d/%d (%d in under %g s)  time median %.3f s  worst %.3f s  (processor %.3f s, "
                "%.3f s)  positions kept at most %ld  memory at most %.1f MB\n",
                i, set.levels[i].code, DifficultyNames[difficulty], solved, seeds, proven, seeds, provenInTime, aim,
                times[(times.size() - 1) / 2], times.back(), cpu[(cpu.size() - 1) / 2], cpu.back(), positions, bytes / 1e6);
    std::fflush(stdout);
}

// The solver's own figures, per level and difficulty (-1: all three), with the budget of
// `quorvane-levels play` or, with `par`, the game's own par search. PATH "stress" benchmarks
// the stress board instead of a level file.
int bench(const char* path, int seeds, int difficulty, bool par) {
    static LevelSetRecord set;
    // The literal path "stress" replaces the file with the single board from stressLevel(). Only
    // that set gets buildLetterSet here; a set read from a file is used as read.
    bool stress = std::string(path) == "stress";
    if (stress) {
        set = LevelSetRecord();
        set.levels.push_back(stressLevel());
        set.count = 1;
    } else if (!readLevels(path, set)) {
        return 1;
    }
    LevelSet = set;
    if (stress) buildLetterSet(LevelSet);
    // par selects parBudget(); otherwise the default budget is used, the same one that play uses.
    SolverBudget budget = par ? parBudget() : SolverBudget();
    // The stress board is judged against 10 s of processor time, and level files against 1 s.
    double aim = stress ? 10 : 1;
    std::printf("%s, %s, seeds 1..%d, %s budget (%ld + %ld positions)\n", path, difficulty < 0 ? "every difficulty" : DifficultyNames[difficulty],
                seeds, par ? "par" : "play", budget.positions, budget.provePositions);
    // Levels form the outer loop, so the results for one level's difficulties print together;
    // difficulty -1 runs all three.
    for (uint32_t i = 0; i < set.count; ++i)
        for (int d = 0; d < 3; ++d)
            if (difficulty < 0 || d == difficulty) benchLevel(set, i, seeds, d, budget, aim);
    return 0;
}

// The difficulty table: per level, starts solved and the fewest, median and most moves of
// their solutions over the seeded starts 1..seeds.
int difficultyTable(const char* path, int seeds, int difficulty) {
    static LevelSetRecord set;
    if (!readLevels(path, set)) return 1;
    LevelSet = set;
    std::printf("%s, %s, seeds 1..%d\n", path, DifficultyNames[difficulty], seeds);
    int unsolved = 0;
    for (uint32_t i = 0; i < set.count; ++i) {
        LevelFigures f = measureLevel(static_cast<int>(i), seeds, difficulty, SolverBudget());
        // Attempted minus solved is summed over every level; any unsolved start makes the exit
        // status 1, so a script can fail on it.
        unsolved += f.attempted - f.solved;
        std::printf("%s\n", formatFigures(static_cast<int>(i), set.levels[i], f).c_str());
        std::fflush(stdout);
    }
    return unsolved ? 1 : 0;
}

// Prints the start position of one level as the game would prepare it, and the moves of a
// solution found from it.
int start(const char* path, int index, unsigned seed, int difficulty) {
    static LevelSetRecord set;
    if (!readLevels(path, set)) return 1;
    if (index < 0 || static_cast<uint32_t>(index) >= set.count) {
        std::fprintf(stderr, "quorvane-levels: %s: no level %d\n", path, index);
        return 1;
    }
    LevelSet = set;
    SolveResult r;
    solveLevelStart(index, seed, difficulty, SolverBudget(), r);
    LevelRecord shown;
    // AppState.difficulty holds the command's difficulty, and std::rand is seeded with `seed`,
    // only around prepareLevel; the previous difficulty is restored right after the call.
    int savedDifficulty = AppState.difficulty;
    AppState.difficulty = difficulty;
    std::srand(seed);
    prepareLevel(index);
    AppState.difficulty = savedDifficulty;
    copyBoardGridToLevel(shown);
    std::printf("level %d, seed %u, %s: %d backward slides, solved in %d moves%s\n", index, seed, DifficultyNames[difficulty],
                r.scrambleMoves, r.moves, r.fewest ? " (the fewest)" : "");
    for (const std::u16string& row : formatGridRows(shown)) std::printf("%s\n", utf16ToUtf8(row).c_str());
    std::string moves;
    for (const SolverMove& m : r.path)
        moves += " " + std::to_string(m.x) + "," + std::to_string(m.y) + "^>v<"[m.direction];
    if (!moves.empty()) std::printf("moves (column,row and direction):%s\n", moves.c_str());
    return 0;
}

bool readWordSource(const char* path, WordSource& source) {
    std::string text, error;
    if (!readText(path, text)) {
        std::fprintf(stderr, "quorvane-levels: %s: cannot be read\n", path);
        return false;
    }
    if (!parseWordSource(text, source, error)) {
        std::fprintf(stderr, "quorvane-levels: %s: %s\n", path, error.c_str());
        return false;
    }
    return true;
}

// Checks a word source against a dictionary (one word per line), so a misspelled word fails.
int checkWords(const char* path, const char* dictionary) {
    WordSource source;
    if (!readWordSource(path, source)) return 1;
    std::vector<uint8_t> data;
    // The dictionary may be up to 64 MiB and is passed whole, as one text.
    if (!readWholeFile(dictionary, data, 64u << 20)) {
        std::fprintf(stderr, "quorvane-levels: %s: cannot be read\n", dictionary);
        return 1;
    }
    std::string error;
    if (!checkWordsInDictionary(source, std::string(data.begin(), data.end()), error)) {
        std::fprintf(stderr, "quorvane-levels: %s: %s\n", path, error.c_str());
        return 1;
    }
    size_t words = 0;
    for (const WordTheme& t : source.themes) words += t.words.size();
    std::printf("%s: %zu words in %zu themes, all in %s\n", path, words, source.themes.size(), dictionary);
    return 0;
}

// Keeps what follows the last '/', so "data/level/words.txt" gives "words.txt"; a path with no '/'
// is kept whole.
std::string baseName(const std::string& path) {
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The comment lines written before a generated level: its theme and the solver's figures.
std::string levelNote(const GeneratedLevel& g) {
    const LevelJudgement& j = g.judgement;
    char line[400];
    // The buffer has a fixed 400 bytes, so snprintf cuts a longer note to 399 characters. The note
    // starts with "; " so that it reads as a source comment.
    std::snprintf(line, sizeof line,
                  "; theme %s; fewest moves at Normal %d/%d/%d (least/median/most, at least %d asked), Hard solved %d/%d; "
                  "%d letters on walls; score %.2f; %d layouts, %d measured, %d kept\n",
                  g.theme.c_str(), j.normal.minMoves, j.normal.medianMoves, j.normal.maxMoves, g.floor, j.hard.solved,
                  j.hard.attempted, j.restingLetters, j.score, g.layouts, g.measured, g.kept);
    return line;
}

void printProgress(int index, const GeneratedLevel& g) {
    // Skips the note's leading "; ", so the progress line reads "level 3: theme ...".
    std::printf("level %d: %s", index, levelNote(g).c_str() + 2);
    std::fflush(stdout);
}

// Generates a level set from a word source and a seed into OUT, avoiding the codes (and,
// where a theme allows, the words) of the given sets. The command is written at the top of
// OUT, with file names only, so the set can be made again byte for byte. With `levels` below
// six only the first levels are made; they are the same as those of the whole set.
int generate(int argc, char** argv, int levels) {
    // The words file is in argv[2], the seed in argv[3], OUT in argv[4], and the sets to avoid
    // start at argv[5]. main shifts the "--levels N" form by two so that the same indexes apply.
    WordSource source;
    if (!readWordSource(argv[2], source)) return 1;
    char* end;
    // The seed must be a whole, non-empty decimal number, checked through `end`; anything else
    // gives the usage message and status 2.
    unsigned long long seed = std::strtoull(argv[3], &end, 10);
    if (*end || !argv[3][0]) return usage();
    std::vector<std::string> codes;
    std::vector<std::u16string> words;
    // "--levels N" is recorded only when fewer than GameLevels levels are made, so the command
    // recorded for a full set matches the plain form.
    std::string command = "quorvane-levels generate " +
                          (levels < GameLevels ? "--levels " + std::to_string(levels) + " " : std::string()) +
                          baseName(argv[2]) + " " + argv[3] + " " + baseName(argv[4]);
    for (int i = 5; i < argc; ++i) {
        std::string text, error;
        static LevelSetRecord other;
        // The sets to avoid are level sources, parsed as text rather than as level files; their
        // codes and word texts are gathered for the generator.
        if (!readText(argv[i], text) || !parseLevelSource(text, other, error)) {
            std::fprintf(stderr, "quorvane-levels: %s: %s\n", argv[i], error.empty() ? "cannot be read" : error.c_str());
            return 1;
        }
        for (const LevelRecord& level : other.levels) {
            codes.emplace_back(level.code, LevelCodeLength);
            for (uint32_t w = 0; w < level.wordCount; ++w)
                words.emplace_back(reinterpret_cast<const char16_t*>(level.words[w].text), level.words[w].length);
        }
        command += " " + baseName(argv[i]);
    }
    static GeneratedSet generated;
    std::string error;
    GeneratorSettings settings;
    // Any value of QV_GENERATE_VERBOSE, even an empty one, turns verbose output on.
    settings.verbose = std::getenv("QV_GENERATE_VERBOSE") != nullptr;
    settings.levels = levels;
    if (!generateLevelSet(source, seed, codes, words, settings, generated, error, printProgress)) {
        // A generator failure is reported against the words file.
        std::fprintf(stderr, "quorvane-levels: %s: %s\n", argv[2], error.c_str());
        return 1;
    }
    std::vector<std::string> notes;
    for (const GeneratedLevel& g : generated.levels) notes.push_back(levelNote(g));
    // OUT is a level source headed by the command that made it, not a level file, so it can be
    // compiled later with build. The header states the seeded-start range, taken from
    // settings.seeds.
    std::string text = "; Quorvane level set made by the level generator; to change it, generate it again:\n;   " +
                       command + "\n; (run in data/level). Moves are the fewest, proven by the solver, over seeded starts 1.." +
                       std::to_string(settings.seeds) + ".\n" +
                       formatLevelSource(generated.set, notes);
    if (!writeWholeFile(argv[4], std::vector<uint8_t>(text.begin(), text.end()))) {
        std::fprintf(stderr, "quorvane-levels: %s: cannot be written\n", argv[4]);
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return usage();
    std::string command = argv[1];
    if (command == "build" && argc == 4) return build(argv[2], argv[3]);
    if (command == "dump" && argc == 3) return dump(argv[2]);
    if (command == "check" && argc >= 3) return check(argc - 2, argv + 2);
    if (command == "words" && argc == 4) return checkWords(argv[2], argv[3]);
    // The "--levels" form is tried before the plain one, which would otherwise take "--levels" as
    // the words file. This form needs seven arguments, and since atoi gives 0 for a non-number, N
    // must come out between 1 and GameLevels.
    if (command == "generate" && argc >= 7 && std::string(argv[2]) == "--levels") {
        int levels = std::atoi(argv[3]);
        if (levels < 1 || levels > GameLevels) return usage();
        return generate(argc - 2, argv + 2, levels);
    }
    if (command == "generate" && argc >= 5) return generate(argc, argv, GameLevels);
    // SEED defaults to 1 and the difficulty to Normal. LEVEL goes through atoi unchecked here, and
    // start itself rejects an index outside the set.
    if (command == "start" && argc >= 4 && argc <= 6) {
        int difficulty = argc == 6 ? parseDifficulty(argv[5]) : 1;
        int seed = argc >= 5 ? std::atoi(argv[4]) : 1;
        if (difficulty < 0 || seed < 1) return usage();
        return start(argv[2], std::atoi(argv[3]), static_cast<unsigned>(seed), difficulty);
    }
    if (command == "bench" && argc >= 3 && argc <= 6) {
        int seeds = argc >= 4 ? std::atoi(argv[3]) : 20;
        bool all = argc >= 5 && std::string(argv[4]) == "all";
        // "all" maps to difficulty -1; anything else in that place must name a difficulty. A sixth
        // argument is accepted only as "par", and SEEDS, 20 by default, must be from 1 to 10000.
        int difficulty = argc < 5 ? 1 : all ? -1 : parseDifficulty(argv[4]);
        bool par = argc == 6 && std::string(argv[5]) == "par";
        if ((difficulty < 0 && !all) || (argc == 6 && !par) || seeds < 1 || seeds > 10000) return usage();
        return bench(argv[2], seeds, difficulty, par);
    }
    if ((command == "play" || command == "difficulty") && argc >= 3 && argc <= 5) {
        // SEEDS defaults to 5 for play and to 20 for the difficulty table.
        int seeds = argc >= 4 ? std::atoi(argv[3]) : command == "play" ? 5 : 20;
        int difficulty = argc == 5 ? parseDifficulty(argv[4]) : 1;
        if (difficulty < 0 || seeds < 1 || seeds > 10000) return usage();
        return command == "play" ? play(argv[2], seeds, difficulty) : difficultyTable(argv[2], seeds, difficulty);
    }
    // Every other command or argument count ends at the usage message.
    return usage();
}
