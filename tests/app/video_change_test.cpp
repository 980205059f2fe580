// A change of resolution with the real game data: the window takes the new size, and the menu
// scene, the theme, the board's ground and the style fonts' texts draw as they did before.
#include <GL/gl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "app/application.h"
#include "app/base/app_state.h"
#include "app/base/settings.h"
#include "app/video_change.h"
#include "engine/gl_font_truetype.h"
#include "engine/gl_screen.h"
#include "game/board_items.h"
#include "game/board_rules.h"
#include "game/level_file.h"
#include "gl_test_window.h"
#include "scene/board_camera.h"
#include "scene/board_scene.h"
#include "scene/glyph_extruder.h"
#include "scene/menu_scene.h"
#include "scene/theme.h"
#include "scene/theme_settings.h"
#include "ui/style_fonts.h"

namespace {

const float CellSize = 0.0625f;
int TextId = -1;

// The program's own window at 640 x 480, with what the menus and a game in progress hold: the
// style fonts with a text, the menu scene, the shipped theme and a level on the board.
bool startProgram() {
    static int state = 0;  // 0 untried, 1 ready, -1 failed
    if (state != 0) return state == 1;
    state = -1;
    setenv("SDL_VIDEODRIVER", "x11", 0);
    if (chdir(QV_GAME_DIR) != 0 || !initText() || !initFreeType()) return false;
    readFontStyles();
    // The X server here now and then refuses a new connection: a few attempts.
    bool opened = false;
    for (int attempt = 0; attempt < 5 && !opened; ++attempt) opened = openVideo(640, 480);
    if (!opened) return false;
    Config.width = ScreenWidth2D = 640;
    Config.height = ScreenHeight2D = 480;
    if (!openStyleFonts() || !loadMenuScene()) return false;
    TextId = addText(styleFont(FontMenuBig), u"Options");
    uploadTexts(styleFont(FontMenuBig));
    if (!loadLevelFile("data/level/french.lvl") || !enumerateThemes()) return false;
    AppState.currentTheme = 0;
    if (!loadTheme(0) || !prepareLevelAsStored(0)) return false;
    buildLetterList();
    buildWallList();
    buildGroundLists();
    state = 1;
    return true;
}

// Released before the program ends, in the order of the game's shutdown.
class ProgramRelease : public ::testing::Environment {
public:
    void TearDown() override {
        unloadTheme();
        closeStyleFonts();
        unloadMenuScene();
        doneFreeType();
        if (Screen.ready) closeVideoMode(Screen);
    }
};
::testing::Environment* const Release = ::testing::AddGlobalTestEnvironment(new ProgramRelease);

int ReleaseCalls = 0, RebuildCalls = 0;
int RebuildWidth = 0;
void countRelease() { ++ReleaseCalls; }
void countRebuild() {
    ++RebuildCalls;
    RebuildWidth = ScreenWidth2D;  // the texts are laid out for the new size
    // The style fonts open again at the new size: the text is rendered anew, as the menus do.
    TextId = addText(styleFont(FontMenuBig), u"Options");
    uploadTexts(styleFont(FontMenuBig));
}

class VideoChange : public testing::Test {
protected:
    void SetUp() override {
        if (!hasDisplay()) GTEST_SKIP() << "no display";
        ASSERT_TRUE(startProgram());
        ReleaseCalls = RebuildCalls = RebuildWidth = 0;
        ReleaseTexts = countRelease;
        RebuildTexts = countRebuild;
    }
    void TearDown() override { ReleaseTexts = RebuildTexts = nullptr; }
};

// Pixels of the window's central 256 x 160 rectangle, as RGB bytes, bottom row first.
std::vector<unsigned char> centre() {
    std::vector<unsigned char> frame = readFrame(Screen.width, Screen.height), crop;
    int x0 = Screen.width / 2 - 128, y0 = Screen.height / 2 - 80;
    for (int y = y0; y < y0 + 160; ++y) {
        auto row = frame.begin() + (static_cast<size_t>(y) * Screen.width + x0) * 3;
        crop.insert(crop.end(), row, row + 256 * 3);
    }
    return crop;
}

// Pixels of the window's top-left 256 x 64 rectangle, where the text is drawn.
std::vector<unsigned char> topLeft() {
    std::vector<unsigned char> frame = readFrame(Screen.width, Screen.height), crop;
    for (int y = Screen.height - 64; y < Screen.height; ++y) {
        auto row = frame.begin() + static_cast<size_t>(y) * Screen.width * 3;
        crop.insert(crop.end(), row, row + 256 * 3);
    }
    return crop;
}

int litCount(const std::vector<unsigned char>& pixels) {
    int n = 0;
    for (size_t i = 0; i < pixels.size(); i += 3) n += std::max({pixels[i], pixels[i + 1], pixels[i + 2]}) > 40;
    return n;
}

// Pixels differing by more than a small tolerance on some channel.
int differing(const std::vector<unsigned char>& a, const std::vector<unsigned char>& b) {
    int n = 0;
    for (size_t i = 0; i + 2 < a.size() && i + 2 < b.size(); i += 3)
        n += std::abs(a[i] - b[i]) > 8 || std::abs(a[i + 1] - b[i + 1]) > 8 || std::abs(a[i + 2] - b[i + 2]) > 8;
    return n;
}

// Straight down at the board plane, 40 pixels per cell whatever the window size, the board's
// centre in the window's centre.
void lookDown() {
    setDefaultGLState(Screen);
    float halfW = Screen.width / 40.0f * CellSize / 2, halfH = Screen.height / 40.0f * CellSize / 2;
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(-halfW, halfW, -halfH, halfH, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glRotatef(90, 1, 0, 0);
    applyThemeLights();  // the menus leave their own light behind
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

// What the theme and the board hold, each drawn alone: a wall piece from its display list, the
// level's ground list, the text of a style font.
struct Pictures {
    std::vector<unsigned char> wall, ground, text;
};

Pictures drawPictures() {
    Pictures p;
    lookDown();
    glCallList(ThemeData.wallPieces[3].displayList);
    p.wall = centre();
    lookDown();
    glTranslatef(View.offset[0], View.offset[1], View.offset[2]);
    glDisable(GL_LIGHTING);
    glCallList(MenuData.groundList);
    p.ground = centre();
    setDefaultGLState(Screen);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    begin2D();
    drawText(styleFont(FontMenuBig), TextId, 10, 10, 0, 0, 0, 0);
    end2D();
    p.text = topLeft();
    return p;
}

// The text is the same at the same size, and larger on a larger screen.
void expectSamePictures(const Pictures& before, const Pictures& after, bool sameSize) {
    EXPECT_GT(litCount(after.wall), 1000) << "the cross-shaped wall piece";
    EXPECT_GT(litCount(after.ground), 4000) << "the floor of the level";
    EXPECT_GT(litCount(after.text), 200) << "the text";
    EXPECT_LT(differing(before.wall, after.wall), 40);
    EXPECT_LT(differing(before.ground, after.ground), 40);
    if (sameSize) EXPECT_LT(differing(before.text, after.text), 10);
    else EXPECT_GT(litCount(after.text), litCount(before.text) * 5 / 4) << "the text grows with the screen";
}

// The menu backdrop fills most of the window, and the title changes a good part of it.
void expectMenuScene() {
    setDefaultGLState(Screen);
    setMenuCamera();
    setMenuLight();
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    drawMenuScene(0, false);
    std::vector<unsigned char> backdrop = readFrame(Screen.width, Screen.height);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    drawMenuScene(0, true);
    std::vector<unsigned char> withLogo = readFrame(Screen.width, Screen.height);
    int pixels = Screen.width * Screen.height;
    EXPECT_GT(litCount(backdrop), pixels / 2);
    EXPECT_GT(differing(backdrop, withLogo), pixels / 50);
}

TEST_F(VideoChange, EveryObjectDrawsItsOwnPixelsAfterEachChange) {
    Pictures before = drawPictures();
    struct Case {
        int width, height;
    } cases[] = {{800, 600}, {640, 480}, {1024, 768}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        ReleaseCalls = RebuildCalls = 0;
        ASSERT_TRUE(changeResolution(c.width, c.height));
        EXPECT_EQ(Screen.width, c.width);
        EXPECT_EQ(Screen.height, c.height);
        EXPECT_EQ(Config.width, c.width);
        EXPECT_EQ(Config.height, c.height);
        EXPECT_EQ(ScreenWidth2D, c.width);
        EXPECT_EQ(ScreenHeight2D, c.height);
        EXPECT_EQ(ReleaseCalls, 1);
        EXPECT_EQ(RebuildCalls, 1);
        EXPECT_EQ(RebuildWidth, c.width);
        GLint viewport[4];
        glGetIntegerv(GL_VIEWPORT, viewport);
        EXPECT_EQ(viewport[2], c.width);
        EXPECT_EQ(viewport[3], c.height);
        EXPECT_EQ(ThemeData.loaded, 1);
        expectMenuScene();
        expectSamePictures(before, drawPictures(), c.width == 640);
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    }
}

TEST_F(VideoChange, TheSameSizeChangesNothing) {
    int width = Screen.width, height = Screen.height;
    void* surface = Screen.surface;
    EXPECT_TRUE(changeResolution(width, height));
    EXPECT_EQ(Screen.surface, surface);
    EXPECT_EQ(ReleaseCalls, 0);
    EXPECT_EQ(RebuildCalls, 0);
}

// The window's centre after drawing, over the whole 2D layer, the texture (or none) and then
// the display list (or none).
Rgb drawnCentre(GLuint texture, GLuint list) {
    setDefaultGLState(Screen);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    begin2D();
    if (texture != NoGLName) {
        glBindTexture(GL_TEXTURE_2D, texture);
        glBegin(GL_QUADS);
        glTexCoord2f(0, 0);
        glVertex2i(0, 0);
        glTexCoord2f(1, 0);
        glVertex2i(ScreenWidth2D, 0);
        glTexCoord2f(1, 1);
        glVertex2i(ScreenWidth2D, ScreenHeight2D);
        glTexCoord2f(0, 1);
        glVertex2i(0, ScreenHeight2D);
        glEnd();
    }
    if (list != NoGLName) glCallList(list);
    end2D();
    return pixelAt(Screen.width / 2, Screen.height / 2);
}

// Objects still holding names of the closed context (as after a change that did not release
// them, or at shutdown after a change that failed) release nothing of the new one: the theme's
// letter textures and models, the menu scene's lists and the text pages all had the first
// names, which the new context hands out again.
TEST_F(VideoChange, ObjectsOfTheClosedContextReleaseNothingOfTheNewOne) {
    ASSERT_TRUE(reopenVideo(Screen.width, Screen.height));
    GLTexture blue;
    ASSERT_EQ(blue.createBlank(2, 2, 24), 1);
    auto* pixels = static_cast<unsigned char*>(blue.surface->pixels);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x) {
            unsigned char* texel = pixels + y * blue.surface->pitch + x * 3;
            texel[0] = texel[1] = 0;
            texel[2] = 255;
        }
    ASSERT_EQ(blue.upload(), 1);
    GLName green = genListName();
    glNewList(green, GL_COMPILE);
    glDisable(GL_TEXTURE_2D);
    glColor3f(0, 1, 0);
    glBegin(GL_QUADS);
    glVertex2i(ScreenWidth2D / 4, ScreenHeight2D / 4);
    glVertex2i(ScreenWidth2D * 3 / 4, ScreenHeight2D / 4);
    glVertex2i(ScreenWidth2D * 3 / 4, ScreenHeight2D * 3 / 4);
    glVertex2i(ScreenWidth2D / 4, ScreenHeight2D * 3 / 4);
    glEnd();
    glEndList();
    Rgb texture = drawnCentre(blue.glName, NoGLName), list = drawnCentre(NoGLName, green);
    EXPECT_TRUE(texture.r == 0 && texture.g == 0 && texture.b == 255);
    EXPECT_TRUE(list.r == 0 && list.g == 255 && list.b == 0);

    unloadTheme();
    unloadMenuScene();
    for (int i = 0; i < FontStyleCount; ++i) releaseTextTextures(styleFont(static_cast<FontStyleId>(i)));
    texture = drawnCentre(blue.glName, NoGLName);
    list = drawnCentre(NoGLName, green);
    EXPECT_TRUE(texture.r == 0 && texture.g == 0 && texture.b == 255) << "the texture was deleted by an old object";
    EXPECT_TRUE(list.r == 0 && list.g == 255 && list.b == 0) << "the list was deleted by an old object";
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));

    // Back to what the other tests expect.
    deleteListName(green);
    ASSERT_TRUE(loadMenuScene());
    ASSERT_TRUE(loadTheme(AppState.currentTheme));
    buildGroundLists();
    uploadTexts(styleFont(FontMenuBig));
}

// A mode that cannot be opened: the one message, false, and the caller shuts down.
TEST_F(VideoChange, AModeThatCannotOpenFailsWithOneMessage) {
    testing::internal::CaptureStderr();
    EXPECT_FALSE(changeResolution(0, 0));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "couldn't change resolution\n");
    EXPECT_EQ(Screen.ready, 0);
}

}  // namespace
