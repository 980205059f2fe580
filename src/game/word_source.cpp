// Word sources of the level generator: parsing and the dictionary check.
#include "game/word_source.h"

#include <algorithm>
#include <sstream>
#include <unordered_set>

#include "app/base/wide_string.h"

namespace {

// Parses a word-source text line by line into a WordSource, checks its dictionary coverage, and
// maps letters between small and capital forms. While parsing, the pointer `list` names the vector
// that takes the words of each line; `theme` and `never` lines repoint it. Each word is validated
// and checked for duplicates as it is read. The checks that need the whole file come after the
// last line: the language line, theme words on the never list, theme sizes and at least one theme.
std::string trimmed(const std::string& s) {
    size_t a = s.find_first_not_of(" \t\r");
    if (a == std::string::npos) return "";
    size_t b = s.find_last_not_of(" \t\r");
    return s.substr(a, b - a + 1);
}

std::string at(int line, const std::string& what) { return "line " + std::to_string(line) + ": " + what; }

// The word in capitals, or empty when it is not 3 to 8 small letters.
std::u16string capitalWord(const std::string& utf8) {
    // Length is counted in UTF-16 units after conversion, so "café" counts 4, not its 5 UTF-8
    // bytes; any unit without a capital, such as a digit or an already capital letter, rejects the
    // whole word.
    std::u16string small = utf8ToUtf16(utf8), word;
    if (small.size() < static_cast<size_t>(MinSourceWordLength) || small.size() > static_cast<size_t>(MaxSourceWordLength))
        return u"";
    for (char16_t c : small) {
        char16_t capital = capitalLetter(c);
        if (!capital) return u"";
        word.push_back(capital);
    }
    return word;
}

std::string smallWord(const std::u16string& word) {
    std::u16string small;
    for (char16_t c : word) small.push_back(smallLetter(c));
    return utf16ToUtf8(small);
}

bool onList(const std::vector<std::u16string>& list, const std::u16string& word) {
    return std::find(list.begin(), list.end(), word) != list.end();
}

}  // namespace

// Latin-1 capitals sit 32 below their small letters, as in ASCII; 0xF7 is the division sign, a
// small letter's slot with no capital, so it is excluded.
char16_t capitalLetter(char16_t c) {
    if (c >= u'a' && c <= u'z') return static_cast<char16_t>(c - 32);
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return static_cast<char16_t>(c - 32);
    if (c == 0x153) return 0x152;
    return 0;
}

char16_t smallLetter(char16_t c) {
    if (c >= u'A' && c <= u'Z') return static_cast<char16_t>(c + 32);
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return static_cast<char16_t>(c + 32);
    if (c == 0x152) return 0x153;
    return 0;
}

bool parseWordSource(const std::string& text, WordSource& source, std::string& error) {
    // Reset first; on failure `source` keeps whatever was read before the faulty line.
    source = WordSource{};
    std::istringstream in(text);
    std::string raw;
    int lineNo = 0;
    std::vector<std::u16string>* list = nullptr;
    std::vector<std::pair<std::u16string, int>> themeWords;  // with their lines, checked at the end
    while (std::getline(in, raw)) {
        ++lineNo;
        std::string line = trimmed(raw);
        // Only a ';' as the first non-blank character makes a comment; a ';' after a word is read
        // as part of a word.
        if (line.empty() || line[0] == ';') continue;
        std::istringstream parts(line);
        std::string first, name;
        parts >> first;
        // The name is the trimmed rest of the line, so it may contain spaces; a later `language`
        // line overwrites an earlier one.
        if (first == "language" || first == "theme") {
            std::getline(parts, name);
            name = trimmed(name);
            if (name.empty()) return (error = at(lineNo, first + " without a name")), false;
            if (first == "language") {
                source.language = name;
                continue;
            }
            source.themes.push_back(WordTheme{name, {}});
            list = &source.themes.back().words;
            continue;
        }
        // Only a bare `never` switches lists; "never apple" is read as the two words "never" and
        // "apple".
        if (first == "never" && line == "never") {
            list = &source.never;
            continue;
        }
        if (!list) return (error = at(lineNo, "a word before the first 'theme'")), false;
        for (std::istringstream words(line); words >> name;) {
            std::u16string word = capitalWord(name);
            if (word.empty()) return (error = at(lineNo, "'" + name + "' is not 3 to 8 small letters")), false;
            // Every list is scanned, so a word repeated on the same line, in another theme or on
            // the never list is refused.
            bool seen = onList(source.never, word);
            for (const WordTheme& t : source.themes) seen = seen || onList(t.words, word);
            if (seen) return (error = at(lineNo, "'" + name + "' is given twice")), false;
            list->push_back(word);
            // Theme words keep their line because the never section may come later; the final
            // check then reports where the theme word stood.
            if (list != &source.never) themeWords.emplace_back(word, lineNo);
        }
    }
    if (source.language.empty()) return (error = "no 'language' line"), false;
    for (const auto& w : themeWords)
        if (onList(source.never, w.first)) return (error = at(w.second, "'" + smallWord(w.first) + "' is on the never list")), false;
    for (const WordTheme& t : source.themes)
        if (t.words.size() < 5) return (error = "theme '" + t.name + "' has fewer than five words"), false;
    if (source.themes.empty()) return (error = "no theme"), false;
    return true;
}

bool checkWordsInDictionary(const WordSource& source, const std::string& dictionary, std::string& error) {
    std::unordered_set<std::string> known;
    std::istringstream in(dictionary);
    // Trimming spaces, tabs and carriage returns lets CRLF dictionaries match; lookups are exact
    // and case-sensitive.
    for (std::string line; std::getline(in, line);) known.insert(trimmed(line));
    for (const WordTheme& t : source.themes)
        for (const std::u16string& word : t.words)
            if (!known.count(smallWord(word))) {
                error = "'" + smallWord(word) + "' (theme " + t.name + ") is not in the dictionary";
                return false;
            }
    return true;
}
