// The window: extension probe, error report, fades, 2D layer and screenshots.
#include <gtest/gtest.h>
#include <SDL/SDL.h>

#include <cstdio>
#include <string>

#include "gl_test_window.h"

namespace {

void* fakeProc(const char* name) {
    static int anything;
    (void)name;
    return &anything;
}
void* noProc(const char*) { return nullptr; }

// A name counts only as a whole space-separated word: a longer word that begins with it ("_plus")
// or a word with something before it ("X") does not match, an empty list matches nothing, and
// doubled or trailing spaces around words are skipped.
TEST(ExtensionProbe, NamesCompareWhole) {
    struct Case {
        const char* extensions;
        const char* name;
        bool listed;
    } cases[] = {
        {"GL_ARB_x GL_EXT_texture_edge_clamp", "GL_EXT_texture_edge_clamp", true},
        {"GL_EXT_texture_edge_clamp GL_ARB_x", "GL_EXT_texture_edge_clamp", true},
        {"GL_EXT_texture_edge_clamp_plus", "GL_EXT_texture_edge_clamp", false},
        {"GL_ARB_x GL_EXT_texture_edge_clamp_plus ", "GL_EXT_texture_edge_clamp", false},
        {"XGL_EXT_texture_edge_clamp", "GL_EXT_texture_edge_clamp", false},
        {"", "GL_EXT_texture_edge_clamp", false},
        {"  GL_A  GL_B ", "GL_B", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(extensionListed(c.extensions, c.name), c.listed) << c.extensions;
}

// A capability is set only when its extension is listed and the lookup finds its entry points, and
// every probe sets each flag again rather than keeping an earlier 1.
TEST(ExtensionProbe, CapabilitiesNeedEveryEntryPoint) {
    probeExtensionString("GL_SGIS_texture_edge_clamp GL_ARB_multitexture GL_EXT_compiled_vertex_array",
                         fakeProc);
    EXPECT_EQ(EdgeClampSupported, 1);
    EXPECT_EQ(MultiTextureSupported, 1);
    EXPECT_EQ(CompiledArraysSupported, 1);
    // Edge clamp is no longer listed, and the other two are listed but noProc finds none of their
    // entry points, so all three flags drop to 0.
    probeExtensionString("GL_ARB_multitexture GL_EXT_compiled_vertex_array", noProc);
    EXPECT_EQ(EdgeClampSupported, 0);
    EXPECT_EQ(MultiTextureSupported, 0);
    EXPECT_EQ(CompiledArraysSupported, 0);
    // A null extension string counts as nothing listed, even though fakeProc would find every
    // entry point.
    probeExtensionString(nullptr, fakeProc);
    EXPECT_EQ(MultiTextureSupported, 0);
}

// A GLScreen that was never opened makes checkGLError return 0 and print this exact line.
TEST(VideoMode, ErrorReportBeforeOpening) {
    GLScreen closed;
    testing::internal::CaptureStderr();
    EXPECT_EQ(checkGLError(closed), 0);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "OpenGL Error : Not Initialized !!!\n");
}

// A zero width fails, and the shared window's SDL surface is still the current one afterwards.
TEST(VideoModeDisplay, ZeroWidthFails) {
    REQUIRE_DISPLAY();
    GLScreen other;
    SDL_Surface* before = SDL_GetVideoSurface();
    EXPECT_EQ(openVideoMode(other, 0, 240, 0), 0);
    EXPECT_EQ(SDL_GetVideoSurface(), before);
}

// The invalid enum raises one GL error: the first check reports it and returns 0, and the second
// returns 1 with nothing printed, because reading the error cleared it.
TEST(VideoModeDisplay, ReportsOneErrorPerCall) {
    REQUIRE_DISPLAY();
    GLScreen* screen = testScreen();
    resetGLState();
    glEnable(0x1234567);  // invalid enum
    testing::internal::CaptureStderr();
    EXPECT_EQ(checkGLError(*screen), 0);
    EXPECT_EQ(checkGLError(*screen), 1);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "OpenGL Error : Invalid Enum\n");
}

// Red at alpha 0.5 over a blue clear gives 0.5 × 255 ≈ 128 red and ≈ 127 blue, at two corners and
// the centre alike. The projection matrix is unchanged and no GL error is left.
TEST(VideoModeDisplay, FadeCoversFrameAndKeepsMatrices) {
    REQUIRE_DISPLAY();
    GLScreen* screen = testScreen();
    resetGLState();
    double before[16], after[16];
    glGetDoublev(GL_PROJECTION_MATRIX, before);
    glClearColor(0, 0, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    drawFade(*screen, 1, 0, 0, 0.5f);
    glGetDoublev(GL_PROJECTION_MATRIX, after);
    for (int i = 0; i < 16; ++i) EXPECT_DOUBLE_EQ(before[i], after[i]);
    for (Rgb p : {pixelAt(0, 0), pixelAt(319, 239), pixelAt(160, 120)}) {
        EXPECT_NEAR(p.r, 128, 2);
        EXPECT_EQ(p.g, 0);
        EXPECT_NEAR(p.b, 127, 2);
    }
    EXPECT_EQ(checkGLError(*screen), 1);
}

TEST(VideoModeDisplay, ScreenshotIsUprightBmp) {
    REQUIRE_DISPLAY();
    GLScreen* screen = testScreen();
    resetGLState();
    glClear(GL_COLOR_BUFFER_BIT);
    begin2D();  // 640x480 layer over the 320x240 window: the top quarter rows
    glDisable(GL_TEXTURE_2D);
    glColor3f(1, 1, 0);
    glBegin(GL_QUADS);
    glVertex2i(0, 0);
    glVertex2i(640, 0);
    glVertex2i(640, 40);
    glVertex2i(0, 40);
    glEnd();
    end2D();
    // Two shots in a row check that a second save into the same directory works as well as the
    // first.
    for (int shot = 0; shot < 2; ++shot) {
        char name[64];
        snprintf(name, sizeof name, "/ScreenShot%02d.bmp", shot);
        std::string path = scratchDirectory() + name;
        ASSERT_EQ(saveScreenshot(*screen, path.c_str()), 1);
        SDL_Surface* image = SDL_LoadBMP(path.c_str());
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->w, 320);
        EXPECT_EQ(image->h, 240);
        Uint8 r, g, b;
        // Only the first three bytes of the pixel are read and put together low byte first.
        // SDL_GetRGB then splits that value by the file's own format.
        auto pixel = [&](int x, int y) {
            Uint8* p = static_cast<Uint8*>(image->pixels) + y * image->pitch + x * image->format->BytesPerPixel;
            Uint32 value = p[0] | (p[1] << 8) | (p[2] << 16);
            SDL_GetRGB(value, image->format, &r, &g, &b);
        };
        pixel(5, 5);  // yellow band at the top of the file
        EXPECT_EQ(r, 255);
        EXPECT_EQ(g, 255);
        EXPECT_EQ(b, 0);
        // Row 230 lies below the yellow band, so the file's rows run from top to bottom like the
        // screen's.
        pixel(5, 230);
        EXPECT_EQ(r, 0);
        SDL_FreeSurface(image);
    }
}

// Shots of an earlier run (or of another copy) are not replaced: the next free number is taken,
// and a shot that cannot be written leaves the number where it was.
TEST(VideoModeDisplay, ScreenshotsTakeTheNextFreeNumber) {
    REQUIRE_DISPLAY();
    GLScreen* screen = testScreen();
    std::string dir = scratchDirectory() + "/shots/";
    // The directory starts empty on each run, so only the three files written below are taken.
    ASSERT_EQ(0, system(("rm -rf '" + dir + "' && mkdir -p '" + dir + "'").c_str()));
    for (const char* earlier : {"ScreenShot00.bmp", "ScreenShot01.bmp", "ScreenShot03.bmp"}) {
        FILE* f = fopen((dir + earlier).c_str(), "wb");
        ASSERT_NE(f, nullptr);
        fputs("earlier", f);
        fclose(f);
    }
    int counter = 0;
    std::string written;
    // Number 02 is the first gap, and the counter moves just past it to 3.
    ASSERT_TRUE(saveNextScreenshot(*screen, dir, counter, written));
    EXPECT_EQ(written, dir + "ScreenShot02.bmp");
    EXPECT_EQ(counter, 3);
    // 03 is taken, so the search moves on to 04.
    ASSERT_TRUE(saveNextScreenshot(*screen, dir, counter, written));
    EXPECT_EQ(written, dir + "ScreenShot04.bmp");
    // The earlier file holds plain text and no BMP, so a failed load shows that it was not
    // overwritten.
    SDL_Surface* earlier = SDL_LoadBMP((dir + "ScreenShot03.bmp").c_str());
    EXPECT_EQ(earlier, nullptr) << "the earlier shot is still the earlier file";
    if (earlier) SDL_FreeSurface(earlier);
    testing::internal::CaptureStderr();
    // The directory does not exist, so the write fails with a message, and the counter stays at 5,
    // where the save of 04 left it.
    EXPECT_FALSE(saveNextScreenshot(*screen, dir + "missing/", counter, written));
    EXPECT_NE(testing::internal::GetCapturedStderr().find("Couldn't write the screenshot"), std::string::npos);
    EXPECT_EQ(counter, 5);
}

}  // namespace

