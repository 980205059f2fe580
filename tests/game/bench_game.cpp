// Benchmarks of the board rules: preparing every shipped level and a full 30 x 30 board, and
// counting the words standing on a crowded board.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "app/base/app_state.h"
#include "game/board_rules.h"
#include "game/level_editor.h"
#include "game/level_editor_check.h"
#include "game_fixture.h"

namespace {

// Indexed by the benchmarks' first argument: 0 selects the French set and 1 the English one.
const char* const Sets[2] = {"french.lvl", "english.lvl"};

// A 30 x 30 board with five words on wall shelves and some 300 more blocks.
LevelRecord fullBoard() {
    // Rows are joined by '|', so row y starts at character 31 * y of the picture: 30 cells plus
    // the separator before it.
    std::string picture;
    for (int y = 0; y < 30; ++y) {
        std::string row;
        for (int x = 0; x < 30; ++x) {
            // Shelf walls fill rows 3, 9, 15, 21 and 27 at columns 0-6, 10-16 and 20-26, one wall
            // cell wider than the word standing above them.
            bool shelf = y % 6 == 3 && x % 10 < 7;
            // Filler blocks are lettered 'P' to 'W' and never go on rows 2, 8, 14, 20 or 26, so
            // the word cells overwritten below are always floor.
            bool filler = (x * 7 + y * 13) % 9 < 4 && !shelf && y % 6 != 2;
            row.push_back(shelf ? '#' : filler ? static_cast<char>('P' + (x + y) % 8) : '.');
        }
        picture += (y ? "|" : "") + row;
    }
    const char* words[5] = {"GARDEN", "BRIDGE", "CANDLE", "ORANGE", "MARBLE"};
    // Word i covers six cells from column (i % 3) * 10 of row i * 6 + 2. For i = 1 that is row 8,
    // column 10, so the offset is 8 * 31 + 10 = 258.
    for (int i = 0; i < 5; ++i) picture.replace((i * 6 + 2) * 31 + (i % 3) * 10, 6, words[i]);
    std::vector<WordPlacement> specs;
    // The placements repeat the coordinates used in the picture above, all across, so the stored
    // words match the letters standing there.
    for (int i = 0; i < 5; ++i) specs.push_back({words[i], (i % 3) * 10, i * 6 + 2, true});
    return levelFromPicture(picture.c_str(), specs, "BENCH");
}

// Remembers the last set loaded, so benchmarks run in a row on one set read the file only once. A
// failed load ends the process.
void loadSet(int set) {
    static int loaded = -1;
    if (loaded == set) return;
    std::string path = std::string(QV_LEVEL_DIR) + "/" + Sets[set];
    if (!loadLevelFile(path.c_str())) std::abort();
    loaded = set;
}

// Two sets times six levels gives twelve runs. The label names the set and level of each run.
void BM_PrepareShippedLevel(benchmark::State& state) {
    loadSet(static_cast<int>(state.range(0)));
    int level = static_cast<int>(state.range(1));
    AppState.difficulty = 1;
    // The generator is seeded once, before the timed loop, so iterations continue one sequence and
    // every run repeats the same sequence.
    std::srand(1);
    for (auto _ : state) {
        prepareLevel(level);
        benchmark::DoNotOptimize(Board.cells[0][0]);
    }
    state.SetLabel(std::string(Sets[state.range(0)]) + " level " + std::to_string(level));
}
BENCHMARK(BM_PrepareShippedLevel)->ArgsProduct({{0, 1}, {0, 1, 2, 3, 4, 5}});

void BM_PrepareFullBoard(benchmark::State& state) {
    // Six copies, because level index 5 is the one prepared.
    useLevels({fullBoard(), fullBoard(), fullBoard(), fullBoard(), fullBoard(), fullBoard()});
    AppState.difficulty = static_cast<int>(state.range(0));
    std::srand(1);
    for (auto _ : state) {
        prepareLevel(5);
        benchmark::DoNotOptimize(Board.cells[0][0]);
    }
    // Counts the blocks left by the last iteration; they only go into the label.
    int blocks = 0;
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 30; ++x) blocks += Board.cells[y][x] == CellBlock;
    state.SetLabel("30x30, " + std::to_string(blocks) + " blocks, level 5 (11 passes), difficulty " + std::to_string(state.range(0)));
}
BENCHMARK(BM_PrepareFullBoard)->Arg(1)->Arg(2);

void BM_CountFoundWords(benchmark::State& state) {
    useLevels({fullBoard()});
    // Argument 1 scrambles the board with a fixed seed. Argument 0 keeps the stored layout, where
    // every word stands.
    if (state.range(0)) {
        std::srand(1);
        prepareLevel(0);
    } else {
        prepareLevelAsStored(0);  // all five words standing
    }
    int found = 0;
    for (auto _ : state) {
        found = countFoundWords();
        benchmark::DoNotOptimize(found);
    }
    state.SetLabel(std::string(state.range(0) ? "scrambled" : "solved") + " 30x30, words found " + std::to_string(found));
}
BENCHMARK(BM_CountFoundWords)->Arg(0)->Arg(1);

// What the level editor does after an edit: the level checks and the solver's set-up (one
// frame's hitch), and one search slice of the frames that follow.
void BM_EditorCheckStart(benchmark::State& state) {
    loadSet(static_cast<int>(state.range(0)));
    int level = static_cast<int>(state.range(1));
    beginEditing(level);
    for (auto _ : state) {
        // Bumping the revision makes the check see an edited level, so each iteration redoes the
        // checks and the solver set-up instead of resuming.
        Editor.revision += 1;
        stepEditorCheck(0);
    }
    state.SetLabel(std::string(Sets[state.range(0)]) + " level " + std::to_string(level) + ": " + editorCheckLine());
}
// Only the English set, levels 0 and 5.
BENCHMARK(BM_EditorCheckStart)->ArgsProduct({{1}, {0, 5}})->Unit(benchmark::kMillisecond);

void BM_EditorSearchSlice(benchmark::State& state) {
    loadSet(1);
    beginEditing(5);
    Editor.revision += 1;
    stepEditorCheck(0);
    long slices = 0;
    for (auto _ : state) {
        // Once a search has finished, the check is restarted with the timer paused, so only search
        // slices are timed.
        if (EditorCheck.verdict != VerdictSearching) {
            state.PauseTiming();
            Editor.revision += 1;
            stepEditorCheck(0);
            state.ResumeTiming();
        }
        stepEditorCheck(EditorSliceExpansions);
        ++slices;
    }
    state.SetLabel("english level 5, " + std::to_string(EditorSliceExpansions) + " expansions a slice");
}
BENCHMARK(BM_EditorSearchSlice)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
