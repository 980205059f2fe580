// The player's statistics per level set and level (attempts, solves, best and last moves, par,
// hints, time played), kept in statistics.zev beside score.zev.
//
// statistics.zev, all integers little-endian:
//   0   4   "QVST"
//   4   4   version, 1
//   8   4   S, the number of level sets (at most MaxStatsSets)
//   then S times:
//       4   L, the length of the set's name (1..255)
//       L   the name: the level set's file name ("english.lvl"), bytes 32..126 and UTF-8
//       6 x 36 bytes, levels 1..6: attempts, solves, best moves, moves of the last solve, par
//           of the last solved start (0 unknown), 1 when that par was proven, hints used
//           (seven unsigned 32-bit), then milliseconds played (unsigned 64-bit)
//   4   CRC-32 of every byte before it
// A file that breaks any of this is refused whole.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

const int StatsLevels = 6;
const int MaxStatsSets = 256;
const uint32_t StatsVersion = 1;

struct LevelStats {
    uint32_t attempts = 0;
    uint32_t solves = 0;
    uint32_t bestMoves = 0;   // meaningful once solves > 0
    uint32_t lastMoves = 0;
    uint32_t par = 0;         // par of the start of the last solve; 0 when unknown
    uint32_t parProven = 0;   // 1 when that par is proven, 0 when it is only a bound
    uint32_t hintsUsed = 0;
    uint64_t msPlayed = 0;
};

struct SetStats {
    std::string set;  // the level set's file name
    LevelStats levels[StatsLevels];
};

struct StatsTable {
    std::vector<SetStats> sets;
};

// What the statistics page shows: the file as last read or written, with this run's changes.
extern StatsTable Statistics;
// This run's changes not yet written to the file.
extern StatsTable StatsPending;

// "statistics.zev" in the game directory, beside score.zev (gameFilePath).
std::string statsFilePath();

// The record of `level` of `set`, or null when the table has none.
const LevelStats* findLevelStats(const StatsTable& table, const std::string& set, int level);
// Adds `change` to `into`: counts, hints and time are summed (saturating); when `change` holds a
// solve, the best moves take the lower of the two and the last moves and par are `change`'s.
void mergeStats(StatsTable& into, const StatsTable& change);

// Each records one event of `level` (0..5) of `set` into Statistics and StatsPending; an empty
// set name or a level out of range records nothing.
void recordAttempt(const std::string& set, int level);
void recordSolve(const std::string& set, int level, uint32_t moves, uint32_t par, bool parProven);
void recordHints(const std::string& set, int level, uint32_t hints);
void recordPlayTime(const std::string& set, int level, uint32_t ms);

// The file's bytes for `table`.
std::vector<uint8_t> encodeStats(const StatsTable& table);
// Reads the file's bytes into `table`; false with the fault in `error` (table emptied).
bool decodeStats(const std::vector<uint8_t>& data, StatsTable& table, std::string& error);

// Reads statistics.zev into Statistics and forgets pending changes. A missing file gives an
// empty table; a damaged one prints one line and is treated as missing.
void loadStatistics();
// Statistics afresh from the file (another copy of the game may have written it) with this
// run's pending changes on top; a missing or damaged file leaves Statistics as it is.
void refreshStatistics();
// Writes this run's changes: the file is read again and the changes merged into what it holds
// now, so two copies of the game running at once both keep theirs. Nothing is written when
// nothing changed. A damaged file is reported and replaced by what this run knows. false (one
// line printed, the changes kept for the next try) when the file cannot be written.
bool saveStatistics();
// Empties both tables.
void clearStatistics();
