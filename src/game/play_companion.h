// The solver as the player's companion: the level's par, searched while the level-start
// screen shows; hints from the position on the board; the warning when the words can no
// longer be formed from it. Everything searches in slices, so no frame waits for it.
// It writes AppState.levelPar, levelParProven, hintsUsed, deadEnd and hintDirection.
#pragma once
#include "game/level_solver.h"

// Moves a hint costs: as much as an undo, so that help is charged by one rule and a level
// finished on hints never scores better than one found alone.
const int HintCost = 10;

// How hard the par and hint searches may work: few enough positions to search beside the
// live game (the kept positions are counted at some 64 MB at most; on the shipped boards
// the position budget ends first).
SolverBudget parBudget();

// Starts the par search on the Board as it stands (a level's start, or a loaded game's
// position, whose par then counts the `movesSoFar` already made) and clears the companion's
// fields: levelPar -1, levelParProven 0, hintsUsed 0, deadEnd 0, hintDirection -1.
void beginLevelCompanion(int movesSoFar);
// Stops every search (a level tried from the editor, the attract mode); the fields stay.
void endLevelCompanion();
// Searches on for about `milliseconds` (the par first, then the line from the position on the
// board) and takes in what ended: the par, the line, the dead end, a hint that was waiting.
// Does nothing while a block slides.
void stepCompanion(double milliseconds);
// A slide from (fromX, fromY) in `direction` has landed: the known line goes on when it was
// its first move, otherwise a search from the new position starts.
void companionMoveLanded(int fromX, int fromY, int direction);
// The position changed otherwise (an undo): a search from it starts.
void companionPositionChanged();
// H: selects the block of the first move of the best known line from here, points its arrow
// (hintDirection) and charges HintCost moves; while the line is still being searched, the hint
// is given as soon as it is found. H again while the hinted block is selected plays the hinted
// slide (a move like any other). False when none can be given (no level in play, a block
// sliding, the words standing, or a dead end).
bool requestHint();
// True while a hint waits for its search.
bool hintPending();
