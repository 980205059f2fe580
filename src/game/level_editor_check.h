// The level editor's running verdict on the level under edit: the level tool's checks after
// each change, then the solver on a scrambled start, searched a slice per frame so the editor
// never stalls.
#pragma once
#include <string>

#include "game/level_solver.h"

// How the check of the edited level stands.
enum EditorVerdict {
    VerdictNone,        // no level, or not started
    VerdictBroken,      // a check failed: `problem` says which
    VerdictSearching,   // checks passed, the solver is still searching
    VerdictSolved,      // solved in `moves` (`fewest`: no shorter solution exists)
    VerdictUnsolvable,  // every reachable position was searched without a solution
    VerdictUndecided    // the search budget ran out before a solution was found
};

struct EditorCheckState {
    int revision = -1;  // the Editor revision and level the verdict belongs to
    int level = -1;
    EditorVerdict verdict = VerdictNone;
    std::string problem;
    int moves = -1;
    bool fewest = false;
};
extern EditorCheckState EditorCheck;

// How hard the editor's solver may work, and how much of it one slice does (a position expanded
// costs some tens of microseconds on a crowded board).
SolverBudget editorSolverBudget();
const long EditorSliceExpansions = 10;

// Starts afresh when the edited level or its revision changed since the last start (checks
// run at once, the solver is set up on a scrambled start); then searches one slice. The
// Board, the scramble records and the play state are as they were afterwards.
void stepEditorCheck(long expansions = EditorSliceExpansions);
// Steps the check in slices for about `milliseconds` of this frame (at least one slice).
void runEditorCheckFor(double milliseconds);
// Forgets the verdict (the next step starts again), and frees the search.
void resetEditorCheck();
// Starts level `index` for a try from the editor (AppState.editorTest set): the scrambled start
// the verdict line judges, with block 0 selected and its arrows shown. false when the set has
// no such level.
bool startEditorTry(int index);
// The verdict as one line for the screen, e.g. "Solvable: 12 moves, the fewest".
std::string editorCheckLine();
