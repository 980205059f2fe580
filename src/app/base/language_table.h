// UTF-16 text files of key=value lines: the language table, and the line reader the credits share.
#pragma once
#include <cstdio>
#include <string>

#include "app/base/wide_string.h"
#include "app/base/zev_list.h"

struct UnicodeTextFile {
    std::string path;
    unsigned char bom[2] = {0, 0};
    FILE* stream = nullptr;
    bool bigEndian = false;  // FE FF files are read big-endian rather than garbled
};

// Opens a UTF-16 file: accepted when one of its two first bytes is 0xFE or 0xFF; otherwise
// prints "<path> : Not a Unicode UTF16 File" to standard error and fails.
bool openUnicodeFile(UnicodeTextFile& file, const char* path);
// Reads the next line (at most 2047 units, cut at its first unit below 32); false at end of file.
bool readUnicodeLine(UnicodeTextFile& file, std::u16string& line);
void closeUnicodeFile(UnicodeTextFile& file);

struct CUConfigFileEntry {
    WideString key;
    WideString value;
    bool hasKey = false;  // a line without '=' gives an entry that never matches
};

struct LanguageTable {
    bool loaded = false;
    std::string path;
    CList<CUConfigFileEntry> entries;
};

// Reads every non-empty line of the UTF-16 file at `path` (a plain file name) in file order
// into a new table that replaces the old one only when the whole file was read; false, with the
// table left as it was, when the file cannot be opened or is not UTF-16.
bool loadLanguageTable(LanguageTable& table, const char* path);
// Copies the value of the first entry whose key equals `key` exactly; false when none.
bool findText(const LanguageTable& table, const char16_t* key, WideString& value);
bool findText(const LanguageTable& table, const char* asciiKey, WideString& value);
void clearLanguageTable(LanguageTable& table);
