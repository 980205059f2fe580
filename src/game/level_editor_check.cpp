// The level editor's running verdict on the level under edit.
#include "game/level_editor_check.h"

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "app/base/app_state.h"
#include "game/board.h"
#include "game/board_items.h"
#include "game/board_rules.h"
#include "game/level_check.h"
#include "game/level_editor.h"
#include "game/level_file.h"
#include "game/play_hooks.h"
#include "game/play_state.h"

EditorCheckState EditorCheck;

namespace {

// The scrambled start the solver works on: the first seed at Normal difficulty, so the
// verdict does not change from one check to the next of the same level.
const unsigned CheckSeed = 1;
const int CheckDifficulty = 1;

std::unique_ptr<SolverRun> Solver;

// The records the checks and the scramble write into, put back when this goes out of scope:
// the editor's Board is what the designer sees.
class EditorRecordsKept {
public:
    EditorRecordsKept() : board_(new BoardRecord(Board)), grid_(new BoardGrid(BoardBackup)), log_(new ScrambleLogRecord(ScrambleLog)),
          undo_(UndoStack), app_(AppState) {
        std::memcpy(solution_, SolutionSnapshot, sizeof solution_);
    }
    ~EditorRecordsKept() {
        Board = *board_;
        BoardBackup = *grid_;
        ScrambleLog = *log_;
        UndoStack = undo_;
        AppState = app_;
        std::memcpy(SolutionSnapshot, solution_, sizeof solution_);
    }

private:
    std::unique_ptr<BoardRecord> board_;
    std::unique_ptr<BoardGrid> grid_;
    std::unique_ptr<ScrambleLogRecord> log_;
    UndoStackRecord undo_;
    AppStateRecord app_;
    uint16_t solution_[MaxGridSize][BoardStride];
};

// The set-wide rule the level tool also applies: a code of five capitals that no other level
// of the set uses.
bool codeIsGood(int index, std::string& problem) {
    const LevelRecord& level = LevelSet.levels[index];
    for (char c : level.code)
        if (c < 'A' || c > 'Z') return (problem = "the level code is not five capital letters"), false;
    for (uint32_t i = 0; i < LevelSet.count; ++i)
        if (static_cast<int>(i) != index && std::memcmp(LevelSet.levels[i].code, level.code, LevelCodeLength) == 0)
            return (problem = "level " + std::to_string(i + 1) + " has the same code"), false;
    return true;
}

// The Board on the scrambled start of level `index` that the solver judges; the difficulty of
// the game is left as it was.
void prepareCheckedStart(int index) {
    int difficulty = AppState.difficulty;
    AppState.difficulty = CheckDifficulty;
    std::srand(CheckSeed);
    prepareLevel(index);
    AppState.difficulty = difficulty;
}

void startCheck() {
    EditorCheck = EditorCheckState();
    EditorCheck.revision = Editor.revision;
    EditorCheck.level = Editor.editLevel;
    Solver.reset();
    int index = Editor.editLevel;
    if (index < 0 || static_cast<uint32_t>(index) >= LevelSet.count) return;
    EditorRecordsKept kept;
    std::string problem;
    if (!codeIsGood(index, problem) || !checkLevel(LevelSet, index, problem)) {
        EditorCheck.verdict = VerdictBroken;
        EditorCheck.problem = problem;
        return;
    }
    prepareCheckedStart(index);
    Solver.reset(new SolverRun);
    Solver->begin(editorSolverBudget());
    EditorCheck.verdict = VerdictSearching;
}

}  // namespace

SolverBudget editorSolverBudget() {
    SolverBudget budget;
    budget.positions = 600000;
    budget.provePositions = 300000;
    return budget;
}

void stepEditorCheck(long expansions) {
    if (EditorCheck.revision != Editor.revision || EditorCheck.level != Editor.editLevel) startCheck();
    if (EditorCheck.verdict != VerdictSearching || !Solver) return;
    bool ended = Solver->step(expansions);
    EditorCheck.moves = Solver->bestSoFar();
    if (!ended) return;
    const SolveResult& result = Solver->result();
    EditorCheck.moves = result.moves;
    EditorCheck.fewest = result.fewest;
    EditorCheck.verdict = result.moves >= 0 ? VerdictSolved : Solver->provenUnsolvable() ? VerdictUnsolvable : VerdictUndecided;
    Solver.reset();
}

bool startEditorTry(int index) {
    if (!startLevel(index)) return false;
    // startLevel laid the level out as stored (the solved layout): the try starts scrambled.
    clearArrows();
    prepareCheckedStart(index);
    UndoStack.count = 0;
    rebuildBoardView();
    countFoundWords();
    AppState.previousFound = Board.foundCount;
    AppState.selected = 0;
    selectBlock(0);
    Hooks.rebuildPlayTexts();
    return true;
}

void runEditorCheckFor(double milliseconds) {
    auto start = std::chrono::steady_clock::now();
    do {
        stepEditorCheck();
    } while (EditorCheck.verdict == VerdictSearching &&
             std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() < milliseconds);
}

void resetEditorCheck() {
    EditorCheck = EditorCheckState();
    Solver.reset();
}

std::string editorCheckLine() {
    switch (EditorCheck.verdict) {
    case VerdictBroken: return "Broken: " + EditorCheck.problem;
    case VerdictSearching:
        if (EditorCheck.moves >= 0) return "Searching... solvable in " + std::to_string(EditorCheck.moves) + " moves so far";
        return "Searching for a solution...";
    case VerdictSolved:
        return "Solvable from a scrambled start: " + std::to_string(EditorCheck.moves) + " moves" +
               (EditorCheck.fewest ? ", the fewest" : " (shorter may exist)");
    case VerdictUnsolvable: return "Unsolvable from a scrambled start";
    case VerdictUndecided: return "No solution found within the search budget";
    default: return "";
    }
}
