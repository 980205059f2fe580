// The level solver: finds the player moves that form every word of a level from its start
// position, and the figures that judge a level set's difficulty.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "game/level_file.h"

// One player move: the block on cell (x, y) pushed in `direction` (0 up, 1 right, 2 down, 3 left).
struct SolverMove {
    int x, y, direction;
};

// How hard the solver may work on one start.
struct SolverBudget {
    long positions = 3000000;      // positions the guided searches may keep, all together
    long provePositions = 250000;  // positions the search for the fewest moves may keep (0: none)
    bool improve = true;           // search on for shorter solutions after the first one
    long memory = 400000000;       // bytes one search's positions may take, about (crowded boards)
};

struct SolveResult {
    int moves = -1;                 // moves of the best solution found, -1 when none
    bool fewest = false;            // no solution with fewer moves exists
    long positions = 0;             // positions the search kept
    long bytes = 0;                 // the most memory the kept positions took at once
    int guidedMoves = -1;           // moves of the best solution the guided searches found, -1 none
    int scrambleMoves = 0;          // backward slides of the scramble (its reversal also solves)
    std::vector<SolverMove> path;   // the moves of the best solution
};

// Solves the position on the Board (as prepareLevel leaves it) by a best-first search over
// block positions with the game's own slides (blocks of one letter are interchangeable: one
// position stands for all their orders): weighted searches find a solution, then an A* search
// proves it the shortest or finds a shorter one, both within `budget`. Its lower bound never
// overestimates: every slide moves one block and every cell of the words needs a block of its
// own, so it is the cheapest way to stand all the words at once (one place per word, the
// places agreeing where they overlap and needing no more blocks of a letter than there are),
// each cell costing the fewest straight slides of its nearest block, as if a block could stop
// anywhere. A solution is accepted only after it has been replayed
// with the game's moves and countFoundWords reports every word. The Board ends as it began.
// False (result.moves -1) when no solution was found within the budget.
bool solveBoard(const SolverBudget& budget, SolveResult& result);

// The same solve in slices, for a screen that must keep drawing frames while it searches.
// begin() takes the position on the Board (and leaves the Board as it is); each step() searches
// on for about `expansions` positions and is true once the solve has ended; result() is then
// what solveBoard gives. Between slices the Board may be used for anything else.
class SolverRun {
public:
    SolverRun();
    ~SolverRun();
    void begin(const SolverBudget& budget);
    bool step(long expansions);
    bool done() const;
    const SolveResult& result() const;
    // The fewest moves found so far, -1 while none.
    int bestSoFar() const;
    // True when the search met every reachable position without forming all the words.
    bool provenUnsolvable() const;

private:
    struct State;
    bool startPhase();
    void endPhase();
    void finish();
    std::unique_ptr<State> state_;
};
// A check of the solver's estimates on the position on the Board: over the first `positions`
// positions a breadth-first walk meets, the lower bound and the guess of every position one
// slide away worked out from its parent's (as the search does) against the same worked out
// whole. The number of differences: 0 unless the estimates are faulty.
long childEstimateMismatches(long positions);

// prepareLevel(index) with srand(seed) at `difficulty` (AppState.difficulty, restored after),
// then solveBoard. False when `index` is no level of the LevelSet or no solution was found.
bool solveLevelStart(int index, unsigned seed, int difficulty, const SolverBudget& budget, SolveResult& result);

// Figures of one level over seeds 1..seedCount: how many starts were solved, the fewest,
// median and most moves of their solutions, and how many of those are proven shortest.
struct LevelFigures {
    int attempted = 0, solved = 0, proven = 0;
    int minMoves = 0, medianMoves = 0, maxMoves = 0;
    long maxPositions = 0;
};
LevelFigures measureLevel(int index, int seedCount, int difficulty, const SolverBudget& budget);
// One table line of `figures`, e.g. "level 2 ZENTY 11x10, 3 words:  solved 20/20 ...".
std::string formatFigures(int index, const LevelRecord& level, const LevelFigures& figures);
