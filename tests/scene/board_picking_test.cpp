// What lies under the pointer, and what is in view, on a real board in the test window.
#include <GL/gl.h>
#include <GL/glu.h>
#include <gtest/gtest.h>

#include "board_fixture.h"
#include "engine/gl_screen.h"
#include "engine/picking.h"
#include "game/board.h"
#include "gl_test_window.h"
#include "scene/board_picking.h"
#include "scene/board_scene.h"

namespace {

const float S = 0.0625f;


int letterAt(int column, int row) {
    for (size_t i = 0; i < LetterList.size(); ++i)
        if (LetterList[i].column == column && LetterList[i].row == row) return static_cast<int>(i);
    return -1;
}

class BoardPicking : public ::testing::Test {
protected:
    void SetUp() override {
        REQUIRE_DISPLAY();
        ASSERT_TRUE(setUpBoard(0));  // 8 x 7: LUNE on row 2 from column 2, SOL on row 5 from column 3
        lookAtBoard(0, -60, 0.72f);
    }
    int pick(int x, int y, int& kind) {
        int index;
        pickBoard(x, y, kind, index);
        return index;
    }
};

TEST_F(BoardPicking, PointerOverABlockOrAnArrowFindsIt) {
    int px, py, kind;
    int n = letterAt(4, 2);  // the N of LUNE: its diagonal crosses the middle of the cell
    projectCell(4, 0.3f, 2, px, py);
    EXPECT_EQ(pick(px, py, kind), n);
    EXPECT_EQ(kind, 1);
    // Block 0 (the L) is selected: its arrows stand on the free cells beside it.
    ASSERT_FALSE(ArrowList.empty());
    const BoardItem& arrow = ArrowList[0];
    projectCell(arrow.x, 0.3f, arrow.z, px, py);
    EXPECT_EQ(pick(px, py, kind), 0);
    EXPECT_EQ(kind, 0);
}

TEST_F(BoardPicking, PointerOffTheBoardFindsNothing) {
    lookAtBoard(0, -60, 0.72f);
    int kind = 7, index = 7, column = 7, row = 7;
    EXPECT_EQ(pickBoard(2, 2, kind, index), 0);
    EXPECT_EQ(kind, -1);
    EXPECT_EQ(index, -1);
    cullBoard();
    pickCell(2, 2, column, row);
    EXPECT_EQ(column, -1);
    EXPECT_EQ(row, -1);
}

// An arrow raised above a block is nearer to a camera looking down, so it wins; lowered
// into the block, the block is nearer and wins. A tie goes to the arrow.
TEST_F(BoardPicking, TheNearerOfABlockAndAnArrowWins) {
    lookAtBoard(0, -90, 0.72f);
    int s = letterAt(3, 5);
    ASSERT_GE(s, 0);
    struct Case {
        float arrowHeight;
        int kind;
    } const cases[] = {{0.6f, 0}, {-0.25f, 1}};
    for (const Case& c : cases) {
        ArrowList.clear();
        addArrow(3, 5, 1);
        ArrowList[0].y = c.arrowHeight;
        int px, py, kind;
        projectCell(3, c.arrowHeight + 0.3f, 5, px, py);  // through the middle of the arrow
        int index = pick(px, py, kind);
        EXPECT_EQ(kind, c.kind) << c.arrowHeight;
        EXPECT_EQ(index, c.kind == 1 ? s : 0) << c.arrowHeight;
        // The arrow is under the pointer too: without the block it is found.
        LetterList[s].present = 0;
        EXPECT_EQ(pick(px, py, kind), 0);
        EXPECT_EQ(kind, 0);
        LetterList[s].present = 1;
    }
}

// Where the pointer meets no stroke of a letter (the O's hole, the space above the L's foot),
// the block whose cell it is over is found all the same.
TEST_F(BoardPicking, ABlockIsFoundAnywhereOverItsCell) {
    struct Case {
        const char* where;
        int column, row;
        float x, y, z;  // the point aimed at, in cells
    } const cases[] = {
        {"inside the O", 4, 5, 4.0f, 0.3f, 5.0f},
        {"above the L's foot", 5, 5, 5.3f, 0.5f, 5.0f},
        {"the U's open top", 3, 2, 3.0f, 0.5f, 2.0f},
    };
    for (const Case& c : cases) {
        int px, py, kind;
        ASSERT_TRUE(projectCell(c.x, c.y, c.z, px, py));
        EXPECT_EQ(pick(px, py, kind), letterAt(c.column, c.row)) << c.where;
        EXPECT_EQ(kind, 1) << c.where;
    }
}

// An arrow behind the U (the selected block is the L) shows through the U's open top: there
// the pointer is over the U's cell, and the U is found; where nothing of the U's cell stands in
// front, the arrow is.
TEST_F(BoardPicking, AnArrowBehindABlockDoesNotHideIt) {
    int u = letterAt(3, 2);
    ASSERT_GE(u, 0);
    ArrowList.clear();
    addArrow(3, 1, 0);
    const float lo[3] = {2.5f * S, 0, 1.5f * S}, hi[3] = {3.5f * S, 0.6f * S, 2.5f * S};
    int px, py, throughCell = 0, arrowAlone = 0;
    ASSERT_TRUE(projectCell(3, 0.3f, 1.5f, px, py));
    for (int y = py - 30; y <= py + 30; ++y)
        for (int x = px - 12; x <= px + 12; x += 2) {
            int kind;
            LetterList[u].present = 0;
            int alone = pick(x, y, kind);
            LetterList[u].present = 1;
            if (kind != 0 || alone != 0) continue;  // the arrow is not under this pixel
            float ray[6], t;
            pickRay(Screen, x, y, ray);
            bool entersCell = rayHitsBox(ray, lo, hi, t) != 0;
            int index = pick(x, y, kind);
            if (entersCell) {
                ++throughCell;
                EXPECT_EQ(kind, 1) << x << "," << y;
                EXPECT_EQ(index, u) << x << "," << y;
            } else {
                ++arrowAlone;
                EXPECT_EQ(kind, 0) << x << "," << y;
            }
        }
    EXPECT_GT(throughCell, 3);
    EXPECT_GT(arrowAlone, 3);
}

// Straight down on the line between two cells, both boxes are entered at the same distance:
// the first in reading order wins.
TEST_F(BoardPicking, CellsUnderThePointerAndTheirBoundary) {
    lookAtBoard(0, -90, 0.72f);
    cullBoard();
    GLint v[4];
    glGetIntegerv(GL_VIEWPORT, v);
    int column, row;
    pickCell(v[2] / 2, v[3] / 2, column, row);  // the board's centre: columns 3 and 4 meet
    EXPECT_EQ(column, 3);
    EXPECT_EQ(row, 3);
    int px, py;
    projectCell(6, 0, 1, px, py);
    pickCell(px, py, column, row);
    EXPECT_EQ(column, 6);
    EXPECT_EQ(row, 1);
}

// A block beyond the left edge of the view: in view when its cell is, casting a shadow in view
// when its wider box reaches in, and neither when it lies further out.
TEST_F(BoardPicking, BlocksNearTheEdgeOfTheViewAreCulledInTwoSteps) {
    lookAtBoard(0, -90, 0.3f);
    cullBoard();
    int s = letterAt(3, 5);
    ASSERT_GE(s, 0);
    BoardItem& item = LetterList[s];
    const float* left = Screen.frustum[1];
    float z = item.z * S;
    float edge = -(left[2] * z + left[3]) / left[0] / S;  // the left plane at ground level, in cells
    struct Case {
        float beyond;  // cells between the block's centre and the edge, outward
        int visible, shadowVisible;
    } const cases[] = {{-2.0f, 1, 1}, {1.0f, 0, 1}, {2.5f, 0, 0}};
    for (const Case& c : cases) {
        item.x = edge - c.beyond;
        cullBoard();
        EXPECT_EQ(item.visible, c.visible) << c.beyond;
        EXPECT_EQ(item.shadowVisible, c.shadowVisible) << c.beyond;
    }
    item.x = static_cast<float>(item.column);
}

}  // namespace
