// The checks a shipped level set must pass.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "app/base/app_state.h"
#include "app/base/wide_string.h"
#include "game/board_rules.h"
#include "game/level_check.h"

namespace {

// Seeds 1 to CheckSeeds are each tried at both checked difficulties.
const int CheckSeeds = 24;

// Builds the word's first `length` units, quoted as UTF-8, for error messages.
std::string wordName(const WordRecord& w) {
    std::u16string text;
    for (uint32_t j = 0; j < w.length && j < static_cast<uint32_t>(MaxWordLength); ++j) text.push_back(w.text[j]);
    return "'" + utf16ToUtf8(text) + "'";
}

// Letters of `w` read from (x, y) in `direction` on the Board; true when they spell the word
// and at least one of its cells is a block (only then does the game count it).
bool standsAt(const WordRecord& w, int x, int y, int direction) {
    // Direction 1 reads along the row and any other direction along the column. A word running
    // past the right or bottom edge does not stand.
    bool block = false;
    for (uint32_t j = 0; j < w.length; ++j) {
        int cx = direction == 1 ? x + static_cast<int>(j) : x, cy = direction == 1 ? y : y + static_cast<int>(j);
        if (cx >= static_cast<int>(Board.width) || cy >= static_cast<int>(Board.height)) return false;
        if (Board.letters[cy][cx] != w.text[j]) return false;
        block = block || Board.cells[cy][cx] == CellBlock;
    }
    return block;
}

// Counts every start cell in both directions, so a word formed anywhere besides its own place
// gives more than 1.
int occurrences(const WordRecord& w) {
    int n = 0;
    for (int y = 0; y < static_cast<int>(Board.height); ++y)
        for (int x = 0; x < static_cast<int>(Board.width); ++x) n += standsAt(w, x, y, 1) + standsAt(w, x, y, 0);
    return n;
}

bool checkWords(const LevelRecord& level, std::string& error) {
    // Reads the Board that checkLevel filled from this level.
    if (level.wordCount == 0) return (error = "has no word"), false;
    for (uint32_t i = 0; i < level.wordCount; ++i) {
        const WordRecord& w = level.words[i];
        uint32_t n = 0;
        while (n < static_cast<uint32_t>(MaxWordLength) && w.text[n]) ++n;
        // The stored length must equal the units before the first 0 and be at least 2.
        if (n != w.length || n < 2) return (error = "word " + wordName(w) + " has a bad length"), false;
        if (!standsAt(w, w.x, w.y, w.direction))
            return (error = "word " + wordName(w) + " does not stand at its position in the solved layout"), false;
        // The word already stands at its position, so any count other than 1 means an extra place
        // where it is formed.
        if (occurrences(w) != 1) return (error = "word " + wordName(w) + " is formed more than once (by accident)"), false;
    }
    return true;
}

// A letter passes when any word of any level in the set uses it, not only this level's words.
bool usedByAWord(const LevelSetRecord& set, uint16_t letter) {
    for (const LevelRecord& level : set.levels)
        for (uint32_t i = 0; i < level.wordCount; ++i)
            for (uint32_t j = 0; j < level.words[i].length; ++j)
                if (level.words[i].text[j] == letter) return true;
    return false;
}

bool checkCells(const LevelRecord& level, const LevelSetRecord& set, std::string& error) {
    // The first failing cell in row order is reported.
    for (uint32_t y = 0; y < level.height; ++y)
        for (uint32_t x = 0; x < level.width; ++x) {
            uint8_t code = level.cells[y][x];
            uint16_t letter = level.letters[y][x];
            std::string at = " at column " + std::to_string(x) + ", row " + std::to_string(y);
            if (code == CellFloor && letter) return (error = "a letter lies on empty floor" + at), false;
            if (code == CellBlock && !letter) return (error = "a block without a letter" + at), false;
            if (letter && !usedByAWord(set, letter)) return (error = "a letter no word uses" + at), false;
        }
    return true;
}

// The solved layout must keep every word under each of the eight random transforms.
bool checkTransforms(int index, std::string& error) {
    // The bits of t pick the quarter turn, the vertical flip and the horizontal flip, applied in
    // prepareOnce's order: t 5 turns and then flips horizontally. Lengths are recomputed as the
    // preparation does.
    for (int t = 0; t < 8; ++t) {
        copyLevelToBoard(index);
        if (t & 1) rotateBoard();
        if (t & 2) flipBoardVertical();
        if (t & 4) flipBoardHorizontal();
        computeWordLengths();
        if (countFoundWords() != static_cast<int>(Board.wordCount))
            return (error = "a word is broken by transform " + std::to_string(t) + " (words crossing at unequal mirrored letters)"), false;
    }
    return true;
}

bool checkScramble(int index, std::string& error) {
    int savedDifficulty = AppState.difficulty;
    bool ok = true;
    // Difficulty takes 0 and 2, because decoys are added only at 2; the caller's setting is
    // restored afterwards. srand makes each preparation reproducible, so a failing seed can be
    // reported.
    for (int difficulty = 0; difficulty <= 2 && ok; difficulty += 2)
        for (unsigned seed = 1; seed <= CheckSeeds && ok; ++seed) {
            AppState.difficulty = difficulty;
            std::srand(seed);
            prepareLevel(index);
            // A level whose first scramble leaves a word standing is refused even though the
            // game draws such a start again: its walls give the blocks too little room.
            if (ScrambleLog.moveCount == 0 || anyWordStanding() || preparationAttempts() > 1) {
                error = "the scramble leaves a word standing (seed " + std::to_string(seed) + "): walls give the blocks no room";
                ok = false;
            }
        }
    AppState.difficulty = savedDifficulty;
    return ok;
}

}  // namespace

bool checkLevel(const LevelSetRecord& set, int index, std::string& error) {
    const LevelRecord& level = set.levels[index];
    if (level.width < 3 || level.height < 3) return (error = "is smaller than 3x3"), false;
    // checkCells and checkWords read this copy, while checkTransforms and checkScramble refill the
    // Board themselves. The chain stops at the first failing check, whose message stays in error.
    copyLevelToBoard(index);
    return checkCells(level, set, error) && checkWords(level, error) && checkTransforms(index, error) &&
           checkScramble(index, error);
}

bool checkLevelSet(const LevelSetRecord& set, std::vector<std::string>& seenCodes, std::string& error) {
    if (set.count < 6) return (error = "has " + std::to_string(set.count) + " levels; a game needs 6"), false;
    // copyLevelToBoard and prepareLevel read the global LevelSet, so the set under test is copied
    // there first and checkLevel is given that copy.
    LevelSet = set;
    for (uint32_t i = 0; i < set.count; ++i) {
        std::string code(set.levels[i].code, LevelCodeLength);
        std::string where = "level " + std::to_string(i) + " (" + code + ") ";
        for (char c : code)
            if (c < 'A' || c > 'Z') return (error = where + "code is not five capital letters"), false;
        for (const std::string& seen : seenCodes)
            if (seen == code) return (error = where + "code is already used"), false;
        // seenCodes belongs to the caller, so codes are compared across every set it checks. Each
        // code is added before its level is checked.
        seenCodes.push_back(code);
        if (!checkLevel(LevelSet, static_cast<int>(i), error)) return (error = where + error), false;
    }
    return true;
}
