// Pixel work without a window: the text atlas (shelf packing with wrapping, the shared id
// counter, the fit rule) and bitmap resampling.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

#include "engine/gl_bitmap2d.h"
#include "engine/gl_font_truetype.h"

namespace {

// A w x h image whose alpha is 255 in column c when c is even, 0 otherwise.
SDL_Surface* stripes(int w, int h) {
    SDL_Surface* s = SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, 32, 0x00FF0000, 0x0000FF00,
                                          0x000000FF, 0xFF000000);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch)[x] =
                (x % 2 == 0) ? 0xFF123456u : 0x00FFFFFFu;
    return s;
}

Uint32 texel(const GLFontTrueTypeBuffer& page, int x, int y) {
    return reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(page.surface->pixels) +
                                           y * page.surface->pitch)[x];
}

int place(GLFontTrueTypeBuffer& page, int w, int h) {
    SDL_Surface* s = stripes(w, h);
    int id = placeTextImage(page, s);
    SDL_FreeSurface(s);
    return id;
}

TEST(TextAtlas, LongStringWrapsOntoNextShelf) {
    GLFontTrueTypeBuffer page;
    page.cursorX = 200;
    int id = place(page, 100, 20);
    ASSERT_GE(id, 0);
    const GLFontTrueTypeString& s = *page.strings.last();
    EXPECT_EQ(s.x, 200);
    EXPECT_EQ(s.y, 0);
    EXPECT_EQ(s.width, 100);
    // Columns 0..55 of the string on shelf 0 (texels 200..255), 56..99 on shelf 1 (0..43).
    EXPECT_EQ(texel(page, 200, 5), 0xFFFFFFFFu);
    EXPECT_EQ(texel(page, 201, 5), 0x00000000u);
    EXPECT_EQ(texel(page, 255, 5), 0x00000000u);  // string column 55 is odd
    EXPECT_EQ(texel(page, 0, 25), 0xFFFFFFFFu);   // string column 56
    EXPECT_EQ(texel(page, 43, 25), 0x00000000u);  // column 99
    EXPECT_EQ(texel(page, 44, 25), 0x00000000u);  // beyond the string
    EXPECT_EQ(page.cursorX, 44 + 8);
    EXPECT_EQ(page.cursorY, 20);
    EXPECT_EQ(page.shelfBottom, 40);
}

TEST(TextAtlas, GapAndCursorClamp) {
    struct Case {
        int startX, w, cursorAfter;
    } cases[] = {
        {0, 30, 38},     // gap of 8 columns
        {220, 30, 255},  // ends at 250: the gap would pass the edge
        {200, 56, 8},    // ends exactly at the edge: the next shelf starts, then the gap
    };
    for (const Case& c : cases) {
        GLFontTrueTypeBuffer page;
        page.cursorX = c.startX;
        ASSERT_GE(place(page, c.w, 10), 0);
        EXPECT_EQ(page.cursorX, c.cursorAfter) << c.startX << "+" << c.w;
    }
}

TEST(TextAtlas, FitRule) {
    struct Case {
        int cursorX, cursorY, w, h;
        bool fits;
    } cases[] = {
        {0, 0, 255, 255, true},
        {0, 0, 10, 256, false},     // taller than a page
        {0, 230, 10, 26, false},    // y + h must stay below 256
        {0, 229, 10, 26, true},
        {200, 200, 100, 27, true},  // one wrap: 200 + 2*27 = 254
        {200, 200, 100, 28, false}, // 200 + 2*28 = 256
        {0, 0, 600, 60, true},      // two wraps: 3*60 = 180
        {0, 0, 600, 90, false},     // 3*90 = 270
    };
    for (const Case& c : cases) {
        GLFontTrueTypeBuffer page;
        page.cursorX = c.cursorX;
        page.cursorY = page.shelfBottom = c.cursorY;
        EXPECT_EQ(place(page, c.w, c.h) >= 0, c.fits) << c.cursorX << "," << c.cursorY << " " << c.w << "x" << c.h;
        if (!c.fits) {
            EXPECT_EQ(page.strings.size(), 0u);
            EXPECT_EQ(page.surface, nullptr);
        }
    }
}

TEST(TextAtlas, WrappingBelowATallerStringGoesToANewPage) {
    GLFontTrueTypeBuffer page;
    ASSERT_GE(place(page, 100, 40), 0);
    // A 20-high string would continue at row 40 while the drawing expects row 20.
    EXPECT_EQ(place(page, 200, 20), -1);
    EXPECT_GE(place(page, 100, 20), 0);  // no wrap needed: fine
}

TEST(TextAtlas, IdsAreSharedAndNeverReused) {
    GLFontTrueTypeBuffer a, b;
    int first = nextTextId();
    EXPECT_EQ(place(a, 10, 10), first);
    EXPECT_EQ(place(b, 10, 10), first + 1);
    EXPECT_EQ(place(a, 10, 300), -1);
    EXPECT_EQ(place(a, 10, 10), first + 2);
}

}  // namespace