namespace {

// A value that no probe produces is planted in EdgeClampSupported. It survives only if reopening
// skips the probe, and MaxTextureSize must stay as it was too.
TEST(VideoModeDisplay, ReopenKeepsTheFirstProbe) {
    REQUIRE_DISPLAY();
    GLScreen& screen = *testScreen();
    int edgeClamp = EdgeClampSupported, maxSize = MaxTextureSize;
    EdgeClampSupported = 7;  // a value no probe gives: the reopening must not probe again
    // The X server here now and then refuses a new connection: a few attempts.
    int reopened = 0;
    for (int attempt = 0; attempt < 5 && !reopened; ++attempt) reopened = reopenVideoMode(screen, 320, 240, 0);
    ASSERT_EQ(reopened, 1);
    EXPECT_EQ(EdgeClampSupported, 7);
    EXPECT_EQ(MaxTextureSize, maxSize);
    EXPECT_EQ(screen.ready, 1);
    EXPECT_NE(screen.surface, nullptr);
    EdgeClampSupported = edgeClamp;
    // The reopened context is left in the default state: a 320-wide viewport, culling on, and
    // clockwise front faces.
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[2], 320);
    EXPECT_TRUE(glIsEnabled(GL_CULL_FACE));
    GLint front = 0;
    glGetIntegerv(GL_FRONT_FACE, &front);
    EXPECT_EQ(front, GL_CW);
}

}  // namespace
