// What the game keeps of the player's progress at the natural moments of play: the statistics
// of each level, and the automatic slot that "Continue" resumes. The play state calls these
// through its hooks; AttractMode and a level tried from the editor keep nothing.
#pragma once
#include <cstdint>
#include <string>

// The name the statistics know the loaded level set by: its file name ("english.lvl"); empty
// when the configured set has none.
std::string currentStatsSet();
// A level begins (a new game, the next level, a restart, a saved game loaded): one more attempt,
// the statistics written, and the game kept in the automatic slot.
void progressLevelBegun();
// Play resumes from the automatic slot: the attempt it holds goes on, nothing is counted.
void progressResumed();
// One play frame at `now` milliseconds: the time since the last play frame is played time,
// unless the gap is long enough to mean that play was paused (a menu, a modal screen); hints
// taken since the last frame are counted.
void progressPlayFrame(uint32_t now);
// The level's words all stand: a solve with its moves and par, written at once.
void progressLevelSolved();
// The last level is won: the game is over, and the automatic slot goes.
void progressGameFinished();
// The game is left unfinished (the in-game menu's Quit, the window closed): kept in the
// automatic slot, the statistics written.
void progressGameLeft();
// The statistics written (the way back to the menu, shutdown).
void progressFlush();
