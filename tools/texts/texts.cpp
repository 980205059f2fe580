// quorvane-texts: turns the UTF-8 text sources into the UTF-16 files the game reads, and
// checks that a language file carries every key the interface needs.
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "app/base/game_texts.h"
#include "app/base/language_table.h"
#include "app/base/wide_string.h"

namespace {

// Command-line tool with two modes chosen by main: "utf16" takes exactly a source and a target and
// converts, and "check" validates one or more files, stopping at the first that fails and
// returning its code; anything else prints usage and returns 2. Conversion decodes the UTF-8 with
// utf8ToUtf16, refuses the result if it holds any U+FFFD, and writes a byte-order mark and
// little-endian units with CR before each LF. Checking loads the file as a LanguageTable and needs
// a non-empty text for every TextId key plus the two level-set keys.
int usage() {
    std::fprintf(stderr,
                 "usage: quorvane-texts utf16 SOURCE.txt OUT.txt   convert UTF-8 to UTF-16LE with a byte-order mark\n"
                 "       quorvane-texts check FILE.txt...          check UTF-16 language files for every key\n");
    return 2;
}

bool readWhole(const char* path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream s;
    s << in.rdbuf();
    out = s.str();
    return true;
}

int convert(const char* source, const char* target) {
    std::string text;
    if (!readWhole(source, text)) {
        std::fprintf(stderr, "quorvane-texts: cannot read %s\n", source);
        return 1;
    }
    std::u16string wide = utf8ToUtf16(text);
    // A U+FFFD anywhere in the result fails, whether it came from a decoding error or was in the
    // source.
    if (wide.find(u'\xFFFD') != std::u16string::npos) {
        std::fprintf(stderr, "quorvane-texts: %s is not valid UTF-8\n", source);
        return 1;
    }
    std::string bytes = "\xFF\xFE";
    for (char16_t unit : wide) {
        if (unit == u'\n') {  // lines end with CR LF, as text editors of UTF-16 files write them
            bytes += std::string("\r\0", 2);
        }
        // Low byte first, e.g. U+00E9 becomes E9 00.
        bytes.push_back(static_cast<char>(unit & 0xFF));
        bytes.push_back(static_cast<char>(unit >> 8));
    }
    std::ofstream out(target, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // A target that could not be opened also ends here, since writes to a failed stream leave its
    // failbit set.
    if (!out.flush()) {
        std::fprintf(stderr, "quorvane-texts: cannot write %s\n", target);
        return 1;
    }
    return 0;
}

int check(const char* path) {
    LanguageTable table;
    if (!loadLanguageTable(table, path)) {
        std::fprintf(stderr, "quorvane-texts: %s cannot be read as a UTF-16 text file\n", path);
        return 1;
    }
    WideString value;
    for (int i = 0; i < TextCount; ++i) {
        const char* key = textKey(static_cast<TextId>(i));
        if (!findText(table, key, value) || value.empty()) {
            std::fprintf(stderr, "quorvane-texts: %s has no text for key '%s'\n", path, key);
            return 1;
        }
    }
    WideString file;
    // Only the presence of these two keys is checked; unlike the TextId keys, their values may be
    // empty.
    if (!findText(table, "PravelLevelName1", value) || !findText(table, "PravelLevel1", file)) {
        std::fprintf(stderr, "quorvane-texts: %s names no level set\n", path);
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::strcmp(argv[1], "utf16") == 0) return convert(argv[2], argv[3]);
    if (argc >= 3 && std::strcmp(argv[1], "check") == 0) {
        // Files after the first failing one are not checked.
        for (int i = 2; i < argc; ++i)
            if (int rc = check(argv[i])) return rc;
        return 0;
    }
    return usage();
}
