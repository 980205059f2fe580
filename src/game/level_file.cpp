// The level set: the in-memory levels of one level file, its letter set, and the file format.
#include "game/level_file.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/base/file_access.h"
#include "app/base/game_paths.h"
#include "app/base/game_texts.h"
#include "app/base/settings.h"
#include "game/binary_io.h"

// The loaded set; after a successful parse count equals levels.size(), and clearLevelSet or a
// failed load leaves both empty.
LevelSetRecord LevelSet;

namespace {

// XORed into each code byte together with codeKey's byte, on reading and on writing; XOR undoes
// itself, so the two directions are the same operation.
const uint8_t CodeScramble = 83;
// What parseWord reads per word: MaxWordLength 16-bit letters plus four single bytes, 31 * 2 + 4 =
// 66.
const int WordBytes = 66;
// The smallest level a file can hold: code, three sizes, one cell and its letter.
const size_t MinLevelBytes = LevelCodeLength + 3 + 1 + 2;
// Bounds that keep a hostile file from claiming gigabytes: far above any real level set.
const uint32_t MaxLevels = 4096;
// 16 << 20 is 16 MiB, the most readWholeFile is asked to read.
const size_t MaxLevelFileBytes = 16u << 20;

// The five bytes the code is scrambled with: the first five cells of the top row, and 0
// beyond the level's width (those bytes are not part of the file).
void codeKey(const LevelRecord& level, uint8_t key[LevelCodeLength]) {
    // The key comes from row 0 of the cells, which lie after the code in the file, so the code can
    // be decoded only once the grid is read; with width 3 the key is cells[0][0..2] followed by
    // two zeros.
    for (int i = 0; i < LevelCodeLength; ++i) key[i] = static_cast<uint32_t>(i) < level.width ? level.cells[0][i] : 0;
}

// Accepts 0..15, 20 and 22; any other code makes parseLevel refuse the level.
bool validCellCode(uint8_t code) { return code < 16 || code == 20 || code == 22; }

// Both values are passed as long to match %ld in every format here; the message is cut to 159
// characters, and the level number is shown as passed.
std::string levelError(uint32_t index, const char* format, long a = 0, long b = 0) {
    char text[160];
    std::snprintf(text, sizeof text, format, a, b);
    return "level " + std::to_string(index) + ": " + text;
}

// A word must lie inside the level so that the transforms can rewrite its letters.
bool wordFits(const WordRecord& w, uint32_t width, uint32_t height) {
    // The origin must lie inside, then the end along its direction: with width 10, an across word
    // at x 7 of length 3 ends at 10 and fits, one of length 4 does not.
    if (w.x >= width || w.y >= height) return false;
    return w.direction == 1 ? w.x + w.length <= width : w.y + w.length <= height;
}

// Zeroed first so unread fields are 0; single reads go unchecked because parseLevel has already
// made sure enough bytes remain for all words and cells.
bool parseWord(ByteReader& in, WordRecord& w, uint32_t index, uint32_t k, const LevelRecord& level, std::string& error) {
    std::memset(&w, 0, sizeof w);
    for (int i = 0; i < MaxWordLength; ++i) in.u16(w.text[i]);
    in.u8(w.x);
    in.u8(w.y);
    in.u8(w.length);
    in.u8(w.direction);
    // Length, direction, then fit; the fit uses the sizes parseLevel has already validated.
    if (w.length > static_cast<uint32_t>(MaxWordLength)) {
        error = levelError(index, "word %ld has %ld letters, more than 31", k + 1, w.length);
        return false;
    }
    if (w.direction > 1) {
        error = levelError(index, "word %ld has direction %ld (0 or 1)", k + 1, w.direction);
        return false;
    }
    if (!wordFits(w, level.width, level.height)) {
        error = levelError(index, "word %ld does not fit in the grid", k + 1);
        return false;
    }
    return true;
}

bool parseLevel(ByteReader& in, LevelRecord& level, uint32_t index, std::string& error) {
    std::memset(&level, 0, sizeof level);
    uint8_t stored[LevelCodeLength];
    // These reads are checked one by one because no remaining-byte test has been made yet.
    if (!in.bytes(stored, LevelCodeLength) || !in.u8(level.width) || !in.u8(level.height) || !in.u8(level.wordCount)) {
        error = levelError(index, "file ends inside the level header");
        return false;
    }
    if (level.width == 0 || level.height == 0 || level.width > MaxGridSize || level.height > MaxGridSize) {
        error = levelError(index, "size %ldx%ld is outside 1x1..30x30", level.width, level.height);
        return false;
    }
    if (level.wordCount > static_cast<uint32_t>(MaxWords)) {
        error = levelError(index, "%ld words, more than 5", level.wordCount);
        return false;
    }
    // Each word costs WordBytes, each cell one code byte and one 16-bit letter: a 10x8 level with
    // 3 words needs 3 * 66 + 80 * 3 = 438 bytes.
    size_t need = level.wordCount * WordBytes + level.width * level.height * 3;
    if (in.remaining() < need) {
        error = levelError(index, "file is truncated (%ld bytes missing)", static_cast<long>(need - in.remaining()));
        return false;
    }
    // Words, then cell codes, then letters: the file's order, which serializeLevelFile writes
    // back.
    for (uint32_t k = 0; k < level.wordCount; ++k)
        if (!parseWord(in, level.words[k], index, k, level, error)) return false;
    for (uint32_t y = 0; y < level.height; ++y)
        for (uint32_t x = 0; x < level.width; ++x) {
            uint32_t c;
            in.u8(c);
            level.cells[y][x] = static_cast<uint8_t>(c);
            if (!validCellCode(level.cells[y][x])) {
                error = levelError(index, "cell (%ld, %ld) has an unknown code", x, y);
                return false;
            }
        }
    for (uint32_t y = 0; y < level.height; ++y)
        for (uint32_t x = 0; x < level.width; ++x) in.u16(level.letters[y][x]);
    // Decoded last because the key needs the top row just read.
    uint8_t key[LevelCodeLength];
    codeKey(level, key);
    for (int i = 0; i < LevelCodeLength; ++i) level.code[i] = static_cast<char>(stored[i] ^ key[i] ^ CodeScramble);
    return true;
}

// A letter already present returns true without taking space; false only when a new letter finds
// the set full.
bool addLetter(LevelSetRecord& set, uint16_t letter) {
    for (int32_t i = 0; i < set.letterCount; ++i)
        if (set.letters[i] == letter) return true;
    if (set.letterCount >= MaxLetterSet) return false;
    set.letters[set.letterCount++] = letter;
    return true;
}

}  // namespace

