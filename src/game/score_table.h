// The high-score table: the fewest moves per level and who made them, kept in score.zev.
#pragma once
#include <cstdint>
#include <string>

const int ScoreLevels = 6;
const int ScoreNameLength = 20;     // characters a name keeps
const int ScoreFileSize = 150;      // six packed records of 21 + 4 bytes

struct ScoreEntry {
    char name[ScoreNameLength + 1];  // NUL-padded; the last byte is always NUL
    uint32_t moves;
};

// The table (null before initScores and after freeScores).
extern ScoreEntry* ScoreTable;
// The name typed at the last name entry since start-up (prefills the next one).
extern char LastPlayerName[ScoreNameLength + 1];

// GamePath + "score.zev".
std::string scoreFilePath();
// Allocates the table, clears LastPlayerName and loads the file; false only when the
// table cannot be allocated.
bool initScores();
// Reads score.zev; a missing file gives the default table; records a short file lacks keep
// the default entry.
void loadScores();
// Every entry becomes "ZEV GAMES" with 10000 moves (the next save writes all six).
void resetScores();
// Writes the table (when it exists) to score.zev, merged with the file as it is now (another
// copy of the game may have written it): the entries this run changed since the last read or
// write (a record set, unless the file holds a better one, or the whole table reset) are
// written, every other entry is kept as the file holds it, and the table takes the result.
// false (nothing else changes) when the file cannot be written.
bool saveScores();
// saveScores as soon as a record or a reset is made (a kill later must not lose it); a failure
// prints one line.
bool storeScores();
// Releases the table.
void freeScores();
// True when `moves` beats the stored record of `level` (strictly lower); the record's moves
// are then replaced at once.
bool tryRecord(int level, int moves);
// Copies the first 20 bytes of `name` into the level's entry and into LastPlayerName.
void setRecordName(int level, const char* name);
