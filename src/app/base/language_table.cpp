// UTF-16 line files and the language table.
#include "app/base/language_table.h"

namespace {
// A line that reaches this length is split, and the rest of it is returned by the next call as a
// line of its own.
const size_t MaxLineUnits = 2047;
}

// Whatever `file` had open is closed and reset first, so a reused UnicodeTextFile keeps no old
// stream. The two mark bytes are consumed, so reading starts at the first text unit.
bool openUnicodeFile(UnicodeTextFile& file, const char* path) {
    closeUnicodeFile(file);
    file = UnicodeTextFile{};
    file.path = path ? path : "";
    file.stream = std::fopen(file.path.c_str(), "rb");
    if (!file.stream) return false;
    size_t n = std::fread(file.bom, 1, 2, file.stream);
    // Any 0xFE or 0xFF in either byte counts as a mark, not only the pairs FF FE and FE FF.
    bool marked = n == 2 && (file.bom[0] == 0xFE || file.bom[0] == 0xFF || file.bom[1] == 0xFE || file.bom[1] == 0xFF);
    if (!marked) {
        std::fprintf(stderr, "%s : Not a Unicode UTF16 File\n", file.path.c_str());
        closeUnicodeFile(file);
        return false;
    }
    // Only FE FF selects big-endian; every other accepted mark is read as little-endian.
    file.bigEndian = file.bom[0] == 0xFE && file.bom[1] == 0xFF;
    return true;
}

bool readUnicodeLine(UnicodeTextFile& file, std::u16string& line) {
    line.clear();
    if (!file.stream) return false;
    bool any = false;
    bool cut = false;
    unsigned char b[2];
    while (line.size() < MaxLineUnits && std::fread(b, 1, 2, file.stream) == 2) {
        any = true;
        // Little-endian bytes 41 00 give u'A'. A trailing odd byte fails the two-byte read and
        // ends the file.
        char16_t unit = file.bigEndian ? static_cast<char16_t>(b[0] << 8 | b[1]) : static_cast<char16_t>(b[1] << 8 | b[0]);
        if (unit == u'\n') break;
        // From the first control unit on (such as a '\r' before '\n', or a tab), units are dropped
        // until '\n'. So "ab\r" yields "ab".
        if (unit < 32) cut = true;
        if (!cut) line.push_back(unit);
    }
    return any;
}

void closeUnicodeFile(UnicodeTextFile& file) {
    if (file.stream) std::fclose(file.stream);
    file.stream = nullptr;
}

bool loadLanguageTable(LanguageTable& table, const char* path) {
    // Built aside and swapped in only once the whole file has been read: a file that is
    // refused leaves the table as it was.
    LanguageTable fresh;
    fresh.path = path ? path : "";
    UnicodeTextFile file;
    if (!openUnicodeFile(file, fresh.path.c_str())) return false;
    std::u16string line;
    while (readUnicodeLine(file, line)) {
        if (line.empty()) continue;
        // Entries are appended in file order, so findText returns the first of any duplicate keys.
        CUConfigFileEntry& entry = fresh.entries.pushBack();
        size_t eq = line.find(u'=');
        if (eq == std::u16string::npos) {
            entry.value.assign(line);
            continue;
        }
        entry.hasKey = true;
        // Only the first '=' splits, so "A=b=c" gives key "A" and value "b=c". Neither side is
        // trimmed.
        entry.key.assign(line.substr(0, eq));
        entry.value.assign(line.substr(eq + 1));
    }
    closeUnicodeFile(file);
    // The swap also hands the old entries to `fresh`, which releases them when it goes out of
    // scope.
    table.entries.swap(fresh.entries);
    table.path.swap(fresh.path);
    table.loaded = true;
    return true;
}

bool findText(const LanguageTable& table, const char16_t* key, WideString& value) {
    for (const CUConfigFileEntry& entry : table.entries) {
        // A linear scan that compares whole UTF-16 keys, with case and spaces significant.
        if (entry.hasKey && entry.key.str() == key) {
            value.assign(entry.value.str());
            return true;
        }
    }
    return false;
}

// The ASCII key is converted to UTF-16 on each call.
bool findText(const LanguageTable& table, const char* asciiKey, WideString& value) {
    return findText(table, utf8ToUtf16(asciiKey).c_str(), value);
}

// Leaves `path` as it was.
void clearLanguageTable(LanguageTable& table) {
    table.entries.clear();
    table.loaded = false;
}
