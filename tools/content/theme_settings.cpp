// theme.ini in its canonical layout.
#include "theme_settings.h"

#include <cstdio>

// The braced list fills ThemeSettings strictly by member order, three floats per array and one per
// scalar, ending with the font name; reordering the struct's members would move these values to
// other keys without any compile error.
ThemeSettings firstThemeSettings() {
    ThemeSettings s = {
        {-0.50f, 1.00f, 0.60f}, {0.25f, 0.24f, 0.22f}, {0.85f, 0.80f, 0.70f},
        {0.70f, 0.50f, -0.60f}, {0.00f, 0.00f, 0.00f}, {0.22f, 0.26f, 0.38f},
        {0.03f, 0.04f, 0.10f},  0.55f,                  0.25f,
        2.00f,                  {0.28f, 0.14f, 0.03f},  {0.98f, 0.80f, 0.42f},
        0.85f,                  "lettres.ttf"};
    return s;
}

namespace {

// Writes "key=x,y,z" with two decimals and a newline, e.g. ("ShadowColor", {0.22, 0.26, 0.38})
// gives "ShadowColor=0.22,0.26,0.38\n"; snprintf truncates anything longer than the buffer.
std::string triple(const char* key, const float v[3]) {
    char line[160];
    snprintf(line, sizeof line, "%s=%1.2f,%1.2f,%1.2f\n", key, v[0], v[1], v[2]);
    return line;
}

std::string single(const char* key, float v) {
    char line[96];
    snprintf(line, sizeof line, "%s=%1.2f\n", key, v);
    return line;
}

}  // namespace

std::string themeIniText(const ThemeSettings& s) {
    return triple("Light0_Position", s.light0Position) + triple("Light0_Ambient", s.light0Ambient) +
           triple("Light0_Diffuse", s.light0Diffuse) + "\n" + triple("Light1_Position", s.light1Position) +
           triple("Light1_Ambient", s.light1Ambient) + triple("Light1_Diffuse", s.light1Diffuse) + "\n" +
           triple("ShadowColor", s.shadowColor) + single("ShadowStrength", s.shadowStrength) +
           single("ReflectStrength", s.reflectStrength) + single("CartoonLineWidth", s.cartoonLineWidth) +
           triple("CartoonColor", s.cartoonColor) + triple("GroundLetterColor", s.groundLetterColor) +
           single("CartoonAlpha", s.cartoonAlpha) + "Font=" + s.font + "\n\n";
}

// The text is built even if fopen failed; ok ends true only when the file opened, every byte was
// written and fclose succeeded, so an error flushing buffered data at close also reports failure.
bool writeThemeIni(const std::string& path, const ThemeSettings& settings) {
    FILE* file = fopen(path.c_str(), "wb");
    std::string text = themeIniText(settings);
    bool ok = file && fwrite(text.data(), 1, text.size(), file) == text.size();
    if (file && fclose(file) != 0) ok = false;
    if (!ok) fprintf(stderr, "writeThemeIni: %s: cannot write the file\n", path.c_str());
    return ok;
}
