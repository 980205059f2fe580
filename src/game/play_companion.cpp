// The solver as the player's companion: par, hints and the dead-end warning, searched in slices.
#include "game/play_companion.h"

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include "app/base/app_state.h"
#include "game/board.h"
#include "game/board_items.h"
#include "game/board_rules.h"
#include "game/level_solver.h"
#include "game/play_hooks.h"
#include "sound/sound_manager.h"

namespace {

// Positions one slice expands: an expansion tries every slide of every block, so a crowded
// board gets fewer per slice (six on a board of twenty blocks, one from 120 blocks on).
long sliceExpansions() { return std::max(1L, 120L / std::max(1L, static_cast<long>(LetterList.size()))); }
// While a hint waits, its search takes this much of each frame instead of the usual share.
const double PendingHintMilliseconds = 12;

struct CompanionState {
    bool active = false;
    std::unique_ptr<SolverRun> par{new SolverRun}, here{new SolverRun};
    bool parRunning = false, hereRunning = false;
    int parOffset = 0;
    std::vector<SolverMove> line;  // the best known moves from the position on the board
    bool lineKnown = false;
    bool moved = false;  // the position changed since the par search began
    bool pending = false;
    int hintX = -1, hintY = -1;
} Companion;

bool wordsStand() { return Board.wordCount > 0 && countFoundWords() == static_cast<int>(Board.wordCount); }

void startHereSearch() {
    Companion.lineKnown = false;
    Companion.hereRunning = false;
    AppState.deadEnd = 0;
    AppState.hintDirection = -1;
    if (!Companion.active) return;
    int32_t kept = Board.foundCount;
    bool solved = wordsStand();
    Board.foundCount = kept;
    if (solved) return;
    Companion.here->begin(parBudget());
    Companion.hereRunning = true;
}

void giveHint() {
    Companion.pending = false;
    if (!Companion.lineKnown || Companion.line.empty() || Board.AnimState != AnimIdle) return;
    const SolverMove& m = Companion.line.front();
    for (size_t i = 0; i < LetterList.size(); ++i) {
        if (LetterList[i].column != m.x || LetterList[i].row != m.y) continue;
        selectBlock(static_cast<int>(i));
        AppState.hintDirection = m.direction;
        Companion.hintX = m.x;
        Companion.hintY = m.y;
        AppState.hintsUsed += 1;
        AppState.moves += HintCost;
        playSample(SampleSelect);
        Hooks.rebuildPlayTexts();
        return;
    }
}

void takeParResult() {
    const SolveResult& r = Companion.par->result();
    Companion.parRunning = false;
    if (r.moves >= 0) {
        AppState.levelPar = Companion.parOffset + r.moves;
        AppState.levelParProven = r.fewest ? 1 : 0;
    }
    // Nothing moved since the search began: its line is the line from here.
    if (!Companion.moved) {
        Companion.line = r.path;
        Companion.lineKnown = r.moves >= 0;
        AppState.deadEnd = Companion.par->provenUnsolvable() ? 1 : 0;
    } else if (!Companion.hereRunning && !Companion.lineKnown) {
        startHereSearch();
    }
}

void takeHereResult() {
    const SolveResult& r = Companion.here->result();
    Companion.hereRunning = false;
    Companion.line = r.path;
    Companion.lineKnown = r.moves >= 0;
    AppState.deadEnd = Companion.here->provenUnsolvable() ? 1 : 0;
}

// One slice of whichever search comes first; false when none runs.
bool stepOnce() {
    if (Companion.pending && Companion.hereRunning) {
        if (Companion.here->step(sliceExpansions())) takeHereResult();
        return true;
    }
    if (Companion.parRunning) {
        if (Companion.par->step(sliceExpansions())) takeParResult();
        return true;
    }
    if (Companion.hereRunning) {
        if (Companion.here->step(sliceExpansions())) takeHereResult();
        return true;
    }
    return false;
}

}  // namespace

SolverBudget parBudget() {
    SolverBudget budget;
    budget.positions = 400000;
    budget.provePositions = 400000;
    budget.memory = 64000000;  // a crowded 30x30 board keeps fewer positions
    return budget;
}

void beginLevelCompanion(int movesSoFar) {
    AppState.levelPar = -1;
    AppState.levelParProven = 0;
    AppState.hintsUsed = 0;
    AppState.deadEnd = 0;
    AppState.hintDirection = -1;
    Companion.active = true;
    Companion.pending = false;
    Companion.lineKnown = false;
    Companion.hereRunning = false;
    Companion.moved = false;
    Companion.parOffset = movesSoFar;
    Companion.par->begin(parBudget());
    Companion.parRunning = true;
}

void endLevelCompanion() {
    Companion.par.reset(new SolverRun);
    Companion.here.reset(new SolverRun);
    Companion.active = Companion.parRunning = Companion.hereRunning = Companion.lineKnown = Companion.pending = false;
    AppState.hintDirection = -1;
}

void stepCompanion(double milliseconds) {
    if (!Companion.active || Board.AnimState != AnimIdle) return;
    if (AppState.hintDirection >= 0 && (Board.selX != Companion.hintX || Board.selY != Companion.hintY))
        AppState.hintDirection = -1;  // the player chose another block
    if (Companion.pending && milliseconds > 0 && milliseconds < PendingHintMilliseconds)
        milliseconds = PendingHintMilliseconds;
    auto start = std::chrono::steady_clock::now();
    while (stepOnce() && std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() < milliseconds) {
    }
    // The par search comes first; a hint asked for meanwhile needs the search from here.
    if (Companion.pending && !Companion.lineKnown && !Companion.hereRunning && !Companion.parRunning) startHereSearch();
    if (Companion.pending && Companion.lineKnown) giveHint();
    if (Companion.pending && AppState.deadEnd) Companion.pending = false;
}

void companionMoveLanded(int fromX, int fromY, int direction) {
    if (!Companion.active) return;
    Companion.moved = true;
    AppState.hintDirection = -1;
    if (Companion.lineKnown && !Companion.line.empty()) {
        const SolverMove& m = Companion.line.front();
        if (m.x == fromX && m.y == fromY && m.direction == direction) {
            Companion.line.erase(Companion.line.begin());
            return;
        }
    }
    startHereSearch();
}

void companionPositionChanged() {
    if (!Companion.active) return;
    Companion.moved = true;
    startHereSearch();
}

bool requestHint() {
    if (!Companion.active || Board.AnimState != AnimIdle || AppState.deadEnd) return false;
    int32_t kept = Board.foundCount;
    bool solved = wordsStand();
    Board.foundCount = kept;
    if (solved) return false;
    // H again on the hinted block plays the hinted slide, as its arrow would.
    if (AppState.hintDirection >= 0 && Board.selX == Companion.hintX && Board.selY == Companion.hintY)
        return moveSelected(AppState.hintDirection);
    Companion.pending = true;
    if (!Companion.lineKnown && !Companion.hereRunning && !Companion.parRunning) startHereSearch();
    if (Companion.lineKnown) giveHint();
    return true;
}

bool hintPending() { return Companion.pending; }
