// The readable level source format (UTF-8 text) and the checks a shipped level set must pass.
#include "level_source.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <sstream>
#include <unordered_map>

#include "app/base/app_state.h"
#include "app/base/wide_string.h"
#include "game/board_rules.h"
#include "game/level_generator.h"
#include "game/word_source.h"

namespace {

std::string lineError(int line, const std::string& what) { return "line " + std::to_string(line) + ": " + what; }

// Strips spaces, tabs and carriage returns from both ends, so lines saved with CRLF endings still
// match keywords such as "end"; a blank line becomes empty.
std::string trim(const std::string& s) {
    size_t a = s.find_first_not_of(" \t\r");
    if (a == std::string::npos) return "";
    size_t b = s.find_last_not_of(" \t\r");
    return s.substr(a, b - a + 1);
}

std::vector<std::string> splitWords(const std::string& s) {
    std::istringstream in(s);
    std::vector<std::string> out;
    std::string w;
    while (in >> w) out.push_back(w);
    return out;
}

// Reads "word TEXT COLUMN ROW across|down" into the next word slot. The position is checked only
// against the largest grid, because the word line may come before the grid; finishLevel checks the
// fit in the level's own grid later.
bool parseWordLine(const std::vector<std::string>& parts, LevelRecord& level, std::string& error) {
    if (parts.size() != 5) {
        error = "expected: word TEXT COLUMN ROW across|down";
        return false;
    }
    if (level.wordCount >= static_cast<uint32_t>(MaxWords)) {
        error = "more than 5 words";
        return false;
    }
    // Length is counted in UTF-16 units, so a character outside the Basic Multilingual Plane takes
    // two letter places.
    std::u16string text = utf8ToUtf16(parts[1]);
    if (text.empty() || text.size() > static_cast<size_t>(MaxWordLength)) {
        error = "a word has 1 to 31 letters";
        return false;
    }
    char* end1;
    char* end2;
    // Each number must fill its whole token: strtol leaves end1/end2 on the first unread
    // character, so a token such as "3x" is rejected.
    long x = std::strtol(parts[2].c_str(), &end1, 10), y = std::strtol(parts[3].c_str(), &end2, 10);
    if (*end1 || *end2 || x < 0 || y < 0 || x >= MaxGridSize || y >= MaxGridSize) {
        error = "bad word position";
        return false;
    }
    if (parts[4] != "across" && parts[4] != "down") {
        error = "a word goes across or down";
        return false;
    }
    WordRecord& w = level.words[level.wordCount++];
    // Zeroing leaves every unit after the letters at zero, which is where formatLevelSource stops
    // reading the text.
    std::memset(&w, 0, sizeof w);
    for (size_t i = 0; i < text.size(); ++i) w.text[i] = text[i];
    w.x = static_cast<uint32_t>(x);
    w.y = static_cast<uint32_t>(y);
    w.length = static_cast<uint32_t>(text.size());
    w.direction = parts[4] == "across" ? 1 : 0;
    return true;
}

// A finished level: grid present, code set, words inside the grid.
bool finishLevel(LevelRecord& level, bool haveGrid, bool haveCode, std::string& error) {
    // Only the first problem is reported: a missing grid, then a missing code, then the first word
    // that overruns. The loop runs only while `error` is empty, so it relies on an empty string on
    // entry.
    if (!haveGrid) error = "level without a grid";
    else if (!haveCode) error = "level without a code";
    for (uint32_t i = 0; error.empty() && i < level.wordCount; ++i) {
        const WordRecord& w = level.words[i];
        // A word may touch the far edge but not pass it: in a 6-wide grid an across word at column
        // 3 with 3 letters ends at 3 + 3 = 6 and fits, while one with 4 letters does not.
        bool fits = w.x < level.width && w.y < level.height &&
                    (w.direction == 1 ? w.x + w.length <= level.width : w.y + w.length <= level.height);
        if (!fits) error = "word " + std::to_string(i + 1) + " does not fit in the grid";
    }
    return error.empty();
}

}  // namespace