namespace {

uint32_t readBig32(const std::vector<char>& b, size_t at) {
    return (uint32_t(uint8_t(b[at])) << 24) | (uint32_t(uint8_t(b[at + 1])) << 16) | (uint32_t(uint8_t(b[at + 2])) << 8) |
           uint8_t(b[at + 3]);
}
uint16_t readBig16(const std::vector<char>& b, size_t at) { return uint16_t((uint8_t(b[at]) << 8) | uint8_t(b[at + 1])); }

// DejaVu Sans with every advance width set to 0: each glyph then starts where the first did,
// and a later one with a negative left bearing (T, j) reaches left of the line's start, the
// shape of the damaged fonts that made SDL_ttf write before its surface. With `tall`, the
// font's ascender is some fifteen em instead, which asked SDL_ttf for a surface of gigabytes.
std::string damagedFont(bool tall) {
    std::ifstream in("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", std::ios::binary);
    std::vector<char> b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    size_t hhea = 0, hmtx = 0;
    for (int i = 0, tables = readBig16(b, 4); i < tables; ++i) {
        size_t record = 12 + 16 * i;
        std::string tag(&b[record], 4);
        if (tag == "hhea") hhea = readBig32(b, record + 8);
        if (tag == "hmtx") hmtx = readBig32(b, record + 8);
    }
    if (tall) {
        b[hhea + 4] = 0x75;  // ascender 30000 units of a 2048-unit em
        b[hhea + 5] = 0x30;
    } else {
        for (int i = 0, metrics = readBig16(b, hhea + 34); i < metrics; ++i) b[hmtx + 4 * i] = b[hmtx + 4 * i + 1] = 0;
    }
    std::string path = ::testing::TempDir() + (tall ? "tall.ttf" : "no_advances.ttf");
    std::ofstream(path, std::ios::binary).write(b.data(), std::streamsize(b.size()));
    return path;
}

TEST(TextRender, StringsADamagedFontWouldDrawOutsideTheirSurfaceAreRefused) {
    ASSERT_EQ(TTF_WasInit() ? 1 : initText(), 1);
    struct Case {
        const char* what;
        bool damaged;
        const char* text;
        bool drawn;
    } cases[] = {
        {"a sound font draws a T after a T", false, "TT", true},
        {"a sound font draws a j inside a word", false, "Ajax", true},
        {"the first glyph's negative bearing is made up for", true, "T", true},
        {"glyphs that stay right of the start are drawn", true, "AB", true},
        {"a later T would start left of the surface", true, "AT", false},
        {"so would a j, from UTF-8 too", true, "ij", false},
    };
    std::string damagedPath = damagedFont(false);
    for (const Case& c : cases) {
        GLFontTrueType font;
        ASSERT_EQ(openFont(font, c.damaged ? damagedPath.c_str() : "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 18), 1);
        int id = addTextUTF8(font, c.text);
        EXPECT_EQ(c.drawn, id >= 0) << c.what;
        EXPECT_EQ(c.drawn ? 1 : 0, static_cast<int>(font.pages.size())) << c.what;
        releaseFont(font);
    }
    std::remove(damagedPath.c_str());
    // A font whose lines would be absurdly high is refused as it opens, as a missing one is.
    std::string tallPath = damagedFont(true);
    GLFontTrueType tall;
    EXPECT_EQ(0, openFont(tall, tallPath.c_str(), 18));
    EXPECT_EQ(nullptr, tall.font);
    std::remove(tallPath.c_str());
}

TEST(BitmapResize, QuarterSizeSamplesEveryFourthPixel) {
    const int w = 640, h = 480;
    std::vector<unsigned char> rgba(static_cast<size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            unsigned char* p = &rgba[(static_cast<size_t>(y) * w + x) * 4];
            p[0] = static_cast<unsigned char>(x * 7), p[1] = static_cast<unsigned char>(y * 3);
            p[2] = static_cast<unsigned char>(x ^ y), p[3] = 99;
        }
    GLBitmap2D bitmap;
    ASSERT_EQ(bitmapFromRGBA(bitmap, rgba.data(), w, h), 1);
    ASSERT_EQ(resizeBitmap(bitmap, 160, 120), 1);
    EXPECT_EQ(bitmap.ownsPixels, 1);
    ASSERT_EQ(bitmap.surface->w, 160);
    for (int j = 0; j < 120; ++j)
        for (int i = 0; i < 160; ++i) {
            const unsigned char* got = static_cast<unsigned char*>(bitmap.surface->pixels) + j * bitmap.surface->pitch + i * 3;
            const unsigned char* want = &rgba[(static_cast<size_t>(j) * 4 * w + i * 4) * 4];
            ASSERT_EQ(memcmp(got, want, 3), 0) << i << "," << j;
        }
    // Doubling interpolates between neighbours and repeats the last column.
    unsigned char two[8] = {0, 0, 0, 0, 200, 100, 50, 0};
    ASSERT_EQ(bitmapFromRGBA(bitmap, two, 2, 1), 1);
    ASSERT_EQ(resizeBitmap(bitmap, 4, 1), 1);
    const unsigned char* p = static_cast<unsigned char*>(bitmap.surface->pixels);
    EXPECT_EQ(p[3], 100);  // halfway
    EXPECT_EQ(p[9], 200);  // last column: the pixel itself
    EXPECT_EQ(bitmapFromRGBA(bitmap, nullptr, 4, 4), 0);
}

}  // namespace
