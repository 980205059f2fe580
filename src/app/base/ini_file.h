// Reader of Windows-style INI files (game.ini, data/font.ini).
#pragma once
#include <cstddef>

// Copies into `out` (at most size - 1 characters, always terminated) the value of `key` in
// `section` of the plain file `path`: section and key names compared ignoring case, spaces
// trimmed around names and values, ';' lines are comments, the first matching key of the
// first matching section wins. Absent file, section or key: `fallback`. Returns the length
// copied.
size_t readIniString(const char* path, const char* section, const char* key, const char* fallback,
                     char* out, size_t size);