// shrink_to_fit gives back the levels' storage, not just their count.
void clearLevelSet() {
    LevelSet.levels.clear();
    LevelSet.levels.shrink_to_fit();
    LevelSet.count = 0;
    LevelSet.letterCount = 0;
}

// Letters of every word, then A..Z whenever the set has a level, then sorted, so letterIndex gives
// positions in sorted order; a full set here drops letters silently.
void buildLetterSet(LevelSetRecord& set) {
    set.letterCount = 0;
    for (const LevelRecord& level : set.levels)
        for (uint32_t w = 0; w < level.wordCount; ++w)
            for (uint32_t k = 0; k < level.words[w].length && k < static_cast<uint32_t>(MaxWordLength); ++k)
                addLetter(set, level.words[w].text[k]);
    if (!set.levels.empty())
        for (uint16_t c = 'A'; c <= 'Z'; ++c) addLetter(set, c);
    std::sort(set.letters, set.letters + set.letterCount);
}

// The set is emptied first, so any failure below leaves it empty.
bool parseLevelFile(const uint8_t* data, size_t size, LevelSetRecord& set, std::string& error) {
    set.levels.clear();
    set.count = 0;
    set.letterCount = 0;
    ByteReader in(data, size);
    uint32_t count;
    if (!in.u32(count)) {
        error = "file is shorter than its level count";
        return false;
    }
    if (count > MaxLevels) {
        error = "declares " + std::to_string(count) + " levels, more than 4096";
        return false;
    }
    // Bounds the count by the bytes left before allocating: a file whose remaining bytes cannot
    // hold count levels of MinLevelBytes each is refused without building the vector.
    if (count > in.remaining() / MinLevelBytes) {
        error = "declares " + std::to_string(count) + " levels, more than its " + std::to_string(size) + " bytes can hold";
        return false;
    }
    // Parsed into a local vector and swapped in, so the set is filled only when every level
    // parses.
    std::vector<LevelRecord> levels(count);
    for (uint32_t i = 0; i < count; ++i)
        if (!parseLevel(in, levels[i], i, error)) return false;
    set.levels.swap(levels);
    set.count = count;
    buildLetterSet(set);
    // More distinct letters than the set holds: the letters beyond would have no resources.
    for (const LevelRecord& level : set.levels)
        for (uint32_t w = 0; w < level.wordCount; ++w)
            for (uint32_t k = 0; k < level.words[w].length; ++k)
                if (!addLetter(set, level.words[w].text[k])) {
                    // Reached when adding a letter again finds it absent from a full set, meaning
                    // buildLetterSet dropped it.
                    error = "more than 1024 distinct letters";
                    set.levels.clear();
                    set.count = 0;
                    set.letterCount = 0;
                    return false;
                }
    return true;
}