bool parseGridRows(const std::vector<std::u16string>& rows, LevelRecord& level, std::string& error) {
    if (rows.empty() || rows.size() > static_cast<size_t>(MaxGridSize)) {
        error = "a grid has 1 to 30 rows";
        return false;
    }
    size_t width = rows[0].size();
    if (width == 0 || width > static_cast<size_t>(MaxGridSize)) {
        error = "a grid has 1 to 30 columns";
        return false;
    }
    level.width = static_cast<uint32_t>(width);
    level.height = static_cast<uint32_t>(rows.size());
    for (size_t y = 0; y < rows.size(); ++y) {
        if (rows[y].size() != width) {
            error = "grid row " + std::to_string(y) + " is not as wide as the first";
            return false;
        }
        for (size_t x = 0; x < width; ++x) {
            char16_t c = rows[y][x];
            // Rejecting surrogate halves keeps every character beyond the Basic Multilingual Plane
            // out of grids.
            if (c == u' ' || c == u'\t' || c < 32 || (c >= 0xD800 && c < 0xE000)) {
                error = "grid row " + std::to_string(y) + " has a space or a character outside the letters";
                return false;
            }
            char16_t capital = capitalLetter(c);
            // Walls get the placeholder code 0, floor cells 22 and blocks 20. A character for
            // which capitalLetter gives a value becomes a wall carrying that capital; any other
            // character besides '#' and '.' becomes a block carrying itself.
            level.cells[y][x] = (c == u'#' || capital) ? 0 : c == u'.' ? 22 : 20;
            level.letters[y][x] = (c == u'#' || c == u'.') ? 0 : capital ? capital : c;
        }
    }
    // The walls are re-tiled only once the whole grid is in place, replacing the placeholder 0s.
    retileLevel(level);
    return true;
}

std::vector<std::u16string> formatGridRows(const LevelRecord& level) {
    std::vector<std::u16string> rows;
    for (uint32_t y = 0; y < level.height; ++y) {
        std::u16string row;
        for (uint32_t x = 0; x < level.width; ++x) {
            uint8_t code = level.cells[y][x];
            uint16_t letter = level.letters[y][x];
            // Codes below 16 are walls: each prints as the small form of its letter when there is
            // one, otherwise as '#'. A code-20 cell prints its letter; any other cell, or a
            // code-20 cell without a letter, prints '.'.
            if (code < 16) row.push_back(letter && smallLetter(letter) ? smallLetter(letter) : u'#');
            else if (code == 20 && letter) row.push_back(letter);
            else row.push_back(u'.');
        }
        rows.push_back(row);
    }
    return rows;
}

