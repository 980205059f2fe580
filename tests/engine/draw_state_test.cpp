// Text and pictures leave the GL state as they found it: a plain 2D quad drawn right after them
// looks as it would without them, and every switch reads back as before.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "engine/gl_bitmap2d.h"
#include "engine/gl_font_truetype.h"
#include "engine/gl_name.h"
#include "gl_test_window.h"

namespace {

const char* const TestFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// The probe: a quad at (200, 150)-(260, 200), its upper vertices in `top`, its lower ones in
// `bottom`, wound counter-clockwise on screen, which the game's clockwise front faces cull.
void drawProbe(const float* top, const float* bottom) {
    glBegin(GL_QUADS);
    glColor4fv(top);
    glTexCoord2f(0, 0);
    glVertex2i(200, 150);
    glColor4fv(bottom);
    glTexCoord2f(0, 1);
    glVertex2i(200, 200);
    glTexCoord2f(1, 1);
    glVertex2i(260, 200);
    glColor4fv(top);  // the last vertex gives a flat-shaded quad its colour
    glTexCoord2f(1, 0);
    glVertex2i(260, 150);
    glEnd();
}

// A 2 x 2 green texture of the caller's own.
GLName greenTexture() {
    static const unsigned char green[4 * 4] = {0, 255, 0, 255, 0, 255, 0, 255, 0, 255, 0, 255, 0, 255, 0, 255};
    GLName name = genTextureName();
    glBindTexture(GL_TEXTURE_2D, name);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 2, 2, 0, GL_RGBA, GL_UNSIGNED_BYTE, green);
    return name;
}

// Everything the two drawers touch, as glGet reads it.
struct StateReading {
    std::vector<int> values;
    bool operator==(const StateReading& o) const { return values == o.values; }
};
StateReading readState() {
    StateReading r;
    for (GLenum e : {GL_TEXTURE_2D, GL_DEPTH_TEST, GL_CULL_FACE, GL_LIGHTING, GL_BLEND})
        r.values.push_back(glIsEnabled(e));
    for (GLenum e : {GL_SHADE_MODEL, GL_TEXTURE_BINDING_2D, GL_MATRIX_MODE, GL_BLEND_SRC, GL_BLEND_DST}) {
        GLint v = 0;
        glGetIntegerv(e, &v);
        r.values.push_back(v);
    }
    GLint env = 0;
    glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &env);
    r.values.push_back(env);
    GLfloat colour[4];
    glGetFloatv(GL_CURRENT_COLOR, colour);
    for (float c : colour) r.values.push_back(static_cast<int>(c * 255 + 0.5f));
    GLfloat projection[16], modelview[16];
    glGetFloatv(GL_PROJECTION_MATRIX, projection);
    glGetFloatv(GL_MODELVIEW_MATRIX, modelview);
    for (int i = 0; i < 16; ++i) {
        r.values.push_back(static_cast<int>(projection[i] * 1000));
        r.values.push_back(static_cast<int>(modelview[i] * 1000));
    }
    return r;
}

const float Red[4] = {1, 0, 0, 1}, Blue[4] = {0, 0, 1, 1}, Green[4] = {0, 1, 0, 1}, White[4] = {1, 1, 1, 1};
const float HalfGreen[4] = {0, 1, 0, 0.5f};

// A state the caller holds inside begin2D/end2D, the probe's colours, and the colour of the
// probe's lowest rows when the state is kept.
struct Case {
    const char* name;
    void (*setUp)(GLName texture);
    const float* top;
    const float* bottom;
    Rgb expected;
};
const Case Cases[] = {
    // Smooth shading would fade the lower rows to blue.
    {"flat shading", [](GLName) { glShadeModel(GL_FLAT); }, Red, Blue, {255, 0, 0}},
    {"smooth shading", [](GLName) { glShadeModel(GL_SMOOTH); }, Red, Red, {255, 0, 0}},
    // The 3D scene's depth lies nearer than the 2D layer: a depth test would hide the probe.
    {"no depth test over a near scene",
     [](GLName) {
         glClearDepth(0);
         glClear(GL_DEPTH_BUFFER_BIT);
         glClearDepth(1);
     },
     Green, Green, {0, 255, 0}},
    {"no culling", [](GLName) {}, Green, Green, {0, 255, 0}},
    {"unlit", [](GLName) {}, Green, Green, {0, 255, 0}},
    {"blending", [](GLName) {}, HalfGreen, HalfGreen, {0, 128, 0}},
    {"untextured", [](GLName) { glDisable(GL_TEXTURE_2D); }, Green, Green, {0, 255, 0}},
    {"the caller's texture bound", [](GLName t) { glBindTexture(GL_TEXTURE_2D, t); }, White, White, {0, 255, 0}},
    {"texture replacing the colour",
     [](GLName t) {
         glBindTexture(GL_TEXTURE_2D, t);
         glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
     },
     Red, Red, {0, 255, 0}},
    {"lit in the dark",
     [](GLName) {
         // The caller lights its own 2D quad: only with lighting kept on does it come out black.
         glEnable(GL_LIGHTING);
         glDisable(GL_TEXTURE_2D);
         const float black[4] = {0, 0, 0, 1};
         glLightModelfv(GL_LIGHT_MODEL_AMBIENT, black);
         for (int i = 0; i < 8; ++i) glDisable(GL_LIGHT0 + i);
     },
     Green, Green, {0, 0, 0}},
};