// Writes levels.size() as the count and the same layout parseLevel reads; the code is scrambled
// with the current top row, so an edited row 0 changes the stored bytes but not the decoded code.
void serializeLevelFile(const LevelSetRecord& set, std::vector<uint8_t>& out) {
    out.clear();
    ByteWriter w(out);
    w.u32(static_cast<uint32_t>(set.levels.size()));
    for (const LevelRecord& level : set.levels) {
        uint8_t key[LevelCodeLength];
        codeKey(level, key);
        for (int i = 0; i < LevelCodeLength; ++i) w.u8(static_cast<uint8_t>(level.code[i]) ^ key[i] ^ CodeScramble);
        w.u8(level.width);
        w.u8(level.height);
        w.u8(level.wordCount);
        for (uint32_t k = 0; k < level.wordCount && k < static_cast<uint32_t>(MaxWords); ++k) {
            const WordRecord& word = level.words[k];
            for (int i = 0; i < MaxWordLength; ++i) w.u16(word.text[i]);
            w.u8(word.x);
            w.u8(word.y);
            w.u8(word.length);
            w.u8(word.direction);
        }
        for (uint32_t y = 0; y < level.height; ++y)
            for (uint32_t x = 0; x < level.width; ++x) w.u8(level.cells[y][x]);
        for (uint32_t y = 0; y < level.height; ++y)
            for (uint32_t x = 0; x < level.width; ++x) w.u16(level.letters[y][x]);
    }
}

// Starts from an empty set and empties it again on a parse failure, so LevelSet is either the
// whole file or nothing.
bool loadLevelFile(const char* path) {
    clearLevelSet();
    std::vector<uint8_t> data;
    if (!readWholeFile(path, data, MaxLevelFileBytes)) {
        std::fprintf(stderr, "Couldn't load level file %s\n", path);
        return false;
    }
    std::string error;
    if (!parseLevelFile(data.data(), data.size(), LevelSet, error)) {
        std::fprintf(stderr, "loadLevelFile: %s: %s\n", path, error.c_str());
        clearLevelSet();
        return false;
    }
    return true;
}

bool saveLevelFile(const char* path) {
    std::vector<uint8_t> data;
    serializeLevelFile(LevelSet, data);
    if (!writeWholeFile(path, data)) {
        std::fprintf(stderr, "Couldn't save level file %s\n", path);
        return false;
    }
    return true;
}

std::string levelSetFile(int set) {
    if (set < 0 || set >= LevelSets.count) return "";
    std::string name;
    // Keeps only the low byte of each UTF-16 unit, giving a narrow file name; a bad slot gives an
    // empty string.
    for (char16_t unit : LevelSets.files[set].str()) name.push_back(static_cast<char>(unit & 0xFF));
    return name;
}

std::string configuredLevelSetPath() {
    if (Config.langLevel < 0 || Config.langLevel >= LevelSets.count) return "";
    // The write path for the configured set; empty when langLevel names no set.
    return levelSetWritePath(levelSetFile(Config.langLevel));
}

