// Theme settings files, the theme count, the theme of each level, and the letter tiles.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "app/base/logging.h"
#include "scene/letters.h"
#include "scene/theme.h"
#include "scene/theme_settings.h"

namespace {

// Gives each test its own folder under the test temp directory, with a trailing slash so that file
// names can be appended. An mkdir failure such as an existing folder is ignored, so reruns reuse
// it.
std::string tempDir(const char* name) {
    std::string dir = testing::TempDir() + name + "/";
    mkdir(dir.c_str(), 0755);
    return dir;
}

// The temporary stream writes and closes at the end of the statement; write errors are not
// checked.
void writeFile(const std::string& path, const std::string& text) {
    std::ofstream(path) << text;
}

// Reads the whole file; a missing file yields an empty string.
std::string readFile(const std::string& path) {
    std::stringstream s;
    s << std::ifstream(path).rdbuf();
    return s.str();
}

// Every component gets a distinct value, and light 1's position is light 0's negated, so a field
// read into the wrong slot shows up.
ThemeSettings sampleSettings() {
    ThemeSettings s;
    const float position[3] = {1.5f, 2, -0.25f};
    for (int k = 0; k < 3; ++k) {
        s.light0Position[k] = position[k];
        s.light0Ambient[k] = 0.1f * (k + 1);
        s.light0Diffuse[k] = 0.9f;
        s.light1Position[k] = -position[k];
        s.light1Ambient[k] = 0.05f;
        s.light1Diffuse[k] = 0.3f + 0.1f * k;
        s.shadowColor[k] = 0.1f;
        s.cartoonColor[k] = 0.02f * k;
        s.groundLetterColor[k] = 0.8f - 0.2f * k;
    }
    s.shadowStrength = 0.55f;
    s.reflectStrength = 0.3f;
    s.cartoonLineWidth = 2;
    s.cartoonAlpha = 0.75f;
    // snprintf cuts the name to the field and always ends it with a NUL.
    std::snprintf(s.font, sizeof s.font, "%s", "lettres.ttf");
    return s;
}

// The written text uses two decimals for every number, even the integer line width, and puts a
// blank line after each group: light 0, light 1, then the rest.
TEST(ThemeSettingsFile, CanonicalFileHasThreeGroupsAndReadsBack) {
    std::string dir = tempDir("canonical");
    ThemeSettings written = sampleSettings();
    ASSERT_TRUE(writeThemeSettings((dir + "theme.ini").c_str(), written));
    EXPECT_EQ(readFile(dir + "theme.ini"),
              "Light0_Position=1.50,2.00,-0.25\nLight0_Ambient=0.10,0.20,0.30\nLight0_Diffuse=0.90,0.90,0.90\n\n"
              "Light1_Position=-1.50,-2.00,0.25\nLight1_Ambient=0.05,0.05,0.05\nLight1_Diffuse=0.30,0.40,0.50\n\n"
              "ShadowColor=0.10,0.10,0.10\nShadowStrength=0.55\nReflectStrength=0.30\nCartoonLineWidth=2.00\n"
              "CartoonColor=0.00,0.02,0.04\nGroundLetterColor=0.80,0.60,0.40\nCartoonAlpha=0.75\n"
              "Font=lettres.ttf\n\n");
    // Defaults first, so the values checked below can only have come from the file.
    Theme = ThemeSettings();
    // Takes the directory, not the file, and reads theme.ini inside it.
    ASSERT_TRUE(readThemeSettings(dir.c_str()));
    EXPECT_FLOAT_EQ(Theme.light0Position[2], -0.25f);
    EXPECT_FLOAT_EQ(Theme.light1Diffuse[2], 0.5f);
    EXPECT_FLOAT_EQ(Theme.shadowStrength, 0.55f);
    EXPECT_FLOAT_EQ(Theme.cartoonAlpha, 0.75f);
    EXPECT_FLOAT_EQ(Theme.groundLetterColor[2], 0.4f);
    EXPECT_STREQ(Theme.font, "lettres.ttf");
}

// A key the file lacks (or cannot parse) keeps the value the previous theme gave it.
TEST(ThemeSettingsFile, MissingOrBrokenKeysKeepTheirPreviousValue) {
    // Starting from known values makes the kept ones recognisable.
    Theme = sampleSettings();
    std::string dir = tempDir("partial");
    // "oops" does not parse and "1,2" gives two of three components; ReflectStrength is absent
    // altogether.
    writeFile(dir + "theme.ini", "ShadowStrength=0.9\nLight0_Position=oops\nLight1_Diffuse=1,2\nFont=other.ttf\n");
    ASSERT_TRUE(readThemeSettings(dir.c_str()));
    EXPECT_FLOAT_EQ(Theme.shadowStrength, 0.9f);
    EXPECT_FLOAT_EQ(Theme.light0Position[0], 1.5f);
    // The partial triple is dropped whole: even its first component keeps 0.3 instead of taking 1.
    EXPECT_FLOAT_EQ(Theme.light1Diffuse[0], 0.3f);
    EXPECT_FLOAT_EQ(Theme.reflectStrength, 0.3f);
    EXPECT_STREQ(Theme.font, "other.ttf");
}

TEST(ThemeSettingsFile, OverlongFontNameIsCutToItsField) {
    std::string dir = tempDir("longfont");
    std::string name(400, 'f');
    writeFile(dir + "theme.ini", "Font=" + name + "\n");
    ASSERT_TRUE(readThemeSettings(dir.c_str()));
    // Of 400 characters, the first 255 are kept.
    EXPECT_EQ(std::string(Theme.font), name.substr(0, 255));
}

TEST(ThemeSettingsFile, MissingFileIsReportedToTheFatalReporter) {
    setErrorMode(false);
    EXPECT_FALSE(readThemeSettings("no/such/theme/"));
    EXPECT_TRUE(errorReported());
    // Restores the error mode so that later tests run with it on.
    setErrorMode(true);
}

TEST(ThemeCount, NumbersMustFollowEachOther) {
    struct Case {
        const char* name;
        std::vector<int> present;
        int probed;
        bool ok;
        int count;
    };
    // A gap in the numbering fails after counting; without theme1 nothing is counted; numbers past
    // the probe limit are not looked at.
    const Case cases[] = {
        {"none", {}, 3, false, 0},  // no board to play on: start-up stops, saying so
        {"one", {1}, 3, true, 1},
        {"one and two", {1, 2}, 3, true, 2},
        {"one and three", {1, 3}, 3, false, 2},
        {"only two", {2}, 3, false, 1},
        {"beyond the probe", {1, 2, 3}, 2, true, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A separate root for each case keeps one case's folders out of the next.
        std::string root = tempDir(("themes_" + std::string(c.name)).c_str());
        for (int n : c.present) {
            std::string dir = root + "theme" + std::to_string(n) + "/";
            mkdir(dir.c_str(), 0755);
            writeFile(dir + "theme.ini", "Font=x.ttf\n");
        }
        testing::internal::CaptureStderr();
        // The numbers are appended to this prefix, so theme1 becomes root/theme1/.
        EXPECT_EQ(enumerateThemesUnder((root + "theme").c_str(), c.probed), c.ok);
        std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(ThemeCount, c.count);
        // The numbering message is expected only when enumeration fails with some themes found,
        // and the missing-file message only when none were found.
        EXPECT_EQ(err.find("Erreur, les themes doivent avoir des num\xe9ros qui se suivent !\n") != std::string::npos,
                  !c.ok && c.count > 0);
        EXPECT_EQ(err.find("No theme found: " + root + "theme1/theme.ini is missing\n") != std::string::npos, c.count == 0);
    }
}

TEST(ThemeCount, LevelsChangeThemeEveryFourLevels) {
    struct Case {
        int level, themes, index;
    } const cases[] = {{0, 1, 0}, {3, 1, 0}, {4, 1, 0}, {11, 1, 0}, {0, 3, 0}, {3, 3, 0},
                       {4, 3, 1}, {7, 3, 1}, {8, 3, 2}, {12, 3, 0}, {17, 2, 0}, {5, 0, 0}};
    // The expected values follow (level / 4) % themes, with 0 themes giving 0. For example, level
    // 8 with 3 themes gives 2 % 3 = 2, and level 17 with 2 themes gives 4 % 2 = 0.
    for (const Case& c : cases)
        EXPECT_EQ(themeIndexForLevel(c.level, c.themes), c.index) << c.level << " of " << c.themes;
}

// One glyph pixel grows into the ring of the 7 x 7 kernel, blurred; far from the glyph the
// ground keeps the floor tile exactly.
TEST(LetterTiles, RingBandBlendsTheTileOnlyNearTheGlyph) {
    const int S = LetterTextureSize;
    std::vector<unsigned char> tile(S * S * 3), alpha(S * S), ground(S * S * 3);
    // Tile bytes vary from 20 to 219 in a pattern, so a copied pixel and a blended one can be told
    // apart.
    for (int p = 0; p < S * S * 3; ++p) tile[p] = static_cast<unsigned char>((p * 37) % 200 + 20);
    // A single fully covered glyph pixel, drawn in white.
    const unsigned char coverage[1] = {255};
    const float colour[3] = {1, 1, 1};
    composeLetterTiles(tile.data(), coverage, 1, 1, colour, alpha.data(), ground.data());
    // The glyph pixel lands at column 31, row 59; its ring passes 3 pixels away, not through it.
    auto a = [&](int x, int y) { return static_cast<int>(alpha[y * S + x]); };
    EXPECT_EQ(a(31, 59), 0);
    EXPECT_GT(a(31, 56), 150);
    EXPECT_GT(a(28, 59), 150);
    EXPECT_GT(a(34, 58), 150);
    EXPECT_EQ(a(31, 50), 0);
    EXPECT_EQ(a(20, 20), 0);
    // The first pixel, (20,20) and (31,50) all lie outside the band, so their first bytes must
    // equal the tile's.
    for (int p : {0, (20 * S + 20) * 3, (50 * S + 31) * 3}) EXPECT_EQ(ground[p], tile[p]) << p;
    int p = (56 * S + 31) * 3;
    // Only glyph pixels carry the letter colour: the band around it pulls the tile to half.
    int expected = ((tile[p] >> 1) * a(31, 56) + tile[p] * (255 - a(31, 56))) / 255;
    EXPECT_EQ(ground[p], expected);
}

TEST(LetterTiles, EmptyGlyphGivesTheTileAndNoShadow) {
    const int S = LetterTextureSize;
    // Alpha starts at 9 so that the expected all-zero result shows it was overwritten.
    std::vector<unsigned char> tile(S * S * 3, 77), alpha(S * S, 9), ground(S * S * 3);
    const float colour[3] = {1, 0.5f, 0};
    composeLetterTiles(tile.data(), nullptr, 0, 0, colour, alpha.data(), ground.data());
    EXPECT_EQ(ground, tile);
    EXPECT_EQ(alpha, std::vector<unsigned char>(S * S, 0));
}

// A glyph bigger than the texture is cut at its edges instead of writing past them.
TEST(LetterTiles, OversizedGlyphIsClipped) {
    const int S = LetterTextureSize, W = 90, H = 100;
    std::vector<unsigned char> tile(S * S * 3, 100), alpha(S * S), ground(S * S * 3);
    std::vector<unsigned char> coverage(W * H, 255);
    const float colour[3] = {0, 0, 0};
    composeLetterTiles(tile.data(), coverage.data(), W, H, colour, alpha.data(), ground.data());
    // Row 30, column 32 lies inside the glyph, where coverage is full.
    EXPECT_EQ(alpha[30 * S + 32], 255);
    EXPECT_LT(alpha[63 * S + 32], 255);  // below the glyph's last row only the band reaches
}

}  // namespace

namespace {

// The ground blends over the reflection; when the ground model has no material of its own,
// the shared default material must stay as it is for every other model.
TEST(GroundMaterial, TheSharedDefaultMaterialIsNeverMadeTransparent) {
    // The ground's one object shares the other model's default material.
    Modele3D other, ground;
    Objet3D* o = other.addObject();
    o->setMaterial(Materials.findOrCreate("(default)"));
    Materials.release(o->material);  // findOrCreate's reference: the object holds its own
    Objet3D* g = ground.addObject();
    g->setMaterial(o->material);
    Material* shared = o->material;
    // For the shared default, the ground gets a material of its own, set on its object and made
    // transparent with blend mode 5, while the shared one and the other model keep theirs
    // unchanged.
    Material* taken = takeGroundMaterial(ground);
    ASSERT_TRUE(taken);
    EXPECT_NE(taken, shared);
    EXPECT_EQ(g->material, taken);
    EXPECT_EQ(taken->blendMode, 5u);
    EXPECT_TRUE(taken->flags & Transparency);
    EXPECT_FALSE(shared->flags & Transparency);
    EXPECT_EQ(o->material, shared);

    Modele3D own;
    Objet3D* p = own.addObject();
    Material* sol = own.addMaterial("sol of a test theme");
    p->setMaterial(sol);
    // A material the model owns is returned as it is and made transparent in place.
    EXPECT_EQ(takeGroundMaterial(own), sol);
    EXPECT_TRUE(sol->flags & Transparency);
    Modele3D empty;
    // A model without objects has no ground material.
    EXPECT_EQ(takeGroundMaterial(empty), nullptr);
}

}  // namespace
