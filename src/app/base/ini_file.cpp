// INI reader standing in for the Windows profile functions.
#include "app/base/ini_file.h"

#include <strings.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

// Strips spaces, tabs, CR and LF at both ends, so CRLF files compare like LF ones. An all-blank
// string gives an empty string.
std::string trimmed(const std::string& s) {
    size_t b = s.find_first_not_of(" \t\r\n");
    if (b == std::string::npos) return std::string();
    size_t e = s.find_last_not_of(" \t\r\n");
    return s.substr(b, e - b + 1);
}

// Reads up to the next '\n', which is dropped, or to the end of the file. It returns true when at
// least one byte was read, so a last line without a line break is still returned, and a blank line
// gives true with an empty string.
bool readTextLine(FILE* f, std::string& line) {
    line.clear();
    int c;
    bool any = false;
    while ((c = std::fgetc(f)) != EOF) {
        any = true;
        if (c == '\n') break;
        line.push_back(static_cast<char>(c));
    }
    return any;
}

// Finds the value; false when the file, section or key is absent.
bool findIniValue(const char* path, const char* section, const char* key, std::string& value) {
    FILE* f = std::fopen(path, "r");
    if (!f) return false;
    std::string line;
    // Before means the section is not reached yet and Inside means within it. Any later header
    // moves to After, which ends the scan, so a repeated section further down is never read.
    enum { Before, Inside, After } where = Before;
    bool found = false;
    while (!found && where != After && readTextLine(f, line)) {
        std::string t = trimmed(line);
        if (t.empty() || t[0] == ';') continue;
        if (t[0] == '[') {
            size_t close = t.find(']');
            // A header without ']' takes everything after '[' as its name.
            std::string name = trimmed(t.substr(1, close == std::string::npos ? std::string::npos : close - 1));
            bool match = strcasecmp(name.c_str(), section) == 0;
            if (where == Inside) where = After;
            else if (match) where = Inside;
            continue;
        }
        if (where != Inside) continue;
        size_t eq = t.find('=');
        if (eq == std::string::npos) continue;
        // Only the first '=' splits, and lines without one are skipped.
        if (strcasecmp(trimmed(t.substr(0, eq)).c_str(), key) == 0) {
            value = trimmed(t.substr(eq + 1));
            found = true;
        }
    }
    std::fclose(f);
    return found;
}

}  // namespace

size_t readIniString(const char* path, const char* section, const char* key, const char* fallback,
                     char* out, size_t size) {
    if (!out || size == 0) return 0;
    std::string value;
    // A null fallback counts as empty.
    if (!findIniValue(path, section, key, value)) value = fallback ? fallback : "";
    // Truncates to size - 1: with size 4, "abcdef" copies "abc" and returns 3.
    size_t n = std::min(value.size(), size - 1);
    std::memcpy(out, value.data(), n);
    out[n] = '\0';
    return n;
}
