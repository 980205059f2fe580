// The high-score table: the fewest moves per level and who made them, kept in score.zev.
#include "game/score_table.h"

#include <cstdio>
#include <cstring>
#include <new>
#include <vector>

#include "app/base/settings.h"
#include "game/binary_io.h"

ScoreEntry* ScoreTable = nullptr;
char LastPlayerName[ScoreNameLength + 1] = {};

namespace {
const int RecordBytes = ScoreNameLength + 1 + 4;

// What this run did to each entry since the table was last read or written: another copy of
// the game may write the file meanwhile, and only these entries are ours to write back.
enum ScoreMark { MarkUntouched, MarkRecordSet, MarkReset };
ScoreMark Marks[ScoreLevels] = {};

void copyName(char* out, const char* name) {
    std::memset(out, 0, ScoreNameLength + 1);
    std::memcpy(out, name, strnlen(name, ScoreNameLength));
}

void fillDefaults(ScoreEntry* table) {
    for (int i = 0; i < ScoreLevels; ++i) {
        copyName(table[i].name, "ZEV GAMES");
        table[i].moves = 10000;
    }
}

// The table as the score file holds it now: defaults for a missing file and for the records a
// short file lacks.
void readScoreFile(ScoreEntry* table) {
    fillDefaults(table);
    std::vector<uint8_t> data;
    if (!readWholeFile(scoreFilePath(), data, 1 << 16)) return;
    ByteReader in(data.data(), data.size());
    for (int i = 0; i < ScoreLevels && in.remaining() >= static_cast<size_t>(RecordBytes); ++i) {
        char name[ScoreNameLength + 1];
        in.bytes(name, ScoreNameLength + 1);
        name[ScoreNameLength] = 0;
        copyName(table[i].name, name);
        in.u32(table[i].moves);
    }
}

// The entry to write for `level`: ours where this run set a record (unless the file now holds a
// better one, made by another copy) or reset the table, the file's everywhere else.
const ScoreEntry& mergedEntry(int level, const ScoreEntry* onDisk) {
    const ScoreEntry& ours = ScoreTable[level];
    switch (Marks[level]) {
    case MarkReset: return ours;
    case MarkRecordSet: return onDisk[level].moves < ours.moves ? onDisk[level] : ours;
    default: return onDisk[level];
    }
}
}  // namespace

std::string scoreFilePath() { return GamePath + "score.zev"; }

bool initScores() {
    if (!ScoreTable) ScoreTable = new (std::nothrow) ScoreEntry[ScoreLevels];
    if (!ScoreTable) return false;
    std::memset(LastPlayerName, 0, sizeof LastPlayerName);
    loadScores();
    return true;
}

void resetScores() {
    if (!ScoreTable) return;
    fillDefaults(ScoreTable);
    for (ScoreMark& mark : Marks) mark = MarkReset;
}

void loadScores() {
    if (!ScoreTable) return;
    readScoreFile(ScoreTable);
    for (ScoreMark& mark : Marks) mark = MarkUntouched;
}

bool saveScores() {
    if (!ScoreTable) return false;
    ScoreEntry onDisk[ScoreLevels], merged[ScoreLevels];
    readScoreFile(onDisk);
    for (int i = 0; i < ScoreLevels; ++i) merged[i] = mergedEntry(i, onDisk);
    std::vector<uint8_t> data;
    ByteWriter out(data);
    for (const ScoreEntry& entry : merged) {
        out.bytes(entry.name, ScoreNameLength + 1);
        out.u32(entry.moves);
    }
    if (!writeWholeFile(scoreFilePath(), data)) return false;
    // The table now shows what the file holds, the other copy's records included.
    std::memcpy(ScoreTable, merged, sizeof merged);
    for (ScoreMark& mark : Marks) mark = MarkUntouched;
    return true;
}

void freeScores() {
    delete[] ScoreTable;
    ScoreTable = nullptr;
}

bool tryRecord(int level, int moves) {
    if (!ScoreTable || level < 0 || level >= ScoreLevels || moves < 0) return false;
    if (static_cast<uint32_t>(moves) >= ScoreTable[level].moves) return false;
    ScoreTable[level].moves = static_cast<uint32_t>(moves);
    Marks[level] = MarkRecordSet;
    return true;
}

void setRecordName(int level, const char* name) {
    if (!name) return;
    copyName(LastPlayerName, name);
    if (ScoreTable && level >= 0 && level < ScoreLevels) {
        copyName(ScoreTable[level].name, name);
        if (Marks[level] == MarkUntouched) Marks[level] = MarkRecordSet;
    }
}

bool storeScores() {
    if (saveScores()) return true;
    std::fprintf(stderr, "Couldn't save the high scores to %s\n", scoreFilePath().c_str());
    return false;
}
