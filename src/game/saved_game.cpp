// Saved games: ten numbered slot files holding the level being played and the live board.
#include "game/saved_game.h"

#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <vector>

#include "app/base/game_paths.h"
#include "app/base/game_texts.h"
#include "app/base/settings.h"
#include "game/binary_io.h"
#include "game/board_items.h"
#include "game/board_rules.h"
#include "game/play_companion.h"
#include "game/play_hooks.h"
#include "game/play_state.h"

namespace {

const size_t HeaderBytes = 28;
const size_t WordBytes = 80;
const size_t MaxSaveBytes = HeaderBytes + WordBytes * MaxWords + 5 * MaxGridSize * BoardStride;

// A saved game as read from its file, before it replaces the running one.
struct SavedGame {
    uint32_t level, difficulty, langLevel, moves, height, width, wordCount;
    WordRecord words[MaxWords];
    uint16_t solution[MaxGridSize][BoardStride];
    uint8_t cells[MaxGridSize][BoardStride];
    uint16_t letters[MaxGridSize][BoardStride];
};

bool isArrowCell(uint8_t code) { return code >= CellArrow && code < CellArrow + 4; }
bool validSavedCell(uint8_t code) { return code < 16 || isArrowCell(code) || code == CellBlock || code == CellFloor; }

bool parseHeader(ByteReader& in, SavedGame& game, size_t size, std::string& error) {
    uint32_t* fields[7] = {&game.level, &game.difficulty, &game.langLevel, &game.moves, &game.height, &game.width, &game.wordCount};
    for (uint32_t* field : fields)
        if (!in.u32(*field)) {
            error = "file is shorter than its header";
            return false;
        }
    char text[120];
    text[0] = 0;
    if (game.height == 0 || game.height > static_cast<uint32_t>(MaxGridSize) || game.width == 0 ||
        game.width > static_cast<uint32_t>(BoardStride))
        std::snprintf(text, sizeof text, "board of %ux%u is outside 1x1..31x30", game.width, game.height);
    else if (game.wordCount > static_cast<uint32_t>(MaxWords))
        std::snprintf(text, sizeof text, "%u words, more than 5", game.wordCount);
    else if (game.level > 5 || game.difficulty > 2 || game.langLevel >= static_cast<uint32_t>(MaxLevelSets))
        std::snprintf(text, sizeof text, "level %u, difficulty %u or level set %u out of range", game.level,
                      game.difficulty, game.langLevel);
    else if (game.moves > static_cast<uint32_t>(INT_MAX))
        std::snprintf(text, sizeof text, "move count %u out of range", game.moves);
    else if (size != HeaderBytes + WordBytes * game.wordCount + 5 * game.height * game.width)
        std::snprintf(text, sizeof text, "%zu bytes where its sizes make %zu", size,
                      HeaderBytes + WordBytes * game.wordCount + 5 * game.height * game.width);
    error = text;
    return error.empty();
}

bool parseSavedGame(const std::vector<uint8_t>& data, SavedGame& game, std::string& error) {
    std::memset(&game, 0, sizeof game);
    ByteReader in(data.data(), data.size());
    if (!parseHeader(in, game, data.size(), error)) return false;
    for (uint32_t i = 0; i < game.wordCount; ++i) {
        WordRecord& w = game.words[i];
        uint16_t padding;
        for (int k = 0; k < MaxWordLength; ++k) in.u16(w.text[k]);
        in.u16(padding);
        in.u32(w.x);
        in.u32(w.y);
        in.u32(w.length);
        in.u32(w.direction);
        if (w.length > static_cast<uint32_t>(MaxWordLength) || w.direction > 1) {
            error = "word " + std::to_string(i + 1) + " has a bad length or direction";
            return false;
        }
    }
    for (uint32_t y = 0; y < game.height; ++y)
        for (uint32_t x = 0; x < game.width; ++x) in.u16(game.solution[y][x]);
    for (uint32_t y = 0; y < game.height; ++y)
        for (uint32_t x = 0; x < game.width; ++x) {
            uint32_t code;
            in.u8(code);
            if (!validSavedCell(static_cast<uint8_t>(code))) {
                error = "cell (" + std::to_string(x) + ", " + std::to_string(y) + ") has an unknown code";
                return false;
            }
            game.cells[y][x] = isArrowCell(static_cast<uint8_t>(code)) ? CellFloor : static_cast<uint8_t>(code);
        }
    for (uint32_t y = 0; y < game.height; ++y)
        for (uint32_t x = 0; x < game.width; ++x) in.u16(game.letters[y][x]);
    return true;
}

bool readSavedGame(const std::string& path, SavedGame& game, std::string& error) {
    std::vector<uint8_t> data;
    if (!readWholeFile(path, data, MaxSaveBytes + 1)) {
        error = "cannot be read";
        return false;
    }
    return parseSavedGame(data, game, error);
}

// Makes the saved level set the loaded one; on failure the running set is put back as it was.
bool useLevelSet(uint32_t langLevel, uint32_t level) {
    if (static_cast<int>(langLevel) == Config.langLevel && LevelSet.count > 0) return level < LevelSet.count;
    if (static_cast<int>(langLevel) >= LevelSets.count) return false;
    int previous = Config.langLevel;
    LevelSetRecord running = LevelSet;
    Config.langLevel = static_cast<int>(langLevel);
    if (loadConfiguredLevelSet() && level < LevelSet.count) return true;
    Config.langLevel = previous;
    LevelSet = running;
    return false;
}

// A slot must only hold what the level set can show: letters of its LetterSet (the renderer
// has no mesh for any other) and words whose text is as long as their stored length (a
// shorter one would be counted as found on empty cells).
bool fitsLevelSet(const SavedGame& game, std::string& error) {
    for (uint32_t y = 0; y < game.height; ++y)
        for (uint32_t x = 0; x < game.width; ++x)
            for (uint16_t letter : {game.letters[y][x], game.solution[y][x]})
                if (letter != 0 && letterIndex(letter) < 0) {
                    char text[64];
                    std::snprintf(text, sizeof text, "letter U+%04X is not in the level set", letter);
                    error = text;
                    return false;
                }
    for (uint32_t i = 0; i < game.wordCount; ++i)
        for (uint32_t k = 0; k < game.words[i].length; ++k)
            if (game.words[i].text[k] == 0) {
                error = "word " + std::to_string(i + 1) + " is shorter than its length";
                return false;
            }
    return true;
}

void applySavedGame(const SavedGame& game) {
    AppState.levelIndex = static_cast<int>(game.level);
    AppState.difficulty = Config.difficulty = static_cast<int>(game.difficulty);
    AppState.moves = static_cast<int>(game.moves);
    // A save holds no undo count or time: a loaded level counts them from here.
    AppState.undos = 0;
    AppState.playSeconds = 0;
    Board.width = game.width;
    Board.height = game.height;
    Board.wordCount = game.wordCount;
    std::memcpy(Board.words, game.words, sizeof Board.words);
    std::memcpy(SolutionSnapshot, game.solution, sizeof SolutionSnapshot);
    std::memcpy(Board.cells, game.cells, sizeof Board.cells);
    std::memcpy(Board.letters, game.letters, sizeof Board.letters);
}

// Rebuilds everything that derives from the board after a load.
void resumeLoadedGame() {
    ScrambleLog.moveCount = 0;
    ScrambleLog.ReplayIndex = 0;
    UndoStack.count = 0;
    Board.AnimState = AnimIdle;
    Board.SlideTimer = 0;
    Hooks.selectThemeForLevel(AppState.levelIndex);
    FreeCamera = FreeCameraDefault;
    AppState.pan[0] = AppState.pan[1] = AppState.pan[2] = 0;
    // In play before the view is built: the camera frames the board for the play screen.
    AppState.gameRunning = 1;
    AppState.menuVisible = 0;
    AppState.attractMode = 0;
    AppState.editorTest = 0;
    rebuildBoardView();
    countFoundWords();
    // A game kept while its last slide was in flight holds the block where it lands: when that
    // slide formed the last word, the level is won on the first frame of play instead of
    // standing solved with nothing left to do.
    bool solved = Board.foundCount == static_cast<int32_t>(Board.wordCount);
    AppState.previousFound = solved ? 0 : Board.foundCount;
    AppState.selected = 0;
    selectBlock(0);
    AppState.showWordList = 1;
    Hooks.showLoadedOptions(AppState.difficulty, Config.langLevel);
    // The start is not saved: the par counts the moves made and the fewest from here.
    beginLevelCompanion(AppState.moves);
    Hooks.rebuildPlayTexts();
}

// Writes the running game to `path` in the slot format; one line printed when it cannot.
bool writeGameFile(const std::string& path, std::string* reason) {
    std::vector<uint8_t> data;
    ByteWriter out(data);
    uint32_t h = Board.height, w = Board.width, n = Board.wordCount;
    uint32_t header[7] = {static_cast<uint32_t>(AppState.levelIndex), static_cast<uint32_t>(AppState.difficulty),
                          static_cast<uint32_t>(Config.langLevel), static_cast<uint32_t>(AppState.moves), h, w, n};
    for (uint32_t v : header) out.u32(v);
    for (uint32_t i = 0; i < n; ++i) {
        const WordRecord& word = Board.words[i];
        for (int k = 0; k < MaxWordLength; ++k) out.u16(word.text[k]);
        out.u16(0);
        out.u32(word.x);
        out.u32(word.y);
        out.u32(word.length);
        out.u32(word.direction);
    }
    for (uint32_t y = 0; y < h; ++y)
        for (uint32_t x = 0; x < w; ++x) out.u16(SolutionSnapshot[y][x]);
    // A block in flight is stored where it lands; arrows are not part of the board.
    bool sliding = Board.AnimState != AnimIdle;
    auto inFlight = [&](uint32_t x, uint32_t y) {
        return sliding && static_cast<int>(x) == Board.destX && static_cast<int>(y) == Board.destY;
    };
    for (uint32_t y = 0; y < h; ++y)
        for (uint32_t x = 0; x < w; ++x)
            out.u8(inFlight(x, y) ? CellBlock : isArrowCell(Board.cells[y][x]) ? CellFloor : Board.cells[y][x]);
    for (uint32_t y = 0; y < h; ++y)
        for (uint32_t x = 0; x < w; ++x) out.u16(inFlight(x, y) ? Board.movingLetter : Board.letters[y][x]);
    errno = 0;
    if (!writeWholeFile(path, data)) {
        std::string why = errno ? std::strerror(errno) : "cannot be written";
        std::fprintf(stderr, "saveGame: %s: %s\n", path.c_str(), why.c_str());
        if (reason) *reason = why;
        return false;
    }
    return true;
}

// Replaces the running game by the one in the file at `path` (see loadGame).
bool loadGameFile(const std::string& path) {
    SavedGame game;
    std::string error;
    if (!readSavedGame(path, game, error)) {
        std::fprintf(stderr, "loadGame: %s: %s\n", path.c_str(), error.c_str());
        return false;
    }
    int previousSet = Config.langLevel;
    LevelSetRecord running = LevelSet;
    if (!useLevelSet(game.langLevel, game.level)) {
        std::fprintf(stderr, "loadGame: %s: level set %u has no level %u\n", path.c_str(), game.langLevel, game.level + 1);
        return false;
    }
    if (!fitsLevelSet(game, error)) {
        std::fprintf(stderr, "loadGame: %s: %s\n", path.c_str(), error.c_str());
        Config.langLevel = previousSet;
        LevelSet = running;
        return false;
    }
    applySavedGame(game);
    resumeLoadedGame();
    return true;
}

}  // namespace

