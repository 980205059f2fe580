// A real level on the board with the shipped theme, for the rendering and picking tests.
#include "board_fixture.h"

#include <GL/gl.h>
#include <GL/glu.h>
#include <unistd.h>

#include <cstdio>

#include <gtest/gtest.h>

#include "app/base/app_state.h"
#include "engine/gl_font_truetype.h"
#include "game/board_rules.h"
#include "game/level_file.h"
#include "gl_test_window.h"
#include "scene/board_picking.h"
#include "scene/board_scene.h"
#include "scene/glyph_extruder.h"
#include "scene/menu_scene.h"
#include "scene/theme.h"
#include "scene/theme_settings.h"

namespace {

// What the tests loaded is released before the program ends, as the game's shutdown does:
// the models must give their materials back while the material library still exists.
class SceneRelease : public ::testing::Environment {
public:
    void TearDown() override {
        unloadTheme();
        unloadMenuScene();
        doneFreeType();
    }
};
::testing::Environment* const Release = ::testing::AddGlobalTestEnvironment(new SceneRelease);

}  // namespace

// The outcome is cached, so the directory change and initialisation run at most once per test
// program; a failure is remembered and later calls return false without retrying.
bool startScene() {
    static int state = 0;  // 0 untried, 1 ready, -1 failed
    if (state == 0) state = chdir(QV_GAME_DIR) == 0 && initFreeType() && initText() && loadMenuScene() ? 1 : -1;
    return state == 1;
}

bool setUpBoard(int level) {
    if (!startScene() || !loadLevelFile("data/level/french.lvl") || !enumerateThemes()) return false;
    // The theme is loaded only on the first call; later calls reuse it.
    if (!ThemeData.loaded && !loadTheme(0)) return false;
    if (!prepareLevelAsStored(level)) return false;
    clearSceneLists();
    buildLetterList();
    buildWallList();
    // The ground lists are built after the wall list, since with Config.shadow at 2 they take in
    // the walls' shadows.
    buildGroundLists();
    clearTrail();
    selectBlock(0);
    return true;
}

void lookAtBoard(float yaw, float pitch, float distance) {
    // Resetting the GL state on every call keeps one test's camera from depending on the previous
    // one; the lights are applied after the rotations so they follow the board.
    resetGLState();
    Screen = *testScreen();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glTranslatef(0, 0, -distance);
    glRotatef(pitch, -1, 0, 0);
    glRotatef(yaw, 0, -1, 0);
    applyThemeLights();
}

void drawBoardFrame(int hoveredArrow) {
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    cullBoard();
    drawBoardScene(0, hoveredArrow, 0, 0);
}

bool projectCell(float x, float y, float z, int& px, int& py) {
    // One cell is 0.0625 world units, so cell 4 lies at 0.25.
    const float S = 0.0625f;
    double mv[16], pr[16], wx, wy, wz;
    GLint v[4];
    glGetIntegerv(GL_VIEWPORT, v);
    // The board offset is added only for the projection; the pop leaves the caller's modelview
    // unchanged.
    glPushMatrix();
    glTranslatef(View.offset[0], View.offset[1], View.offset[2]);
    glGetDoublev(GL_MODELVIEW_MATRIX, mv);
    glPopMatrix();
    glGetDoublev(GL_PROJECTION_MATRIX, pr);
    if (!gluProject(x * S, y * S, z * S, mv, pr, v, &wx, &wy, &wz)) return false;
    px = static_cast<int>(wx);
    // GL counts window rows from the bottom: in a 240-pixel window, wy 0 gives py 239.
    py = v[3] - 1 - static_cast<int>(wy);
    return px >= 0 && py >= 0 && px < v[2] && py < v[3];
}

void keepPicture(const std::string& name) { writeFramePng(scratchDirectory() + "/" + name); }
