// The generated images and settings: sizes and channels the game expects, tiles without seams,
// glows that fade out before their border, the arrow shadow's direction, theme.ini's keys.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "app/base/config_file.h"
#include "content_fixture.h"

namespace {

// One expected image: its path under the data/gfx directory, and the width, height and channel
// count that readPng must report for it.
struct ImageCase {
    const char* file;
    int width, height, channels;
};

// Listing an image here checks only its size and channels; the seam, fade and shadow tests below
// keep their own file lists.
const ImageCase Images[] = {
    {"theme1/texture/echec.png", 64, 64, 3},        {"theme1/texture/shadowarrow.png", 64, 64, 4},
    {"theme1/texture/objet.png", 128, 128, 3},      {"theme1/texture/objeton.png", 128, 128, 3},
    {"theme1/texture/lettrefx.png", 128, 128, 3},   {"theme1/texture/flecheon.png", 128, 128, 3},
    {"theme1/texture/flecheof.png", 128, 128, 3},   {"theme1/texture/halo.png", 128, 128, 4},
    {"theme1/texture/halo2.png", 128, 128, 4},      {"theme1/texture/bordure.png", 128, 128, 3},
    {"theme1/texture/mur.png", 256, 256, 3},        {"theme1/texture/murhaut.png", 128, 128, 3},
    {"theme1/texture/sol.png", 128, 128, 3},        {"theme1/texture/fond.png", 256, 256, 3},
    {"theme1/texture/etoile.png", 64, 64, 4},       {"2d/pointeur.png", 64, 64, 4},
    {"2d/particule1.png", 64, 64, 4},               {"2d/selection.png", 256, 64, 4},
    {"2d/fondmenu.png", 256, 256, 3},               {"2d/logo.png", 128, 128, 3},
};

// The result of readPng is not looked at here, so a file that fails to load shows up only through
// the callers' size and channel checks.
PngImage image(const std::string& file) {
    PngImage png;
    readPng(gfxPath(file), png);
    return png;
}

// Offset of channel c at (x, y) in row-major, interleaved pixels. For example, in a 64-wide RGBA
// image the alpha of (2, 1) is at (1*64+2)*4+3 = 267. The size_t cast keeps the row product out of
// int. There is no bounds check, so callers must keep x, y and c in range.
int channel(const PngImage& png, int x, int y, int c) {
    return png.pixels[(static_cast<size_t>(y) * png.width + x) * png.channels + c];
}

TEST(ContentImages, HaveTheSizeAndChannelsTheGameReads) {
    for (const ImageCase& c : Images) {
        PngImage png = image(c.file);
        EXPECT_EQ(png.width, c.width) << c.file;
        EXPECT_EQ(png.height, c.height) << c.file;
        EXPECT_EQ(png.channels, c.channels) << c.file;
    }
}

// Every pixel of the letter tile must be the mean of the 2x2 block of sol.png it covers, within 1
// per channel. Only the widths are asserted, so sol.png must also be at least twice as tall as the
// tile, or the reads leave its pixels.
TEST(ContentImages, LetterFloorTileIsTheGroundPatternAtHalfSize) {
    PngImage tile = image("theme1/texture/echec.png"), ground = image("theme1/texture/sol.png");
    ASSERT_EQ(tile.width * 2, ground.width);
    int worst = 0;
    for (int y = 0; y < tile.height; ++y)
        for (int x = 0; x < tile.width; ++x)
            for (int c = 0; c < 3; ++c) {
                // The four ground samples are summed and then divided with integer division, which
                // truncates. For example, 10+11+11+11 = 43 gives 10, so a tile value of 11 still
                // passes with a difference of 1.
                int sum = 0;
                for (int j = 0; j < 2; ++j)
                    for (int i = 0; i < 2; ++i) sum += channel(ground, 2 * x + i, 2 * y + j, c);
                // Only the three colour channels are compared, so alpha would go unchecked even if
                // either image had it.
                worst = std::max(worst, std::abs(channel(tile, x, y, c) - sum / 4));
            }
    EXPECT_LE(worst, 1);
}

// Mean colour step between neighbouring pixels across the tile's wrap (last column to first)
// and inside it: a seam shows as a wrap step much larger than the usual one.
double meanStep(const PngImage& png, bool acrossWrap, bool horizontal) {
    double total = 0;
    int count = 0;
    // n runs along the direction of the step and m counts the lines across it. For a horizontal
    // step on a 128x64 image, n = 128 columns and m = 64 rows.
    int n = horizontal ? png.width : png.height, m = horizontal ? png.height : png.width;
    for (int k = 0; k < m; ++k)
        for (int i = 0; i + 1 < n; ++i) {
            // Across the wrap the pair is always (last, first), and the break below ends the inner
            // loop after one pass, so each line gives one sample. Inside the tile, every adjacent
            // pair (i, i+1) gives one sample.
            int a = acrossWrap ? n - 1 : i, b = acrossWrap ? 0 : i + 1;
            // A sample is the sum of the three channel differences, so the mean lies between 0 and
            // 765 rather than 0 and 255.
            for (int c = 0; c < 3; ++c)
                total += horizontal ? std::abs(channel(png, a, k, c) - channel(png, b, k, c))
                                    : std::abs(channel(png, k, a, c) - channel(png, k, b, c));
            ++count;
            if (acrossWrap) break;
        }
    return total / count;
}

TEST(ContentImages, TilingTexturesRepeatWithoutSeams) {
    struct TileCase {
        const char* file;
        bool vertical;  // also tiles top to bottom
    };
    const TileCase tiles[] = {{"theme1/texture/mur.png", true},     {"theme1/texture/murhaut.png", true},
                              {"theme1/texture/sol.png", true},     {"theme1/texture/bordure.png", false},
                              {"theme1/texture/lettrefx.png", true}, {"2d/fondmenu.png", true}};
    for (const TileCase& t : tiles) {
        PngImage png = image(t.file);
        // Stops at an image that did not load before meanStep divides by its sample count.
        ASSERT_GT(png.width, 0) << t.file;
        EXPECT_LT(meanStep(png, true, true), 1.6 * meanStep(png, false, true) + 2) << t.file << " left to right";
        // bordure.png is listed as not vertical, so only its left-to-right wrap is measured.
        if (t.vertical) {
            EXPECT_LT(meanStep(png, true, false), 1.6 * meanStep(png, false, false) + 2) << t.file << " top to bottom";
        }
    }
}

TEST(ContentImages, GlowsAndSpritesFadeOutBeforeTheirBorder) {
    for (const char* file : {"theme1/texture/halo.png", "theme1/texture/halo2.png", "theme1/texture/etoile.png",
                             "theme1/texture/shadowarrow.png", "2d/particule1.png", "2d/selection.png"}) {
        PngImage png = image(file);
        // Alpha is channel 3, so a 3-channel file would make channel() read past each pixel. As an
        // ASSERT, this also skips every file after the first failure.
        ASSERT_EQ(png.channels, 4) << file;
        int edge = 0, peak = 0;
        for (int y = 0; y < png.height; ++y)
            for (int x = 0; x < png.width; ++x) {
                int a = channel(png, x, y, 3);
                peak = std::max(peak, a);
                // Only the one-pixel ring around the image counts as its edge; any alpha above 0
                // there fails.
                if (x == 0 || y == 0 || x == png.width - 1 || y == png.height - 1) edge = std::max(edge, a);
            }
        EXPECT_EQ(edge, 0) << file << " would bleed over its quad's border";
        // A peak of more than 150 out of 255 rejects a glow whose alpha is all near zero, which
        // would pass the edge check trivially.
        EXPECT_GT(peak, 150) << file << " is too faint";
    }
}

TEST(ContentImages, ArrowShadowIsBlackAndPointsLeft) {
    PngImage png = image("theme1/texture/shadowarrow.png");
    // The lambda and the probe columns assume a 64x64 image. Only the width is asserted here; the
    // size test above checks the height.
    ASSERT_EQ(png.width, 64);
    // Height of the shadow (rows with alpha above half) in each column: tall near the head on
    // the left, thin along the shaft on the right, empty at both ends.
    auto height = [&](int x) {
        int rows = 0;
        // The comparison adds 1 for each row whose alpha is above 128 and 0 otherwise.
        for (int y = 0; y < 64; ++y) rows += channel(png, x, y, 3) > 128;
        return rows;
    };
    EXPECT_EQ(height(1), 0);
    EXPECT_EQ(height(62), 0);
    // For example, a head column 20 rows tall needs the shaft at column 48 to be under 10 rows
    // tall, while the next check keeps it above 0.
    EXPECT_GT(height(28), 2 * height(48));
    EXPECT_GT(height(48), 0);
    // The step of 4 relies on RGBA. Each pixel gets its own EXPECT, so a tinted shadow reports one
    // failure per pixel.
    for (size_t i = 0; i < png.pixels.size(); i += 4) EXPECT_EQ(png.pixels[i] + png.pixels[i + 1] + png.pixels[i + 2], 0);
}

TEST(ThemeSettingsFile, HoldsEveryKeyInItsCanonicalLayout) {
    ZevConfigFile ini;
    ASSERT_TRUE(ini.load(gfxPath("theme1/theme.ini").c_str()));
    const char* triples[] = {"Light0_Position", "Light0_Ambient", "Light0_Diffuse", "Light1_Position", "Light1_Ambient",
                             "Light1_Diffuse", "ShadowColor", "CartoonColor", "GroundLetterColor"};
    for (const char* key : triples) {
        std::string value;
        float v[3];
        ASSERT_TRUE(ini.get(key, value)) << key;
        // sscanf returns the number of fields it converted, so a value such as "1,2" yields 2 and
        // fails.
        EXPECT_EQ(sscanf(value.c_str(), "%f,%f,%f", &v[0], &v[1], &v[2]), 3) << key << "=" << value;
    }
    for (const char* key : {"ShadowStrength", "ReflectStrength", "CartoonLineWidth", "CartoonAlpha"}) {
        std::string value;
        float v;
        ASSERT_TRUE(ini.get(key, value)) << key;
        EXPECT_EQ(sscanf(value.c_str(), "%f", &v), 1) << key;
        // The four scalar strengths and widths may be zero but never negative.
        EXPECT_GE(v, 0) << key;
    }
    std::string font;
    ASSERT_TRUE(ini.get("Font", font));
    EXPECT_EQ(font, "lettres.ttf");
    // The font must sit in the theme1 directory itself, next to theme.ini, not in texture/.
    std::ifstream fontFile(gfxPath("theme1/" + font), std::ios::binary);
    EXPECT_TRUE(fontFile.good()) << "the letter font is not beside theme.ini";

    // Three groups, keys in order, two decimals, an empty line at the end.
    std::ifstream in(gfxPath("theme1/theme.ini"));
    std::stringstream text;
    text << in.rdbuf();
    std::string layout, line;
    while (std::getline(text, line)) layout += line.empty() ? "|" : line.substr(0, line.find('=')) + " ";
    EXPECT_EQ(layout,
              "Light0_Position Light0_Ambient Light0_Diffuse |Light1_Position Light1_Ambient Light1_Diffuse |"
              "ShadowColor ShadowStrength ReflectStrength CartoonLineWidth CartoonColor GroundLetterColor CartoonAlpha Font |");
    std::string shadow;
    ini.get("ShadowStrength", shadow);
    // Four characters such as "0.50" mean one digit before the point and two after, so a strength
    // of 10.00 would fail here.
    EXPECT_EQ(shadow.size(), 4u) << "numbers are written with two decimals";
}

}  // namespace
