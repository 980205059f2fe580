// 2D text on screen: centring, gradient, shadow, a wrapped string drawn as one line.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/gl_font_truetype.h"
#include "gl_test_window.h"

namespace {

const char* const TestFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// Bounding box of the pixels brighter than `threshold` on any channel.
struct Box {
    int left = 100000, top = 100000, right = -1, bottom = -1;
};
Box litBox(int threshold = 40) {
    Box box;
    for (int y = 0; y < 240; ++y)
        for (int x = 0; x < 320; ++x) {
            Rgb p = pixelAt(x, y);
            if (std::max({p.r, p.g, p.b}) > threshold) {
                box.left = std::min(box.left, x);
                box.right = std::max(box.right, x);
                box.top = std::min(box.top, y);
                box.bottom = std::max(box.bottom, y);
            }
        }
    return box;
}

class TextDraw : public testing::Test {
protected:
    void SetUp() override {
        REQUIRE_DISPLAY();
        resetGLState();
        ScreenWidth2D = 320;
        ScreenHeight2D = 240;
        ASSERT_EQ(initText(), 1);
        ASSERT_EQ(openFont(font, TestFont, 24), 1);
    }
    void TearDown() override {
        releaseFont(font);
        ScreenWidth2D = 640;
        ScreenHeight2D = 480;
    }
    GLFontTrueType font;
};

TEST_F(TextDraw, CentredInBoxWithGradient) {
    font.topColour[0] = 1, font.topColour[1] = 0, font.topColour[2] = 0;
    font.bottomColour[0] = 0, font.bottomColour[1] = 0, font.bottomColour[2] = 1;
    int id = addText(font, u"HIHIHI");
    ASSERT_GE(id, 0);
    uploadTexts(font);
    int w = textWidth(font, id), h = textHeight(font, id);
    ASSERT_GT(w, 0);
    // The rendered image's own margins: where its ink lies within the w x h rectangle.
    begin2D();
    drawText(font, id, 0, 0, 0, 0, 0, 0);
    end2D();
    Box ink = litBox();
    glClear(GL_COLOR_BUFFER_BIT);

    const int bx = 37, by = 51, bw = 250, bh = 131;
    begin2D();
    drawText(font, id, bx, by, bw, bh, 1, 1);
    end2D();
    writeFramePng(scratchDirectory() + "/text_centred.png");
    Box placed = litBox();
    int x0 = bx + (bw - w) / 2, y0 = by + (bh - h) / 2;
    EXPECT_EQ(placed.left, x0 + ink.left);
    EXPECT_EQ(placed.top, y0 + ink.top);
    // The string's rectangle is centred in the box to within one pixel.
    EXPECT_LE(std::abs((x0 + w / 2.0) - (bx + bw / 2.0)), 1.0);
    EXPECT_LE(std::abs((y0 + h / 2.0) - (by + bh / 2.0)), 1.0);

    // Vertical gradient: red at the top of the letters, blue at the bottom.
    int column = placed.left + 1;  // the stem of the H
    Rgb top = pixelAt(column, placed.top + 1), bottom = pixelAt(column, placed.bottom - 1);
    EXPECT_GT(top.r, 150);
    EXPECT_GT(top.r, top.b);
    EXPECT_GT(bottom.b, 150);
    EXPECT_GT(bottom.b, bottom.r);
    EXPECT_EQ(top.g, 0);
}

TEST_F(TextDraw, ShadowNeedsBothOffsets) {
    int id = addText(font, u"I");
    ASSERT_GE(id, 0);
    uploadTexts(font);
    font.shadowColour[1] = 1.0f;  // green shadow, white text
    struct Case {
        int dx, dy;
        bool shadow;
    } cases[] = {{2, 0, false}, {0, 3, false}, {3, 3, true}};
    for (const Case& c : cases) {
        glClear(GL_COLOR_BUFFER_BIT);
        font.shadowOffset[0] = c.dx;
        font.shadowOffset[1] = c.dy;
        begin2D();
        drawText(font, id, 100, 100, 0, 0, 0, 0);
        end2D();
        int greenOnly = 0;  // shadow pixels that the white text does not cover
        for (int y = 90; y < 150; ++y)
            for (int x = 90; x < 150; ++x) {
                Rgb p = pixelAt(x, y);
                greenOnly += p.g > 100 && p.r < 30;
            }
        EXPECT_EQ(greenOnly > 20, c.shadow) << c.dx << "," << c.dy << ": " << greenOnly;
    }
}

TEST_F(TextDraw, WrappedStringDrawsAsOneLine) {
    int id = addTextUTF8(font, "Wrapped line");
    ASSERT_GE(id, 0);
    int w = textWidth(font, id);
    // Push the cursor near the right edge so that the same text must wrap.
    GLFontTrueTypeBuffer& page = *font.pages.last();
    page.cursorX = 256 - w / 2;
    int wrapped = addTextUTF8(font, "Wrapped line");
    ASSERT_GE(wrapped, 0);
    ASSERT_EQ(font.pages.size(), 1u);
    uploadTexts(font);
    begin2D();
    drawText(font, id, 10, 20, 0, 0, 0, 0);
    drawText(font, wrapped, 10, 120, 0, 0, 0, 0);
    end2D();
    int h = textHeight(font, id);
    for (int y = 0; y < h; ++y)
        for (int x = 10; x < 10 + w; ++x) {
            Rgb a = pixelAt(x, 20 + y), b = pixelAt(x, 120 + y);
            ASSERT_EQ(a.r, b.r) << x << "," << y;
        }
}

// What it leaves of the GL state is checked in draw_state_test.cpp.
TEST_F(TextDraw, UnknownIdDrawsNothing) {
    begin2D();
    drawText(font, -1, 0, 0, 320, 240, 1, 1);
    end2D();
    Box box = litBox();
    EXPECT_EQ(box.right, -1);
    EXPECT_EQ(textWidth(font, -1), 0);
    EXPECT_EQ(textHeight(font, 123456), 0);
}

TEST_F(TextDraw, GlyphRendersWhite) {
    SDL_Surface* glyph = renderGlyph(font, 'A');
    ASSERT_NE(glyph, nullptr);
    EXPECT_GT(glyph->w, 5);
    EXPECT_EQ(glyph->format->BitsPerPixel, 32);
    SDL_FreeSurface(glyph);
}

TEST(TextFont, MissingFileFails) {
    GLFontTrueType font;
    ASSERT_EQ(initText(), 1);
    EXPECT_EQ(openFont(font, "/nonexistent/font.ttf", 12), 0);
    EXPECT_EQ(addText(font, u"x"), -1);
    FontStyle style;
    style.font = TestFont;
    style.size = 20;
    style.colorTop[1] = 0.5f;
    style.shadowOffset[0] = 2;
    style.shadowOffset[1] = 3;
    EXPECT_EQ(applyFontStyle(font, style), 1);
    EXPECT_EQ(font.size, 20);
    EXPECT_FLOAT_EQ(font.topColour[1], 0.5f);
    EXPECT_EQ(font.shadowOffset[1], 3);
    EXPECT_FLOAT_EQ(font.alpha, 1.0f);
    releaseFont(font);
}

}  // namespace