bool parseLevelSource(const std::string& text, LevelSetRecord& set, std::string& error) {
    set.levels.clear();
    std::istringstream in(text);
    std::string raw;
    int lineNo = 0;
    bool inGrid = false, haveGrid = false, haveCode = false;
    int levelLine = 0;
    std::vector<std::u16string> rows;
    LevelRecord* level = nullptr;
    while (std::getline(in, raw)) {
        ++lineNo;
        std::string line = trim(raw);
        // Inside a grid every line up to "end" is a row, even a blank line or one starting with
        // ';'; comments are recognised only outside grids.
        if (inGrid) {
            if (line == "end") {
                inGrid = false;
                haveGrid = true;
                // Rows are parsed only when "end" is reached, so grid errors carry the line number
                // of "end".
                if (!parseGridRows(rows, *level, error)) return (error = lineError(lineNo, error)), false;
            } else {
                rows.push_back(utf8ToUtf16(line));
            }
            continue;
        }
        if (line.empty() || line[0] == ';') continue;
        std::vector<std::string> parts = splitWords(line);
        if (parts[0] == "level") {
            // The previous level is checked before emplace_back, because emplace_back may
            // reallocate the vector and leave the old `level` pointer dangling.
            if (level && !finishLevel(*level, haveGrid, haveCode, error)) return (error = lineError(levelLine, error)), false;
            set.levels.emplace_back();
            level = &set.levels.back();
            std::memset(level, 0, sizeof *level);
            haveGrid = haveCode = false;
            levelLine = lineNo;
        } else if (!level) {
            return (error = lineError(lineNo, "expected 'level'")), false;
        } else if (parts[0] == "code") {
            // The length counts the bytes of the UTF-8 token. The bytes are copied without a
            // terminator, so readers must take the code with a width limit such as "%.5s".
            if (parts.size() != 2 || parts[1].size() != static_cast<size_t>(LevelCodeLength))
                return (error = lineError(lineNo, "a code is five characters")), false;
            std::memcpy(level->code, parts[1].data(), LevelCodeLength);
            haveCode = true;
        } else if (parts[0] == "grid") {
            if (haveGrid) return (error = lineError(lineNo, "second grid in one level")), false;
            inGrid = true;
            rows.clear();
        } else if (parts[0] == "word") {
            if (!parseWordLine(parts, *level, error)) return (error = lineError(lineNo, error)), false;
        } else {
            return (error = lineError(lineNo, "unknown keyword '" + parts[0] + "'")), false;
        }
    }
    if (inGrid) return (error = lineError(lineNo, "grid without 'end'")), false;
    if (!level) return (error = "no level in the source"), false;
    // The last level has no following 'level' keyword to trigger its check, so it is checked here.
    if (!finishLevel(*level, haveGrid, haveCode, error)) return (error = lineError(levelLine, error)), false;
    set.count = static_cast<uint32_t>(set.levels.size());
    buildLetterSet(set);
    return true;
}

std::string formatLevelSource(const LevelSetRecord& set, const std::vector<std::string>& notes) {
    // Every line the writer adds besides the keywords starts with ';', so parseLevelSource skips
    // it as a comment.
    std::string out = "; Quorvane level source: " + std::to_string(set.count) + " levels\n";
    for (uint32_t i = 0; i < set.count; ++i) {
        const LevelRecord& level = set.levels[i];
        out += "\n; level " + std::to_string(i) + ", " + std::to_string(level.width) + "x" + std::to_string(level.height) + "\n";
        if (i < notes.size()) out += notes[i];
        out += "level\ncode ";
        // Code bytes that are not printable ASCII are written as '?', so the line stays plain
        // text.
        for (char c : level.code) out.push_back(c >= 32 && c < 127 ? c : '?');
        out += "\ngrid\n";
        for (const std::u16string& row : formatGridRows(level)) out += utf16ToUtf8(row) + "\n";
        out += "end\n";
        for (uint32_t k = 0; k < level.wordCount; ++k) {
            const WordRecord& w = level.words[k];
            std::u16string text;
            // Reading stops at `length`, at MaxWordLength or at the first zero unit, whichever
            // comes first.
            for (uint32_t j = 0; j < w.length && j < static_cast<uint32_t>(MaxWordLength) && w.text[j]; ++j) text.push_back(w.text[j]);
            out += "word " + utf16ToUtf8(text) + " " + std::to_string(w.x) + " " + std::to_string(w.y) +
                   (w.direction == 1 ? " across\n" : " down\n");
        }
        out += "; wall pieces (hexadecimal piece code, '.' not a wall)\n";
        for (uint32_t y = 0; y < level.height; ++y) {
            out += ";   ";
            for (uint32_t x = 0; x < level.width; ++x) {
                uint8_t code = level.cells[y][x];
                // Each wall piece code prints as one hex digit, so code 11 prints 'b'; every other
                // cell prints '.'.
                out.push_back(code < 16 ? "0123456789abcdef"[code] : '.');
            }
            out += "\n";
        }
    }
    return out;
}
