// The high-score table: the fewest moves per level and who made them, kept in score.zev.
#include "game/score_table.h"

#include <cstring>
#include <new>
#include <vector>

#include "app/base/settings.h"
#include "game/binary_io.h"

ScoreEntry* ScoreTable = nullptr;
char LastPlayerName[ScoreNameLength + 1] = {};

namespace {
const int RecordBytes = ScoreNameLength + 1 + 4;

void copyName(char* out, const char* name) {
    std::memset(out, 0, ScoreNameLength + 1);
    std::memcpy(out, name, strnlen(name, ScoreNameLength));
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
    for (int i = 0; i < ScoreLevels; ++i) {
        copyName(ScoreTable[i].name, "ZEV GAMES");
        ScoreTable[i].moves = 10000;
    }
}

void loadScores() {
    if (!ScoreTable) return;
    resetScores();
    std::vector<uint8_t> data;
    if (!readWholeFile(scoreFilePath(), data, 1 << 16)) return;
    ByteReader in(data.data(), data.size());
    for (int i = 0; i < ScoreLevels && in.remaining() >= static_cast<size_t>(RecordBytes); ++i) {
        char name[ScoreNameLength + 1];
        in.bytes(name, ScoreNameLength + 1);
        name[ScoreNameLength] = 0;
        copyName(ScoreTable[i].name, name);
        in.u32(ScoreTable[i].moves);
    }
}

bool saveScores() {
    if (!ScoreTable) return false;
    std::vector<uint8_t> data;
    ByteWriter out(data);
    for (int i = 0; i < ScoreLevels; ++i) {
        out.bytes(ScoreTable[i].name, ScoreNameLength + 1);
        out.u32(ScoreTable[i].moves);
    }
    return writeWholeFile(scoreFilePath(), data);
}

void freeScores() {
    delete[] ScoreTable;
    ScoreTable = nullptr;
}

bool tryRecord(int level, int moves) {
    if (!ScoreTable || level < 0 || level >= ScoreLevels || moves < 0) return false;
    if (static_cast<uint32_t>(moves) >= ScoreTable[level].moves) return false;
    ScoreTable[level].moves = static_cast<uint32_t>(moves);
    return true;
}

void setRecordName(int level, const char* name) {
    if (!name) return;
    copyName(LastPlayerName, name);
    if (ScoreTable && level >= 0 && level < ScoreLevels) copyName(ScoreTable[level].name, name);
}
