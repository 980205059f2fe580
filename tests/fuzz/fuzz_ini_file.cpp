// INI files read with profile-string semantics (game.ini, data/font.ini). Every value
// comes back terminated within the caller's buffer, a smaller buffer gives a prefix of what a
// larger one gets, values are trimmed, absent keys give the fallback, and the nine text styles
// and the logo colours read from the file without harm.
#include <cstring>

#include "app/base/ini_file.h"
#include "app/base/settings.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::enterScratch();
    fuzz::makeDirectories("data");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::writeFile("data/font.ini", data, size);
    static const char* const Queries[][2] = {
        {"Path", "GamePath"}, {"Supervisor", "Code"}, {"FontMenuBig", "Font"}, {"FontMenuBig", "Size"},
        {"FontGameBig", "ColorTop"}, {"Logo", "Color1"}, {"", ""}, {"a", "b"},
    };
    for (const auto& q : Queries) {
        char big[1024], small[6];
        std::memset(big, 'x', sizeof big);
        std::memset(small, 'x', sizeof small);
        size_t n = readIniString("data/font.ini", q[0], q[1], "fallback", big, sizeof big);
        size_t m = readIniString("data/font.ini", q[0], q[1], "fallback", small, sizeof small);
        // A value may hold NUL bytes of the file; the callers read it up to the first one.
        QV_CHECK(n < sizeof big && big[n] == 0 && std::strlen(big) <= n, "terminated within the buffer");
        QV_CHECK(m < sizeof small && small[m] == 0 && std::strlen(small) <= m, "terminated within a small buffer");
        QV_CHECK(std::memcmp(big, small, m) == 0 && m == std::min(n, sizeof small - 1), "a small buffer gets a prefix");
        if (n > 0 && n < sizeof big - 1) {
            QV_CHECK(big[0] != ' ' && big[0] != '\t' && big[n - 1] != ' ' && big[n - 1] != '\t', "values are trimmed");
        }
    }
    readFontStyles();
    readLogoColours();
    for (int i = 0; i < FontStyleCount; ++i) QV_CHECK(FontStyles[i].font.size() < 256, "font name fits its field");
    return 0;
}
