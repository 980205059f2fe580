// theme.ini read into the theme settings: a key the file lacks keeps its previous
// value, the font name stays terminated in its field, and a missing file is refused through the
// reporter with the settings untouched.
#include <cstring>

#include "app/base/config_file.h"
#include "app/base/logging.h"
#include "fuzz_support.h"
#include "scene/theme_settings.h"

namespace {

// One key of theme.ini and the count floats it fills, starting at value inside Theme.
struct Field {
    const char* key;
    float* value;
    int count;
};

// Known, distinct values that show whether a field was left alone.
ThemeSettings Reference;

void setReference() {
    // Zeroed first so padding matches byte for byte in the memcmp checks below.
    std::memset(&Reference, 0, sizeof Reference);
    float* all = Reference.light0Position;
    // Writes 21 floats in a row from light0Position, relying on the seven 3-float arrays lying
    // back to back: 0.5, 1.5, up to 20.5.
    for (int i = 0; i < 7 * 3; ++i) all[i] = 0.5f + i;
    Reference.shadowStrength = 0.25f;
    Reference.reflectStrength = 0.75f;
    Reference.cartoonLineWidth = 2.0f;
    Reference.cartoonAlpha = 0.5f;
    // Both colours get 0.1, 0.2 and 0.3.
    for (int i = 0; i < 3; ++i) Reference.cartoonColor[i] = Reference.groundLetterColor[i] = 0.1f * (i + 1);
    std::strcpy(Reference.font, "reference.ttf");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::enterScratch();
    fuzz::makeDirectories("theme/");
    fuzz::makeDirectories("empty/");
    setErrorMode(false);  // a missing theme.ini must not end the run
    setReference();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::writeFile("theme/theme.ini", data, size);
    // Reset every run so that a key this input lacks can be compared with Reference.
    Theme = Reference;
    // Only a file that cannot open may be refused; whatever it holds must read.
    QV_CHECK(readThemeSettings("theme/"), "a theme.ini that opens is read");
    QV_CHECK(std::memchr(Theme.font, 0, sizeof Theme.font) != nullptr, "font name terminated in its field");

    // Parses the same file on its own to learn which keys it holds.
    ZevConfigFile file;
    QV_CHECK(file.load("theme/theme.ini"), "the same file reads");
    Field fields[] = {
        {"Light0_Position", Theme.light0Position, 3}, {"Light0_Ambient", Theme.light0Ambient, 3},
        {"Light0_Diffuse", Theme.light0Diffuse, 3},   {"Light1_Position", Theme.light1Position, 3},
        {"Light1_Ambient", Theme.light1Ambient, 3},   {"Light1_Diffuse", Theme.light1Diffuse, 3},
        {"ShadowColor", Theme.shadowColor, 3},        {"ShadowStrength", &Theme.shadowStrength, 1},
        {"ReflectStrength", &Theme.reflectStrength, 1}, {"CartoonLineWidth", &Theme.cartoonLineWidth, 1},
        {"CartoonColor", Theme.cartoonColor, 3},      {"CartoonAlpha", &Theme.cartoonAlpha, 1},
        {"GroundLetterColor", Theme.groundLetterColor, 3},
    };
    for (const Field& f : fields) {
        std::string value;
        // A key the file holds is skipped; only absent keys are checked.
        if (file.get(f.key, value)) continue;
        // Applies the field's offset within Theme to Reference, which has the same type; for
        // Theme.shadowStrength this gives Reference.shadowStrength.
        const float* was = reinterpret_cast<const float*>(reinterpret_cast<const char*>(&Reference) +
                                                          (reinterpret_cast<const char*>(f.value) -
                                                           reinterpret_cast<const char*>(&Theme)));
        QV_CHECK(std::memcmp(was, f.value, sizeof(float) * f.count) == 0, std::string("absent key keeps its value: ") + f.key);
    }
    std::string font;
    if (!file.get("Font", font)) QV_CHECK(std::strcmp(Theme.font, "reference.ttf") == 0, "absent Font keeps its value");

    // Snapshot after the good read, to compare with after the refused one.
    ThemeSettings read = Theme;
    clearErrorReported();
    // "empty/" never holds a theme.ini, so this read must fail.
    QV_CHECK(!readThemeSettings("empty/"), "a missing theme.ini is refused");
    QV_CHECK(errorReported(), "through the reporter");
    QV_CHECK(std::memcmp(&read, &Theme, sizeof Theme) == 0, "a missing theme.ini changes nothing");
    // Leaves the reporter clear after the expected error.
    clearErrorReported();
    return 0;
}
