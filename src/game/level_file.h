// The level set: the in-memory levels of one level file, its letter set, and the file format.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

const int MaxGridSize = 30;     // a level is at most 30 x 30 cells
const int MaxWords = 5;         // words per level
const int MaxWordLength = 31;   // letters per word
const int MaxLetterSet = 1024;  // distinct letters in a level set
const int LevelCodeLength = 5;
const int GameLevels = 6;       // levels in a game, the fewest a playable set holds

// One word of a level: its letters and where it stands in the solved layout.
struct WordRecord {
    uint16_t text[MaxWordLength];  // UTF-16 units, zero-terminated when shorter than 31
    uint32_t x;
    uint32_t y;
    uint32_t length;
    uint32_t direction;  // 1 horizontal (left to right), 0 vertical (top to bottom)
};

// One level in its solved layout; the grids always have 30 x 30 storage.
struct LevelRecord {
    char code[LevelCodeLength];  // the LevelCode, plain in memory
    uint32_t width;
    uint32_t height;
    uint32_t wordCount;
    WordRecord words[MaxWords];
    uint8_t cells[MaxGridSize][MaxGridSize];     // CellCode of cell (x, y) at cells[y][x]
    uint16_t letters[MaxGridSize][MaxGridSize];  // letter of each cell, 0 for none
};

struct LevelSetRecord {
    uint32_t count = 0;
    std::vector<LevelRecord> levels;  // `count` records, empty when nothing is loaded
    int32_t letterCount = 0;
    uint16_t letters[MaxLetterSet] = {};  // the LetterSet, sorted ascending
};

// The loaded level set (one global instance).
extern LevelSetRecord LevelSet;

// Frees the levels: no levels, count 0, empty letter set.
void clearLevelSet();

// Reads the level file at the plain path `path` into `LevelSet` (cleared first). A file that
// cannot be opened prints "Couldn't load level file <path>"; a malformed file (truncated, a
// size of 0 or above 30, more than 5 words, a word above 31 letters or outside the grid, an
// unknown cell code, more levels than its bytes hold) prints one line naming the file and
// the fault. Either way false with `LevelSet` empty.
bool loadLevelFile(const char* path);
// Writes `LevelSet` to `path` (codes scrambled in the file, plain in memory). Prints
// "Couldn't save level file <path>" and returns false when it cannot be written.
bool saveLevelFile(const char* path);

// Decodes a level file held in memory into `set`; on failure false with `error` set to a
// one-line description (without the file name) and `set` empty.
bool parseLevelFile(const uint8_t* data, size_t size, LevelSetRecord& set, std::string& error);
// Encodes `set` in the level file format.
void serializeLevelFile(const LevelSetRecord& set, std::vector<uint8_t>& out);
// Rebuilds the letter set of `set` from its words, plus the decoy letters A..Z that Hard
// difficulty adds to the board, so that every block that can appear has a letter index.
void buildLetterSet(LevelSetRecord& set);

// Loads the level set chosen by Config.langLevel from "data/level/<file>" (archive-aware), or
// from the player's edited copy when the game is installed (levelSetReadPath).
// Prints "Unknown language : '<lang>'" when the slot does not exist, and refuses (one line,
// LevelSet empty) a set of fewer than GameLevels levels.
bool loadConfiguredLevelSet();
// Start-up: the configured level set, or, when LangLevel names none or it cannot be loaded, the
// first set that loads, which becomes LangLevel (one line, SettingsCorrected set). false when no
// set loads.
bool loadUsableLevelSet();
// The file name the language file gives level set `set` ("english.lvl"); empty for no such set.
std::string levelSetFile(int set);
// Where the level editor writes the configured level set back: "data/level/<file>", or the
// player's own copy when installed (levelSetWritePath); empty when LangLevel names no set or
// the name is unsafe.
std::string configuredLevelSetPath();
// Makes slot `slot` the configured and loaded level set. When it cannot be loaded, the
// running set and Config.langLevel stay as they were, and false.
bool switchLevelSet(int slot);
// The level set that follows set `slot` in its language: the slot whose file is the same name
// numbered one higher ("english.lvl" or "english1.lvl" -> "english2.lvl"); -1 when none.
int nextLevelSetSlot(int slot);
// Finds typed[0..4] among the codes of levels 0..5 (exact bytes); sets `index`.
bool findLevelByCode(const char typed[LevelCodeLength], int& index);
// Position of `letter` in the LetterSet, or -1.
int32_t letterIndex(uint16_t letter);
