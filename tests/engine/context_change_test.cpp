// GL objects across a real change of video mode: the new context hands out the old names
// again, and every object must still draw its own pixels, never another object's.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/gl_bitmap2d.h"
#include "engine/gl_font_truetype.h"
#include "engine/material.h"
#include "engine/render_paths.h"
#include "gl_test_window.h"

namespace {

const char* const TestFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

const Rgb Red = {255, 0, 0}, Green = {0, 255, 0}, Blue = {0, 0, 255}, Yellow = {255, 255, 0};
const Rgb Black = {0, 0, 0};

bool same(Rgb a, Rgb b) { return std::abs(a.r - b.r) <= 2 && std::abs(a.g - b.g) <= 2 && std::abs(a.b - b.b) <= 2; }

std::string text(Rgb p) {
    return "(" + std::to_string(p.r) + ", " + std::to_string(p.g) + ", " + std::to_string(p.b) + ")";
}

// A new context at the same size, in the state openVideoMode leaves, with x and y from -1 to 1
// across the window. The X server here now and then refuses a new connection: a few attempts.
bool reopen() {
    GLScreen& screen = *testScreen();
    int reopened = 0;
    for (int attempt = 0; attempt < 5 && !reopened; ++attempt) reopened = reopenVideoMode(screen, 320, 240, 0);
    if (!reopened) return false;
    resetGLState();
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(-1, 1, -1, 1, -10, 10);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    return true;
}

class ContextChange : public testing::Test {
protected:
    void SetUp() override {
        REQUIRE_DISPLAY();
        MipmapTextures = 0;
        // A fresh context: the objects made first in it get its first names, which the next
        // context hands out again.
        ASSERT_TRUE(reopen());
    }
    void TearDown() override { Materials.clearAll(); }
};

// A 4 x 4 texture of one colour, uploaded.
void solidTexture(GLTexture& t, Rgb colour) {
    ASSERT_EQ(t.createBlank(4, 4, 24), 1);
    auto* p = static_cast<unsigned char*>(t.surface->pixels);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) {
            unsigned char* texel = p + y * t.surface->pitch + x * 3;
            texel[0] = static_cast<unsigned char>(colour.r);
            texel[1] = static_cast<unsigned char>(colour.g);
            texel[2] = static_cast<unsigned char>(colour.b);
        }
    ASSERT_EQ(t.upload(), 1);
}

// The window's centre after drawing the texture over the whole window, as the overlays bind it.
Rgb drawnTexture(const GLTexture& t) {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_TEXTURE_2D);
    glDisable(GL_LIGHTING);
    glDisable(GL_CULL_FACE);
    glColor3f(1, 1, 1);
    glBindTexture(GL_TEXTURE_2D, t.glName);
    glBegin(GL_QUADS);
    glTexCoord2f(0, 0);
    glVertex2f(-1, -1);
    glTexCoord2f(1, 0);
    glVertex2f(1, -1);
    glTexCoord2f(1, 1);
    glVertex2f(1, 1);
    glTexCoord2f(0, 1);
    glVertex2f(-1, 1);
    glEnd();
    return pixelAt(160, 120);
}