std::string slotFilePath(int slot) {
    char name[32];
    std::snprintf(name, sizeof name, "save/save%02d.zev", slot);
    return GamePath + name;
}

bool saveGame(int slot, std::string* reason) { return writeGameFile(slotFilePath(slot), reason); }

bool loadGame(int slot) {
    if (slot < 0 || slot >= SaveSlots) {
        std::fprintf(stderr, "loadGame: %s: no such slot\n", slotFilePath(slot).c_str());
        return false;
    }
    return loadGameFile(slotFilePath(slot));
}

std::string autoSlotPath() { return gameFilePath("save/continue.zev"); }

bool saveAutoSlot() { return writeGameFile(autoSlotPath(), nullptr); }

bool loadAutoSlot() { return loadGameFile(autoSlotPath()); }

bool autoSlotReady() {
    SavedGame game;
    std::string error;
    return readSavedGame(autoSlotPath(), game, error);
}

void removeAutoSlot() { std::remove(autoSlotPath().c_str()); }

void readSlotHeaders(SlotInfo slots[SaveSlots]) {
    SavedGame game;
    for (int i = 0; i < SaveSlots; ++i) {
        std::string error;
        slots[i] = SlotInfo();
        if (!readSavedGame(slotFilePath(i), game, error)) {
            // A file that is there but cannot be read as a game is not an empty slot.
            if (access(slotFilePath(i).c_str(), F_OK) == 0) slots[i].problem = SlotDamagedFile;
            continue;
        }
        if (static_cast<int>(game.langLevel) >= LevelSets.count) {
            slots[i].problem = SlotOfUnknownSet;
            continue;
        }
        slots[i].slot = i;
        slots[i].level = static_cast<int>(game.level);
        slots[i].difficulty = static_cast<int>(game.difficulty);
        slots[i].langLevel = static_cast<int>(game.langLevel);
    }
}

WideString slotLabelText(const SlotInfo& info) {
    if (info.problem == SlotDamagedFile) return gameText(TextSlotDamaged);
    if (info.problem == SlotOfUnknownSet) return gameText(TextSlotUnknownSet);
    if (info.slot < 0) return gameText(TextEmpty);
    std::u16string set;
    if (info.langLevel == 0) set = gameText(TextFrancais).str();
    else if (info.langLevel == 1) set = gameText(TextAnglais).str();
    else if (info.langLevel > 0 && info.langLevel < LevelSets.count) set = LevelSets.names[info.langLevel].str();
    static const TextId difficulties[3] = {TextEasy, TextNormal, TextHard};
    int d = info.difficulty >= 0 && info.difficulty <= 2 ? info.difficulty : 1;
    char number[16];
    std::snprintf(number, sizeof number, " %2d - ", info.level + 1);
    std::u16string text = gameText(TextLevel).str() + utf8ToUtf16(number) + set + u" : " + gameText(difficulties[d]).str();
    WideString label;
    label.assign(text);
    return label;
}
