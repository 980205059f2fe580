// The intro's title cards: 4:3 RGB pictures on a dark ground, each showing what it is for (the
// engine's three-coloured cube, the golden title across the screen, the ivory lettered blocks),
// and made again byte for byte by the content tool.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>

#include "content_fixture.h"

namespace {

struct Rgb {
    int r, g, b;
};
using Test3 = std::function<bool(Rgb)>;

PngImage card(int number) {
    PngImage png;
    readPng(gfxPath("2d/logo" + std::to_string(number) + ".png"), png);
    return png;
}

Rgb at(const PngImage& png, int x, int y) {
    const unsigned char* p = &png.pixels[(static_cast<size_t>(y) * png.width + x) * png.channels];
    return {p[0], p[1], p[2]};
}

// The pixels inside a box (fractions of the picture) that pass `test`, and how far they spread.
struct Found {
    int count = 0;
    int minX = 1 << 30, maxX = -1;
};
Found find(const PngImage& png, double x0, double y0, double x1, double y1, const Test3& test) {
    Found f;
    for (int y = static_cast<int>(y0 * png.height); y < static_cast<int>(y1 * png.height); ++y)
        for (int x = static_cast<int>(x0 * png.width); x < static_cast<int>(x1 * png.width); ++x)
            if (test(at(png, x, y))) {
                ++f.count;
                f.minX = std::min(f.minX, x);
                f.maxX = std::max(f.maxX, x);
            }
    return f;
}

bool gold(Rgb p) { return p.r > 170 && p.g > 0.45 * p.r && p.g < 0.95 * p.r && p.b < 0.6 * p.r; }
bool blue(Rgb p) { return p.b > 140 && p.b > p.r + 40 && p.g > p.r; }
bool coral(Rgb p) { return p.r > 110 && p.r > p.g + 40 && p.r > p.b + 40 && p.g < 0.7 * p.r; }
bool ivory(Rgb p) { return p.r > 195 && p.g > 180 && p.b > 130 && p.r >= p.b; }
bool bright(Rgb p) { return p.r + p.g + p.b > 360; }

TEST(TitleCards, AreFourByThreeRgbPicturesOnADarkGround) {
    for (int n = 1; n <= 3; ++n) {
        PngImage png = card(n);
        ASSERT_EQ(png.width, 1024) << n;
        ASSERT_EQ(png.height, 768) << n;
        ASSERT_EQ(png.channels, 3) << n;
        // The outer band of the picture stays dark, so the fades from and to black are calm.
        long sum = 0, count = 0;
        for (int y = 0; y < png.height; ++y)
            for (int x = 0; x < png.width; ++x) {
                if (x > 40 && x < png.width - 40 && y > 30 && y < png.height - 30) continue;
                Rgb p = at(png, x, y);
                sum += p.r + p.g + p.b;
                ++count;
            }
        EXPECT_LT(sum / (3.0 * count), 30) << n;
    }
}

struct Feature {
    int card;
    const char* what;
    double x0, y0, x1, y1;
    bool (*test)(Rgb);
    int atLeast;
    double widerThan;  // fraction of the picture's width the pixels must spread over
};

const Feature Features[] = {
    {1, "the cube's golden top", 0.35, 0.15, 0.65, 0.45, gold, 4000, 0.1},
    {1, "the cube's blue side", 0.35, 0.25, 0.52, 0.6, blue, 4000, 0.05},
    {1, "the cube's coral side", 0.48, 0.25, 0.65, 0.6, coral, 4000, 0.05},
    {1, "the engine's name", 0.15, 0.65, 0.85, 0.76, bright, 3000, 0.4},
    {2, "the golden title across the screen", 0.0, 0.3, 1.0, 0.52, gold, 10000, 0.7},
    {2, "the tagline", 0.1, 0.58, 0.9, 0.68, bright, 2000, 0.55},
    {3, "the ivory blocks", 0.2, 0.15, 0.9, 0.65, ivory, 60000, 0.55},
    {3, "the golden word", 0.2, 0.33, 0.8, 0.48, gold, 20000, 0.45},
    {3, "the caption", 0.1, 0.8, 0.9, 0.9, bright, 2000, 0.55},
};

TEST(TitleCards, ShowWhatTheyAreFor) {
    for (const Feature& f : Features) {
        Found found = find(card(f.card), f.x0, f.y0, f.x1, f.y1, f.test);
        EXPECT_GE(found.count, f.atLeast) << f.what;
        EXPECT_GT(found.maxX - found.minX, f.widerThan * 1024) << f.what;
    }
}

std::string bytesOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(TitleCards, AreMadeAgainByteForByte) {
    char directory[] = "/tmp/qv-cards-XXXXXX";
    ASSERT_NE(mkdtemp(directory), nullptr);
    std::string command = std::string(QV_CONTENT_TOOL) + " cards " + directory + " " + QV_FONT_SOURCE;
    ASSERT_EQ(std::system(command.c_str()), 0);
    for (int n = 1; n <= 3; ++n) {
        std::string name = "logo" + std::to_string(n) + ".png", again = std::string(directory) + "/" + name;
        EXPECT_EQ(bytesOf(again), bytesOf(gfxPath("2d/" + name))) << name;
        std::remove(again.c_str());
    }
    std::remove(directory);
}

}  // namespace