TEST_F(ContextChange, TexturesUploadAgainIntoNamesOfTheirOwn) {
    GLTexture a, b, old;
    ASSERT_NO_FATAL_FAILURE(solidTexture(a, Red));
    ASSERT_NO_FATAL_FAILURE(solidTexture(b, Green));
    ASSERT_NO_FATAL_FAILURE(solidTexture(old, Yellow));
    GLuint oldA = a.glName;
    ASSERT_TRUE(reopen());
    for (GLTexture* t : {&a, &b, &old}) EXPECT_EQ(t->glName, NoGLName) << "a name of the closed context";

    GLTexture c;
    ASSERT_NO_FATAL_FAILURE(solidTexture(c, Blue));
    // Mesa numbers the names of a new context from 1 again: C now holds A's old name, and a
    // re-upload of A into that name would paint C red.
    EXPECT_EQ(static_cast<GLuint>(c.glName), oldA);
    ASSERT_EQ(a.upload(), 1);
    ASSERT_EQ(b.upload(), 1);
    EXPECT_NE(a.glName, c.glName);
    EXPECT_NE(b.glName, c.glName);
    EXPECT_NE(a.glName, b.glName);
    struct Case {
        const GLTexture* texture;
        Rgb colour;
    } cases[] = {{&a, Red}, {&b, Green}, {&c, Blue}};
    for (const Case& k : cases) EXPECT_TRUE(same(drawnTexture(*k.texture), k.colour)) << k.texture - &a;

    // The texture left from the old context holds a name that now belongs to A, B or C:
    // releasing it must not delete theirs.
    old.reset();
    for (const Case& k : cases) EXPECT_TRUE(same(drawnTexture(*k.texture), k.colour)) << k.texture - &a;
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// A model of one square from (x0, y0) to (x1, y1) whose unlit material carries a texture of one
// colour.
void squareModel(Modele3D& model, const char* name, float x0, float y0, float x1, float y1, Rgb colour) {
    snprintf(model.name, sizeof model.name, "%s", name);
    Material* m = model.addMaterial(name);
    m->flags = Mapping;
    auto* t = new GLTexture;
    solidTexture(*t, colour);
    ASSERT_EQ(setTexture(*m, t), 1);
    Objet3D& o = *model.addObject();
    ASSERT_EQ(o.allocate(4, 2), 1);
    const float points[4][3] = {{x0, y0, 0}, {x1, y0, 0}, {x1, y1, 0}, {x0, y1, 0}};
    const float uvs[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    const uint32_t faces[2][3] = {{0, 3, 2}, {0, 2, 1}};  // clockwise seen from +z
    for (int p = 0; p < 4; ++p) {
        std::copy(points[p], points[p] + 3, o.points[p]);
        std::copy(uvs[p], uvs[p] + 2, o.texCoords[0][p]);
    }
    for (int f = 0; f < 2; ++f) std::copy(faces[f], faces[f] + 3, o.faces[f]);
    o.setMaterial(m);
}

// Four places on the window, one per model of the test: left, right, top and bottom.
struct Place {
    int x, y;
};
const Place Left = {80, 120}, Right = {240, 120}, Top = {160, 30}, Bottom = {160, 210};
const Place Places[4] = {Left, Right, Top, Bottom};

// What drawing shows at the four places.
std::vector<Rgb> shownAt(void (*draw)(const Modele3D&), const Modele3D& model) {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    draw(model);
    std::vector<Rgb> shown;
    for (Place p : Places) shown.push_back(pixelAt(p.x, p.y));
    return shown;
}

void callModelList(const Modele3D& model) { glCallList(model.displayList); }
void drawObjectLists(const Modele3D& model) {
    for (const Objet3D& o : model.objects) drawList(o);
}

// The model's colour at its own place and black at the three others, from both of its lists.
void expectOwnSquare(const Modele3D& model, int place, Rgb colour) {
    for (auto draw : {callModelList, drawObjectLists}) {
        std::vector<Rgb> shown = shownAt(draw, model);
        for (int k = 0; k < 4; ++k)
            EXPECT_TRUE(same(shown[k], k == place ? colour : Black))
                << model.name << (draw == callModelList ? " model list" : " object list") << ", place " << k
                << ": " << text(shown[k]);
    }
}

void buildLists(Modele3D& model) {
    buildModelList(model);
    for (Objet3D& o : model.objects) buildList(o);
}

TEST_F(ContextChange, DisplayListsAreBuiltAgainIntoListsOfTheirOwn) {
    Modele3D p, q, old;
    ASSERT_NO_FATAL_FAILURE(squareModel(p, "left", -0.9f, -0.5f, -0.1f, 0.5f, Red));
    ASSERT_NO_FATAL_FAILURE(squareModel(q, "right", 0.1f, -0.5f, 0.9f, 0.5f, Green));
    ASSERT_NO_FATAL_FAILURE(squareModel(old, "bottom", -0.5f, -0.9f, 0.5f, -0.6f, Yellow));
    for (Modele3D* m : {&p, &q, &old}) buildLists(*m);
    expectOwnSquare(p, 0, Red);
    GLuint oldList = p.displayList;
    ASSERT_TRUE(reopen());
    for (Modele3D* m : {&p, &q, &old}) {
        EXPECT_EQ(m->displayList, NoGLName);
        EXPECT_EQ(m->objectAt(0)->displayList, NoGLName);
    }

    Modele3D r;
    ASSERT_NO_FATAL_FAILURE(squareModel(r, "top", -0.5f, 0.6f, 0.5f, 0.9f, Blue));
    buildLists(r);
    EXPECT_EQ(static_cast<GLuint>(r.displayList), oldList) << "the new context hands out P's old list";
    for (Modele3D* m : {&p, &q}) {
        m->reuploadTextures();
        buildLists(*m);
    }
    expectOwnSquare(p, 0, Red);
    expectOwnSquare(q, 1, Green);
    expectOwnSquare(r, 2, Blue);

    // The model left from the old context holds list names that now belong to the others.
    old.clear();
    expectOwnSquare(p, 0, Red);
    expectOwnSquare(q, 1, Green);
    expectOwnSquare(r, 2, Blue);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// Number of pixels that are not black.
int litPixels() {
    std::vector<unsigned char> frame = readFrame(320, 240);
    int n = 0;
    for (size_t i = 0; i < frame.size(); i += 3) n += std::max({frame[i], frame[i + 1], frame[i + 2]}) > 40;
    return n;
}

int textPixels(const GLFontTrueType& font, int id) {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    begin2D();
    drawText(font, id, 10, 10, 0, 0, 0, 0);
    end2D();
    return litPixels();
}

TEST_F(ContextChange, TextAtlasPagesUploadAgainIntoTexturesOfTheirOwn) {
    ScreenWidth2D = 320;
    ScreenHeight2D = 240;
    ASSERT_EQ(initText(), 1);
    GLFontTrueType font;
    ASSERT_EQ(openFont(font, TestFont, 24), 1);
    int id = addText(font, u"WORDS");
    ASSERT_GE(id, 0);
    uploadTexts(font);
    int before = textPixels(font, id);
    ASSERT_GT(before, 100);
    GLuint oldPage = font.pages.head()->value.glName;
    ASSERT_TRUE(reopen());

    GLTexture c;
    ASSERT_NO_FATAL_FAILURE(solidTexture(c, Blue));
    ASSERT_EQ(static_cast<GLuint>(c.glName), oldPage) << "the new context hands out the page's old name";
    EXPECT_EQ(textPixels(font, id), 0) << "a page of the closed context is never bound";
    uploadTexts(font);
    EXPECT_NE(font.pages.head()->value.glName, c.glName);
    EXPECT_EQ(textPixels(font, id), before);
    EXPECT_TRUE(same(drawnTexture(c), Blue)) << "the upload wrote into a texture of its own";

    // A second change: the textures go before it, as the program does, and come back after.
    releaseTextTextures(font);
    ASSERT_TRUE(reopen());
    uploadTexts(font);
    EXPECT_EQ(textPixels(font, id), before);
    releaseFont(font);
    ScreenWidth2D = 640;
    ScreenHeight2D = 480;
}

TEST_F(ContextChange, BitmapTilesUploadAgainAndStaleOnesAreNeverBound) {
    std::vector<unsigned char> green(64 * 64 * 4, 0), yellow(64 * 64 * 4, 0);
    for (size_t i = 0; i < green.size(); i += 4) green[i + 1] = 255, yellow[i] = yellow[i + 1] = 255;
    GLBitmap2D picture, old;
    ASSERT_EQ(bitmapFromRGBA(picture, green.data(), 64, 64), 1);
    ASSERT_EQ(bitmapFromRGBA(old, yellow.data(), 64, 64), 1);
    ASSERT_EQ(uploadBitmap(picture, 32, 32), 1);
    ASSERT_EQ(uploadBitmap(old, 32, 32), 1);
    ASSERT_TRUE(reopen());

    GLTexture c;
    ASSERT_NO_FATAL_FAILURE(solidTexture(c, Blue));
    glClear(GL_COLOR_BUFFER_BIT);
    drawBitmap(picture, 1);
    EXPECT_TRUE(same(pixelAt(160, 120), Black)) << "tiles of the closed context are never bound";
    ASSERT_EQ(uploadBitmap(picture, 32, 32), 1);
    glClear(GL_COLOR_BUFFER_BIT);
    drawBitmap(picture, 1);
    for (Rgb p : {pixelAt(0, 0), pixelAt(319, 239), pixelAt(160, 120)}) EXPECT_TRUE(same(p, Green)) << text(p);
    releaseBitmap(old);
    EXPECT_TRUE(same(drawnTexture(c), Blue));
    glClear(GL_COLOR_BUFFER_BIT);
    drawBitmap(picture, 1);
    EXPECT_TRUE(same(pixelAt(160, 120), Green));
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

}  // namespace
