// Saved games: a slot file loaded over a game in progress. An accepted slot must give
// a board the rules can play on; a refused one must leave the game in progress -- board, play
// records, level set and settings -- exactly as it was. The slot headers of the load screen are
// read from every input too.
#include <cstring>

#include "app/base/app_state.h"
#include "app/base/game_texts.h"
#include "app/base/settings.h"
#include "fuzz_support.h"
#include "game/board.h"
#include "game/level_file.h"
#include "game/play_state.h"
#include "game/saved_game.h"

namespace {

// Everything a load may change, as bytes.
std::vector<uint8_t> runningGame() {
    std::vector<uint8_t> out;
    auto add = [&out](const void* p, size_t n) {
        const uint8_t* b = static_cast<const uint8_t*>(p);
        out.insert(out.end(), b, b + n);
    };
    add(&Board, sizeof Board);
    add(SolutionSnapshot, sizeof SolutionSnapshot);
    add(&BoardBackup, sizeof BoardBackup);
    add(&UndoStack, sizeof UndoStack);
    add(&ScrambleLog, sizeof ScrambleLog);
    add(&AppState, sizeof AppState);
    add(&Config.langLevel, sizeof Config.langLevel);
    add(&Config.difficulty, sizeof Config.difficulty);
    std::vector<uint8_t> set;
    serializeLevelFile(LevelSet, set);
    add(set.data(), set.size());
    add(&LevelSet.letterCount, sizeof LevelSet.letterCount);
    add(LevelSet.letters, sizeof LevelSet.letters);
    return out;
}

void checkPlayable() {
    QV_CHECK(Board.width >= 1 && Board.width <= static_cast<uint32_t>(BoardStride), "board width");
    QV_CHECK(Board.height >= 1 && Board.height <= static_cast<uint32_t>(MaxGridSize), "board height");
    QV_CHECK(Board.wordCount <= static_cast<uint32_t>(MaxWords), "word count");
    QV_CHECK(AppState.levelIndex >= 0 && AppState.levelIndex < static_cast<int>(LevelSet.count), "level index");
    QV_CHECK(Config.langLevel >= 0 && Config.langLevel < LevelSets.count, "level set slot");
    for (uint32_t y = 0; y < Board.height; ++y)
        for (uint32_t x = 0; x < Board.width; ++x) {
            uint8_t c = Board.cells[y][x];
            QV_CHECK(c < 20 || c == CellBlock || c == CellFloor, "cell code");
            uint16_t letter = Board.letters[y][x];
            QV_CHECK(letter == 0 || letterIndex(letter) >= 0, "every letter has its resources");
        }
    QV_CHECK(Board.foundCount >= 0 && Board.foundCount <= static_cast<int>(Board.wordCount), "found count");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    std::string dir = fuzz::enterScratch();
    fuzz::makeDirectories("data/level");
    fuzz::makeDirectories("save");
    fuzz::copyGameFile("data/level/french.lvl", "data/level/french.lvl");
    fuzz::copyGameFile("data/level/english.lvl", "data/level/english.lvl");
    GamePath = dir + "/";
    LevelSets = LevelSetSlots{};
    LevelSets.names[0].assign(u"Francais");
    LevelSets.files[0].assign(u"french.lvl");
    LevelSets.names[1].assign(u"English");
    LevelSets.files[1].assign(u"english.lvl");
    LevelSets.count = 2;
    Config.lang = "en";
    Config.langLevel = 1;
    Config.difficulty = AppState.difficulty = 2;
    srand(7);
    if (!loadConfiguredLevelSet() || !startLevel(3)) {
        std::printf("fuzz_saved_game: the real level set does not start\n");
        std::abort();
    }
    // The game in progress, kept in slot 9 to come back to after every accepted slot.
    if (!saveGame(9)) std::abort();
    fuzz::addSeed("english-level4-hard.zev", fuzz::readFile(slotFilePath(9)));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::writeFile(slotFilePath(0), data, size);
    SlotInfo slots[SaveSlots];
    readSlotHeaders(slots);
    QV_CHECK(slots[9].slot == 9, "the real slot reads");
    if (slots[0].slot == 0) {
        QV_CHECK(slots[0].level >= 0 && slots[0].level <= 5, "slot header level");
        QV_CHECK(slots[0].difficulty >= 0 && slots[0].difficulty <= 2, "slot header difficulty");
        slotLabelText(slots[0]);
    }

    std::vector<uint8_t> before = runningGame();
    if (loadGame(0)) {
        QV_CHECK(slots[0].slot == 0, "a slot that loads has a header");
        checkPlayable();
        QV_CHECK(loadGame(9), "the game in progress loads back");
    } else {
        QV_CHECK(runningGame() == before, "a refused slot leaves the game in progress as it was");
    }
    return 0;
}