class DrawState : public testing::Test {
public:
    void SetUp() override {
        REQUIRE_DISPLAY();
        resetGLState();
        ScreenWidth2D = 320;
        ScreenHeight2D = 240;
        ASSERT_EQ(initText(), 1);
        ASSERT_EQ(openFont(font, TestFont, 20), 1);
        font.shadowOffset[0] = font.shadowOffset[1] = 2;
        text = addText(font, u"State");
        ASSERT_GE(text, 0);
        uploadTexts(font);
        std::vector<unsigned char> grey(64 * 32 * 4, 40);
        ASSERT_EQ(bitmapFromRGBA(picture, grey.data(), 64, 32), 1);
        ASSERT_EQ(uploadBitmap(picture, 32, 32), 1);
        texture = greenTexture();
        glBindTexture(GL_TEXTURE_2D, 0);
    }
    void TearDown() override {
        deleteTextureName(texture);
        releaseBitmap(picture);
        releaseFont(font);
        resetGLState();
        ScreenWidth2D = 640;
        ScreenHeight2D = 480;
    }

    // For every case and both drawers: the state is set, the text or picture drawn, then the
    // probe; its lowest rows show the case's colour and every reading is as before the call.
    void checkEveryCase(const char* drawer, void (*draw)(DrawState&)) {
        for (const Case& c : Cases) {
            SCOPED_TRACE(std::string(drawer) + ", " + c.name);
            resetGLState();
            glBindTexture(GL_TEXTURE_2D, 0);
            begin2D();
            glColor4f(1, 1, 1, 1);
            c.setUp(texture);
            StateReading before = readState();
            draw(*this);
            EXPECT_TRUE(readState() == before);
            // The probe goes over black: the picture covers the whole window.
            glEnable(GL_SCISSOR_TEST);
            glScissor(190, 240 - 210, 80, 70);
            glClear(GL_COLOR_BUFFER_BIT);
            glDisable(GL_SCISSOR_TEST);
            drawProbe(c.top, c.bottom);
            end2D();
            Rgb p = pixelAt(230, 197);
            EXPECT_NEAR(p.r, c.expected.r, 12);
            EXPECT_NEAR(p.g, c.expected.g, 12);
            EXPECT_NEAR(p.b, c.expected.b, 12);
        }
    }

    GLFontTrueType font;
    int text = -1;
    GLBitmap2D picture;
    GLName texture = NoGLName;
};

TEST_F(DrawState, TextLeavesTheStateItFound) {
    checkEveryCase("text", [](DrawState& t) { drawText(t.font, t.text, 10, 10, 0, 0, 0, 0); });
}

TEST_F(DrawState, PictureLeavesTheStateItFound) {
    checkEveryCase("picture", [](DrawState& t) { drawBitmap(t.picture, 0.5f); });
    checkEveryCase("opaque picture", [](DrawState& t) { drawBitmap(t.picture, 1.0f); });
}

// Nothing to draw (an unknown text) changes nothing either, the caller's texture filters included.
TEST_F(DrawState, UnknownTextTouchesNothing) {
    glBindTexture(GL_TEXTURE_2D, texture);
    begin2D();
    StateReading before = readState();
    drawText(font, -1, 0, 0, 320, 240, 1, 1);
    EXPECT_TRUE(readState() == before);
    end2D();
    GLint filter = 0;
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, &filter);
    EXPECT_EQ(filter, GL_NEAREST);
}

}  // namespace
