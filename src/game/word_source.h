// Word sources of the level generator: common words of one language grouped by theme, and
// the words never to use.
#pragma once
#include <string>
#include <vector>

struct WordTheme {
    std::string name;
    std::vector<std::u16string> words;  // capitals, as they stand on the blocks
};

struct WordSource {
    std::string language;  // the `language` line, e.g. "en"
    std::vector<WordTheme> themes;
    std::vector<std::u16string> never;  // capitals
};

const int MinSourceWordLength = 3;
const int MaxSourceWordLength = 8;

// Reads a word source (UTF-8 text): `language CODE`, then `theme NAME` lines each followed by
// lines of small-letter words, and an optional `never` section of words never to use. ';'
// starts a comment line. False with `error` = "line N: what is wrong" on a word that is not
// 3 to 8 small letters, a word given twice, a theme word on the never list, or a theme of
// fewer than five words.
bool parseWordSource(const std::string& text, WordSource& source, std::string& error);

// Checks every theme word (in small letters) against a dictionary with one word per line,
// such as Debian's /usr/share/dict lists. False with `error` naming the first word missing.
bool checkWordsInDictionary(const WordSource& source, const std::string& dictionary, std::string& error);

// The capital of a small letter (ASCII, Latin-1, oe ligature), or 0 when `c` is no small
// letter; and the reverse.
char16_t capitalLetter(char16_t c);
char16_t smallLetter(char16_t c);