bool loadConfiguredLevelSet() {
    clearLevelSet();
    if (Config.langLevel < 0 || Config.langLevel >= LevelSets.count) {
        std::fprintf(stderr, "Unknown language : '%s'\n", Config.lang.c_str());
        return false;
    }
    std::string path = levelSetReadPath(levelSetFile(Config.langLevel));
    std::string fileName;
    if (!resolveFilePath(path.c_str(), fileName)) {
        std::fprintf(stderr, "Couldn't load level file %s\n", path.c_str());
        return false;
    }
    if (!loadLevelFile(fileName.c_str())) return false;
    // A game plays six levels in a row; a shorter set would end every game early.
    if (LevelSet.count < static_cast<uint32_t>(GameLevels)) {
        std::fprintf(stderr, "loadConfiguredLevelSet: %s: %u levels, a game needs %d\n", path.c_str(), LevelSet.count,
                     GameLevels);
        clearLevelSet();
        return false;
    }
    return true;
}

// Tries the configured set, then each other slot in order; on success langLevel stays at the slot
// that loaded and SettingsCorrected is set, otherwise langLevel is put back and false returned.
bool loadUsableLevelSet() {
    int configured = Config.langLevel;
    bool known = configured >= 0 && configured < LevelSets.count;
    if (known && loadConfiguredLevelSet()) return true;
    for (int set = 0; set < LevelSets.count; ++set) {
        if (set == configured) continue;
        Config.langLevel = set;
        if (!loadConfiguredLevelSet()) continue;
        std::fprintf(stderr, "config.ini: LangLevel=%d %s; using level set %d (%s)\n", configured,
                     known ? "cannot be used" : "names no level set", set, utf16ToUtf8(LevelSets.names[set].str()).c_str());
        SettingsCorrected = true;
        return true;
    }
    Config.langLevel = configured;
    if (!known) loadConfiguredLevelSet();  // says the set is unknown
    return false;
}

bool switchLevelSet(int slot) {
    int previous = Config.langLevel;
    // Copied first because loadConfiguredLevelSet clears LevelSet before loading; on failure both
    // the slot and the levels are restored.
    LevelSetRecord running = LevelSet;
    Config.langLevel = slot;
    if (loadConfiguredLevelSet()) return true;
    Config.langLevel = previous;
    LevelSet = running;
    return false;
}

namespace {

// A level file name split into its stem and number: "english2.lvl" is ("english", 2), a name
// without a number is number 1.
void splitSetFile(const std::u16string& file, std::u16string& stem, int& number) {
    std::u16string name = file;
    if (name.size() > 4 && name.compare(name.size() - 4, 4, u".lvl") == 0) name.resize(name.size() - 4);
    // Takes at most three trailing digits: "a1234" gives stem "a1" and number 234.
    size_t digits = name.size();
    while (digits > 0 && name[digits - 1] >= u'0' && name[digits - 1] <= u'9' && name.size() - digits < 3) --digits;
    stem = name.substr(0, digits);
    number = 0;
    for (size_t i = digits; i < name.size(); ++i) number = number * 10 + (name[i] - u'0');
    // No digits means number 1, so "english.lvl" is followed by "english2.lvl".
    if (digits == name.size()) number = 1;
}

}  // namespace

// Looks for another slot with the same stem and number + 1; -1 for a bad slot or no such file.
int nextLevelSetSlot(int slot) {
    if (slot < 0 || slot >= LevelSets.count) return -1;
    std::u16string stem, otherStem;
    int number, other;
    splitSetFile(LevelSets.files[slot].str(), stem, number);
    for (int i = 0; i < LevelSets.count; ++i) {
        splitSetFile(LevelSets.files[i].str(), otherStem, other);
        if (i != slot && otherStem == stem && other == number + 1) return i;
    }
    return -1;
}

bool findLevelByCode(const char typed[LevelCodeLength], int& index) {
    // Only levels with index below 6 are compared, byte for byte, so a later level's code finds
    // nothing.
    for (uint32_t i = 0; i < LevelSet.count && i < 6; ++i)
        if (std::memcmp(typed, LevelSet.levels[i].code, LevelCodeLength) == 0) {
            index = static_cast<int>(i);
            return true;
        }
    return false;
}

// A linear search of the sorted letters; -1 for a letter the set lacks.
int32_t letterIndex(uint16_t letter) {
    for (int32_t i = 0; i < LevelSet.letterCount; ++i)
        if (LevelSet.letters[i] == letter) return i;
    return -1;
}
