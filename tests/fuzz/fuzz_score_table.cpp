// The high-score table: score.zev read at start-up. Whatever the file holds, every
// name must come out terminated within its 20 characters, a file too large to be a score file is
// refused for the default table, and saving and reading back gives the same table.
#include <cstring>

#include "app/base/settings.h"
#include "fuzz_support.h"
#include "game/score_table.h"

namespace {

// Every byte of every name buffer and count (not the padding between them, which holds no data).
std::vector<uint8_t> tableBytes() {
    std::vector<uint8_t> out;
    for (int i = 0; i < ScoreLevels; ++i) {
        const uint8_t* name = reinterpret_cast<const uint8_t*>(ScoreTable[i].name);
        const uint8_t* moves = reinterpret_cast<const uint8_t*>(&ScoreTable[i].moves);
        out.insert(out.end(), name, name + sizeof ScoreTable[i].name);
        out.insert(out.end(), moves, moves + sizeof ScoreTable[i].moves);
    }
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    GamePath = fuzz::enterScratch() + "/";
    if (!initScores()) std::abort();
    tryRecord(0, 42);
    setRecordName(0, "Alice");
    tryRecord(3, 7);
    setRecordName(3, "A name of twenty ch.");
    if (!saveScores()) std::abort();
    fuzz::addSeed("score.zev", fuzz::readFile(scoreFilePath()));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::writeFile(scoreFilePath(), data, size);
    loadScores();
    for (int i = 0; i < ScoreLevels; ++i) {
        QV_CHECK(memchr(ScoreTable[i].name, 0, ScoreNameLength + 1) != nullptr, "name terminated");
        if (size > (1u << 16)) {
            QV_CHECK(std::strcmp(ScoreTable[i].name, "ZEV GAMES") == 0 && ScoreTable[i].moves == 10000,
                     "an oversized file gives the default table");
        }
    }
    // Names are compared as the game shows them: up to the terminator.
    std::vector<std::pair<std::string, uint32_t>> shown;
    for (int i = 0; i < ScoreLevels; ++i) shown.emplace_back(ScoreTable[i].name, ScoreTable[i].moves);
    std::vector<uint8_t> table = tableBytes();
    QV_CHECK(saveScores(), "the table can be saved");
    loadScores();
    for (int i = 0; i < ScoreLevels; ++i)
        QV_CHECK(shown[i].first == ScoreTable[i].name && shown[i].second == ScoreTable[i].moves,
                 "save and reload give the same table");
    QV_CHECK(tableBytes() == table, "save and reload give the same bytes");
    return 0;
}
