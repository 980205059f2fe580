// The board drawn with the shipped theme: what each effect puts on screen, read back as pixels.
#include <GL/gl.h>
#include <GL/glu.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "app/base/app_state.h"
#include "app/base/settings.h"
#include "board_fixture.h"
#include "game/board.h"
#include "gl_test_window.h"
#include "scene/board_picking.h"
#include "scene/board_scene.h"
#include "scene/theme_settings.h"

namespace {

using Frame = std::vector<unsigned char>;

struct Size {
    int w, h;
};

Size viewSize() {
    GLint v[4];
    glGetIntegerv(GL_VIEWPORT, v);
    return {v[2], v[3]};
}


int brightness(const Frame& f, Size s, int x, int y) {
    const unsigned char* p = &f[(static_cast<size_t>(s.h - 1 - y) * s.w + x) * 3];
    return p[0] + p[1] + p[2];
}

Frame render(float yaw, float pitch, float distance) {
    lookAtBoard(yaw, pitch, distance);
    drawBoardFrame();
    Size s = viewSize();
    return readFrame(s.w, s.h);
}

// True when (px, py) lies inside the board's rectangle on the ground as seen on screen.
bool insideBoard(int px, int py) {
    float cols = static_cast<float>(Board.width), rows = static_cast<float>(Board.height);
    int cx[4], cy[4];
    const float corners[4][2] = {{-0.5f, -0.5f}, {cols - 0.5f, -0.5f}, {cols - 0.5f, rows - 0.5f}, {-0.5f, rows - 0.5f}};
    for (int k = 0; k < 4; ++k) projectCell(corners[k][0], 0, corners[k][1], cx[k], cy[k]);
    int sign = 0;
    for (int k = 0; k < 4; ++k) {
        int j = (k + 1) % 4;
        long cross = static_cast<long>(cx[j] - cx[k]) * (py - cy[k]) - static_cast<long>(cy[j] - cy[k]) * (px - cx[k]);
        int s = cross > 0 ? 1 : cross < 0 ? -1 : 0;
        if (s == 0) continue;
        if (sign == 0) sign = s;
        if (s != sign) return false;
    }
    return true;
}

// Shadows darken a good part of the frame, and nothing of it off the board.
void expectShadowsOnTheBoardOnly(const Frame& plain, const Frame& shaded) {
    Size s = viewSize();
    long darker = 0, outside = 0;
    for (int y = 0; y < s.h; ++y)
        for (int x = 0; x < s.w; ++x) {
            int d = brightness(plain, s, x, y) - brightness(shaded, s, x, y);
            if (d > 12) ++darker;
            if (std::abs(d) > 12 && !insideBoard(x, y)) ++outside;
        }
    EXPECT_GT(darker, 100);
    EXPECT_LT(outside, 3);
}

class BoardDisplay : public ::testing::Test {
protected:
    void SetUp() override {
        REQUIRE_DISPLAY();
        saved = Config;
        Config.reflect = Config.shadow = Config.cartoon = 0;
        ASSERT_TRUE(setUpBoard(0));  // the 8 x 7 board of LUNE and SOL
    }
    void TearDown() override {
        Config = saved;
        clearTrail();
    }
    float distance() const { return 0.09f * 8; }
    Settings saved;
};

TEST_F(BoardDisplay, ReflectionShowsAMirroredBlockBelowTheGround) {
    ASSERT_GT(Theme.reflectStrength, 0);
    // Seen from behind LUNE, whose mirror image falls on the open row in front of it.
    Frame plain = render(180, -40, distance());
    Config.reflect = 1;
    Frame mirrored = render(180, -40, distance());
    keepPicture("reflect.png");
    Size s = viewSize();
    // Under the U of LUNE (column 3, row 2): its mirror image, 0.3 cells below the ground.
    int px, py;
    ASSERT_TRUE(projectCell(3, -0.3f, 2, px, py));
    int changed = 0;
    for (int dy = -4; dy <= 4; ++dy)
        for (int dx = -4; dx <= 4; ++dx)
            changed += std::abs(brightness(mirrored, s, px + dx, py + dy) - brightness(plain, s, px + dx, py + dy)) > 20;
    EXPECT_GT(changed, 10);
    // Open ground away from every block and wall looks the same either way.
    ASSERT_TRUE(projectCell(6, 0, 4, px, py));
    EXPECT_NEAR(brightness(mirrored, s, px, py), brightness(plain, s, px, py), 6);
}

// Both kinds of shadow darken the board near the blocks and change nothing off the board.
TEST_F(BoardDisplay, ShadowsDarkenTheGroundAndStayOnTheBoard) {
    Frame plain = render(20, -50, distance());
    for (int kind : {1, 2}) {
        SCOPED_TRACE(kind);
        Config.shadow = kind;
        Frame shaded = render(20, -50, distance());
        keepPicture(kind == 1 ? "shadow1.png" : "shadow2.png");
        expectShadowsOnTheBoardOnly(plain, shaded);
    }
}

// A light shining from low over the edge would throw long shadows off the board: the clip
// planes keep them on it.
TEST_F(BoardDisplay, ProjectedShadowsAreClippedAtTheBoardEdge) {
    ThemeSettings kept = Theme;
    Theme.light0Position[0] = -3, Theme.light0Position[1] = 0.5f, Theme.light0Position[2] = 0;
    Config.shadow = 2;
    buildGroundLists();  // the walls' shadows are made with the level's lists
    Config.shadow = 0;
    Frame plain = render(0, -60, distance() * 1.6f);
    Config.shadow = 2;
    Frame shaded = render(0, -60, distance() * 1.6f);
    Theme = kept;
    buildGroundLists();
    expectShadowsOnTheBoardOnly(plain, shaded);
}

long darkerPixels(const Frame& plain, const Frame& shaded) {
    Size s = viewSize();
    long darker = 0;
    for (int y = 0; y < s.h; ++y)
        for (int x = 0; x < s.w; ++x) darker += brightness(plain, s, x, y) - brightness(shaded, s, x, y) > 12;
    return darker;
}

// The walls' projected shadows belong to the level's walls: once the walls are gone (the
// level's lists made again), so are their shadows, and only the blocks' remain.
TEST_F(BoardDisplay, ProjectedWallShadowsFollowTheLevelsWalls) {
    Config.shadow = 0;
    Frame plain = render(20, -50, distance());
    Config.shadow = 2;
    buildGroundLists();
    long withWalls = darkerPixels(plain, render(20, -50, distance()));
    WallList.clear();
    buildGroundLists();
    Config.shadow = 0;
    Frame bare = render(20, -50, distance());
    Config.shadow = 2;
    long withoutWalls = darkerPixels(bare, render(20, -50, distance()));
    Config.shadow = 0;
    buildWallList();
    buildGroundLists();
    EXPECT_GT(withoutWalls, 50) << "the blocks' shadows";
    EXPECT_LT(withoutWalls * 2, withWalls) << withoutWalls << " of " << withWalls << " darker pixels left";
}

// The target letters are printed on the ground at difficulty 0 only; above it their cells are
// plain floor like every other, with no hole where a letter would be.
TEST_F(BoardDisplay, TheGroundPrintsTheTargetLettersAtDifficulty0Only) {
    View.showLetters = 0;
    const int keptDifficulty = AppState.difficulty;
    std::vector<uint16_t> kept(&SolutionSnapshot[0][0], &SolutionSnapshot[0][0] + sizeof SolutionSnapshot / sizeof(uint16_t));
    Frame printed[2], plain[2];
    for (int d = 0; d < 2; ++d) {
        AppState.difficulty = d;
        std::copy(kept.begin(), kept.end(), &SolutionSnapshot[0][0]);
        buildGroundLists();
        printed[d] = render(20, -50, distance());
        std::fill(&SolutionSnapshot[0][0], &SolutionSnapshot[0][0] + kept.size(), 0);
        buildGroundLists();
        plain[d] = render(20, -50, distance());
    }
    std::copy(kept.begin(), kept.end(), &SolutionSnapshot[0][0]);
    AppState.difficulty = keptDifficulty;
    View.showLetters = 1;
    buildGroundLists();
    EXPECT_GT(darkerPixels(printed[0], plain[0]) + darkerPixels(plain[0], printed[0]), 100) << "letters printed";
    EXPECT_EQ(darkerPixels(printed[1], plain[1]) + darkerPixels(plain[1], printed[1]), 0) << "plain floor";
}

TEST_F(BoardDisplay, CartoonTracesDarkOutlinesAroundTheLetters) {
    Frame plain = render(0, -60, distance());
    Config.cartoon = 1;
    Frame outlined = render(0, -60, distance());
    keepPicture("cartoon.png");
    Size s = viewSize();
    // Around the O of SOL (column 4, row 5).
    int cx, cy;
    ASSERT_TRUE(projectCell(4, 0.3f, 5, cx, cy));
    int darkened = 0;
    for (int y = 0; y < s.h; ++y)
        for (int x = 0; x < s.w; ++x) {
            bool dark = brightness(plain, s, x, y) - brightness(outlined, s, x, y) > 60;
            if (!dark) continue;
            if (std::abs(x - cx) < 14 && std::abs(y - cy) < 14) ++darkened;
        }
    EXPECT_GT(darkened, 15);
    // Empty ground far from every letter and wall is left alone.
    int gx, gy;
    ASSERT_TRUE(projectCell(1, 0, 4, gx, gy));
    EXPECT_NEAR(brightness(outlined, s, gx, gy), brightness(plain, s, gx, gy), 6);
}

// A sliding block leaves fading copies of itself, 1.2 cells apart, behind it.
TEST_F(BoardDisplay, TrailLeavesGhostCopiesOverTheCellsCrossed) {
    // The S of SOL has slid right from column 1 to column 3: ghosts over columns 2 and 1, and
    // none over the wall at column 0 though the trail has grown to three.
    int s3 = -1;
    for (size_t i = 0; i < LetterList.size(); ++i)
        if (LetterList[i].column == 3 && LetterList[i].row == 5) s3 = static_cast<int>(i);
    ASSERT_GE(s3, 0);
    Frame plain = render(0, -70, distance());
    LetterList[s3].dx = 1;
    Trail.movingLetter = s3;
    Trail.length = 2;
    Trail.growing = 1;  // the frame's update adds one: three
    Trail.fromX = 1;
    Trail.fromZ = 5;
    Frame trailing = render(0, -70, distance());
    keepPicture("trail.png");
    EXPECT_EQ(Trail.length, 3);
    Size s = viewSize();
    auto changedAround = [&](float column, float height) {
        int px, py, changed = 0;
        EXPECT_TRUE(projectCell(column, height, 5, px, py));
        for (int dy = -3; dy <= 3; ++dy)
            for (int dx = -3; dx <= 3; ++dx)
                changed += std::abs(brightness(trailing, s, px + dx, py + dy) - brightness(plain, s, px + dx, py + dy)) > 15;
        return changed;
    };
    for (float column : {2.0f, 1.0f}) EXPECT_GT(changedAround(column, 0.3f), 4) << "column " << column;
    EXPECT_EQ(0, changedAround(0, 0.3f)) << "a ghost over the wall";
}

TEST_F(BoardDisplay, SparklesRiseOverTheBlocksWhenStarted) {
    startBoardSparkles();
    for (int tick = 0; tick < 90; ++tick) updateBoardParticles(1);
    Frame plain = render(0, -70, distance());
    lookAtBoard(0, -70, distance());
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    cullBoard();
    drawBoardScene(0, -1, 1, 0);
    Size s = viewSize();
    Frame sparkling = readFrame(s.w, s.h);
    keepPicture("sparkles.png");
    int brighter = 0, outside = 0;
    for (int y = 0; y < s.h; ++y)
        for (int x = 0; x < s.w; ++x) {
            if (brightness(sparkling, s, x, y) <= brightness(plain, s, x, y) + 30) continue;
            ++brighter;
            outside += insideBoard(x, y) ? 0 : 1;
        }
    EXPECT_GT(brighter, 200);
    EXPECT_LT(outside, brighter / 4) << "sparkles away from the board";
}

}  // namespace
