// A real theme loaded into a GL window: every part present, wall pieces drawn from their
// display lists, letters scaled so that an M covers exactly one cell on screen.
#include <GL/gl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "app/base/app_state.h"
#include "app/base/settings.h"
#include "board_fixture.h"
#include "engine/gl_font_truetype.h"
#include "engine/render_paths.h"
#include "game/level_file.h"
#include "gl_test_window.h"
#include "scene/letters.h"
#include "scene/menu_scene.h"
#include "scene/theme.h"
#include "scene/theme_settings.h"

namespace {

const float CellSize = 0.0625f;

// The game directory is the working directory, as for the game itself.
class ThemeDisplay : public ::testing::Test {
protected:
    void SetUp() override {
        REQUIRE_DISPLAY();
        ASSERT_TRUE(startScene());
        resetGLState();
        ASSERT_TRUE(loadLevelFile("data/level/french.lvl"));
        ASSERT_TRUE(enumerateThemes());
        ASSERT_EQ(ThemeCount, 1);
        if (!ThemeData.loaded) {
            ASSERT_TRUE(loadTheme(0));
        }
    }
};

// Looks straight down at the board plane with one cell spanning `pixelsPerCell` pixels.
void lookDown(float pixelsPerCell) {
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    float halfW = viewport[2] / pixelsPerCell * CellSize / 2, halfH = viewport[3] / pixelsPerCell * CellSize / 2;
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(-halfW, halfW, -halfH, halfH, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glRotatef(90, 1, 0, 0);  // +y towards the viewer, +z (rows) down the screen
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

// Leftmost and rightmost columns (top and bottom rows) of the lit pixels.
void litSpan(int& left, int& right, int& lit, int* top = nullptr, int* bottom = nullptr) {
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    int w = viewport[2], h = viewport[3];
    std::vector<unsigned char> frame = readFrame(w, h);
    left = w, right = -1, lit = 0;
    int low = h, high = -1;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const unsigned char* p = &frame[(static_cast<size_t>(y) * w + x) * 3];
            if (p[0] + p[1] + p[2] < 60) continue;
            ++lit;
            if (x < left) left = x;
            if (x > right) right = x;
            if (y < low) low = y;
            if (y > high) high = y;
        }
    // The frame's rows run bottom-up.
    if (top) *top = h - 1 - high;
    if (bottom) *bottom = h - 1 - low;
}

TEST_F(ThemeDisplay, EveryPartOfTheThemeIsLoaded) {
    EXPECT_EQ(ThemeData.loaded, 1);
    for (int code = 0; code < WallPieceCount; ++code) {
        EXPECT_GT(ThemeData.wallPieces[code].objectCount, 0u) << WallPieceFiles[code];
        EXPECT_NE(ThemeData.wallPieces[code].displayList, NoIndex) << WallPieceFiles[code];
    }
    EXPECT_NE(ThemeData.background.displayList, NoIndex);
    EXPECT_EQ(ThemeData.arrowMorph.objectCount, ThemeData.arrow.objectCount);
    ASSERT_TRUE(ThemeData.groundMaterial);
    EXPECT_STRNE(ThemeData.groundMaterial->name, "(default)");
    EXPECT_EQ(ThemeData.groundMaterial->blendMode, 5u);
    EXPECT_TRUE(ThemeData.groundMaterial->flags & Transparency);
    EXPECT_TRUE(ThemeData.groundTexture);
    for (Material* m : {ThemeData.blockMaterial, ThemeData.blockSelectedMaterial, ThemeData.blockTrailMaterial,
                        ThemeData.letterFxMaterial})
        EXPECT_TRUE(m && m->texture && m->texture->glName != NoIndex) << (m ? m->name : "missing");
    for (Material* m : {ThemeData.arrowOnMaterial, ThemeData.arrowOffMaterial})
        EXPECT_TRUE(m && m->envTexture && m->envTexture->glName != NoIndex);
    EXPECT_EQ(ThemeData.blockTrailMaterial->flags, static_cast<uint32_t>(Mapping | Transparency));
    for (GLTexture* t : {&ThemeData.halo, &ThemeData.halo2, &ThemeData.border}) EXPECT_NE(t->glName, NoIndex) << t->path;
    EXPECT_EQ(ThemeData.border.wrapS, GL_REPEAT);
    ASSERT_EQ(Letters.count, LevelSet.letterCount);
    EXPECT_EQ(Letters.groundTextures.size(), static_cast<size_t>(Letters.count));
    EXPECT_NE(Letters.arrowShadowTexture, NoIndex);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// Each wall piece's display list draws inside its own cell, lit, and covers the cell's centre.
TEST_F(ThemeDisplay, EveryWallPieceDrawsFromItsDisplayList) {
    for (int code = 0; code < WallPieceCount; ++code) {
        SCOPED_TRACE(WallPieceFiles[code]);
        lookDown(80);
        glCallList(ThemeData.wallPieces[code].displayList);
        int left, right, lit;
        litSpan(left, right, lit);
        EXPECT_GT(lit, 400);
        GLint viewport[4];
        glGetIntegerv(GL_VIEWPORT, viewport);
        int cx = viewport[2] / 2, cy = viewport[3] / 2;
        Rgb centre = pixelAt(cx, cy);
        EXPECT_GT(centre.r + centre.g + centre.b, 60);
        EXPECT_GE(left, cx - 41);
        EXPECT_LE(right, cx + 41);
    }
}

// The M spans exactly one cell on screen and sits in the middle of it; an I keeps its own,
// narrower proportions.
TEST_F(ThemeDisplay, LetterMIsExactlyOneCellWideAndCentredInItsCell) {
    const float pixelsPerCell = 160;
    int widths[2] = {}, middle = 0;
    const uint16_t letters[2] = {'M', 'I'};
    for (int k = 0; k < 2; ++k) {
        int index = letterIndex(letters[k]);
        ASSERT_GE(index, 0);
        lookDown(pixelsPerCell);
        glDisable(GL_LIGHTING);
        glDisable(GL_TEXTURE_2D);
        glColor3f(1, 1, 1);
        drawModelRaw(Letters.meshes[index].model, 0, 0);
        int left, right, lit, top, bottom;
        litSpan(left, right, lit, &top, &bottom);
        widths[k] = right - left + 1;
        if (k == 0) middle = (top + bottom) / 2;
    }
    EXPECT_NEAR(widths[0], pixelsPerCell, 2);
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_NEAR(middle, viewport[3] / 2, 2);
    EXPECT_LT(widths[1], widths[0] / 2);
    EXPECT_GT(widths[1], 10);
}

TEST_F(ThemeDisplay, UnloadReleasesTheThemeMaterialsAndLoadsAgain) {
    uint32_t before = Materials.count();
    unloadTheme();
    EXPECT_EQ(ThemeData.loaded, 0);
    EXPECT_LT(Materials.count(), before);
    EXPECT_EQ(Letters.count, 0);
    unloadTheme();  // a second release does nothing
    ASSERT_TRUE(loadTheme(0));
    EXPECT_EQ(Materials.count(), before);
    EXPECT_FALSE(loadTheme(1));  // beyond the themes found
}

// A saved game of another level set changes the LetterSet while the theme stays the same: the
// letters must be built again, or the new set's letters have no mesh (drawn invisible).
TEST_F(ThemeDisplay, AnotherLevelSetRebuildsTheLettersOfTheSameTheme) {
    ASSERT_TRUE(loadLevelFile("data/level/english.lvl"));
    AppState.currentTheme = 0;
    ASSERT_TRUE(loadTheme(0));
    ASSERT_TRUE(selectThemeForLevel(0));
    EXPECT_EQ(Letters.count, LevelSet.letterCount);
    ASSERT_TRUE(loadLevelFile("data/level/french.lvl"));
    ASSERT_TRUE(selectThemeForLevel(2));
    ASSERT_EQ(Letters.count, LevelSet.letterCount);
    EXPECT_TRUE(lettersMatchLevelSet());
}

}  // namespace
