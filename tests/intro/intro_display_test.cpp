// The intro on screen: the logo's first frame in the three colours of its objects and what the
// intro leaves behind; every frame of a cross-fade read back from the window, and the key
// release that stops the sequence.
#include <gtest/gtest.h>
#include <SDL/SDL.h>

#include <algorithm>
#include <vector>

#include "app/base/app_state.h"
#include "app/base/frame_clock.h"
#include "app/base/settings.h"
#include "engine/gl_bitmap2d.h"
#include "engine/material.h"
#include "gl_test_window.h"
#include "ui/intro.h"

namespace {

// A fake clock 50 ms a tick that reads the frame shown so far: each tick of the fade comes
// right after the previous frame was swapped onto the screen. The window's GL (Mesa) keeps
// the drawn frame in the back buffer through the swap, where it is read.
std::vector<Rgb> Shown;
uint32_t FakeNow = 0;

Rgb shownCentre() { return pixelAt(160, 120); }

uint32_t recordingTicks() {
    Shown.push_back(shownCentre());
    return FakeNow += 50;
}

// A solid picture of one colour, uploaded in tiles.
void solidPicture(GLBitmap2D& picture, Rgb colour) {
    std::vector<unsigned char> pixels(64 * 64 * 4);
    for (size_t i = 0; i < pixels.size(); i += 4) {
        pixels[i] = static_cast<unsigned char>(colour.r);
        pixels[i + 1] = static_cast<unsigned char>(colour.g);
        pixels[i + 2] = static_cast<unsigned char>(colour.b);
    }
    ASSERT_EQ(bitmapFromRGBA(picture, pixels.data(), 64, 64), 1);
    ASSERT_EQ(uploadBitmap(picture, 32, 32), 1);
}

class CrossFadeTest : public testing::Test {
protected:
    void SetUp() override {
        REQUIRE_DISPLAY();
        resetGLState();
        solidPicture(a, ColourA);
        solidPicture(b, ColourB);
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
        }
        AppState.quitRequested = 0;
        setTickSource(recordingTicks);
    }
    void TearDown() override {
        setTickSource(nullptr);
        AppState.quitRequested = 0;
    }

    // The frames of one fade: the ticks before the first frame read older pictures, and the
    // last frame is read after the fade returns.
    std::vector<Rgb> fade(GLBitmap2D* from, GLBitmap2D* to, float duration, bool& finished) {
        Shown.clear();
        finished = crossFade(from, to, duration);
        std::vector<Rgb> frames(Shown.size() > 2 ? Shown.begin() + 2 : Shown.end(), Shown.end());
        frames.push_back(shownCentre());
        return frames;
    }

    static constexpr Rgb ColourA = {200, 100, 40};
    static constexpr Rgb ColourB = {30, 160, 230};
    static constexpr Rgb Black = {0, 0, 0};
    GLBitmap2D a, b;
};

bool near(Rgb x, Rgb y, int tolerance) {
    return std::abs(x.r - y.r) <= tolerance && std::abs(x.g - y.g) <= tolerance && std::abs(x.b - y.b) <= tolerance;
}

// Each channel moves steadily from `first` toward `last` and ends on it; in between the
// frames show blends (partial alpha), neither picture alone.
void expectBlend(const std::vector<Rgb>& frames, Rgb first, Rgb last) {
    ASSERT_GE(frames.size(), 5u);
    EXPECT_TRUE(near(frames.front(), first, 30)) << frames.front().r << " " << frames.front().g << " " << frames.front().b;
    EXPECT_TRUE(near(frames.back(), last, 1)) << frames.back().r << " " << frames.back().g << " " << frames.back().b;
    int sign = last.r > first.r ? 1 : -1;
    for (size_t i = 1; i < frames.size(); ++i) EXPECT_GE(sign * (frames[i].r - frames[i - 1].r), 0) << i;
    const Rgb& middle = frames[frames.size() / 2];
    EXPECT_FALSE(near(middle, first, 20));
    EXPECT_FALSE(near(middle, last, 20));
}

TEST_F(CrossFadeTest, OnlyTheNewPictureFadesInFromBlack) {
    bool finished = false;
    std::vector<Rgb> frames = fade(nullptr, &a, 20, finished);
    EXPECT_TRUE(finished);
    expectBlend(frames, Black, ColourA);
}

TEST_F(CrossFadeTest, OnlyTheOldPictureFadesOutToBlack) {
    bool finished = false;
    std::vector<Rgb> frames = fade(&a, nullptr, 20, finished);
    EXPECT_TRUE(finished);
    expectBlend(frames, ColourA, Black);
}

TEST_F(CrossFadeTest, TwoPicturesBlendIntoTheSecond) {
    bool finished = false;
    std::vector<Rgb> frames = fade(&a, &b, 20, finished);
    EXPECT_TRUE(finished);
    expectBlend(frames, ColourA, ColourB);
}

TEST_F(CrossFadeTest, ThePictureHeldWithItselfStaysOpaque) {
    bool finished = false;
    std::vector<Rgb> frames = fade(&a, &a, 20, finished);
    EXPECT_TRUE(finished);
    ASSERT_GE(frames.size(), 5u);
    for (const Rgb& f : frames) EXPECT_TRUE(near(f, ColourA, 1)) << f.r << " " << f.g << " " << f.b;
}

TEST_F(CrossFadeTest, NoPictureShowsBlack) {
    bool finished = false;
    std::vector<Rgb> frames = fade(&a, &a, 5, finished);
    frames = fade(nullptr, nullptr, 20, finished);
    EXPECT_TRUE(finished);
    for (const Rgb& f : frames) EXPECT_TRUE(near(f, Black, 0));
}

TEST_F(CrossFadeTest, KeyReleaseStopsAtOnceAndAKeyPressDoesNot) {
    SDL_Event event = {};
    event.type = SDL_KEYDOWN;
    event.key.keysym.sym = SDLK_SPACE;
    SDL_PushEvent(&event);
    EXPECT_TRUE(crossFade(&a, &b, 10));
    event.type = SDL_KEYUP;
    SDL_PushEvent(&event);
    Shown.clear();
    EXPECT_FALSE(crossFade(&a, &b, 1000));
    EXPECT_LE(Shown.size(), 2u);  // the clock's restart and the first tick: no frame finished
}

TEST_F(CrossFadeTest, RequestToQuitStopsTheFade) {
    AppState.quitRequested = 1;
    EXPECT_FALSE(crossFade(nullptr, &a, 1000));
}

class IntroTest : public testing::Test {
protected:
    void SetUp() override {
        REQUIRE_DISPLAY();
        resetGLState();
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
        }
        FontStyles[FontMenuBig].font = QV_DATA_DIR "/DejaVuSans-Bold.ttf";
        const float colours[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
        for (int i = 0; i < 3; ++i)
            for (int c = 0; c < 3; ++c) LogoColours[i][c] = colours[i][c];
    }
    void TearDown() override { Materials.clearAll(); }
};

// A key released before the intro starts ends the logo after its first frame (the word seen
// from close by, two turns to go); the test's working directory has no pictures, so the intro
// ends there. Faces are tinted red and bevels green: every lit pixel comes from one spot texture.
TEST_F(IntroTest, FirstFrameShowsTheLogoInTheColoursOfItsObjects) {
    SDL_Event event = {};
    event.type = SDL_KEYUP;
    event.key.keysym.sym = SDLK_SPACE;
    SDL_PushEvent(&event);
    ASSERT_TRUE(playIntro());
    int lit = 0, red = 0, green = 0, mixed = 0;
    std::vector<unsigned char> frame = readFrame(320, 240);
    for (size_t i = 0; i < frame.size(); i += 3) {
        int c[3] = {frame[i], frame[i + 1], frame[i + 2]};
        int top = std::max(c[0], std::max(c[1], c[2]));
        if (top < 40) continue;
        ++lit;
        int low = std::min(c[0], std::min(c[1], c[2])), middle = c[0] + c[1] + c[2] - top - low;
        if (middle - low > 3) ++mixed;
        else if (c[0] == top && top > middle + 40) ++red;
        else if (c[1] == top && top > middle + 40) ++green;
    }
    EXPECT_GT(lit, 320 * 240 / 5);
    EXPECT_GT(red, lit / 4);
    EXPECT_GT(green, 200);
    EXPECT_EQ(mixed, 0);
}

// Objects and textures go; the three materials stay in the library, held by nothing else.
TEST_F(IntroTest, LeavesOnlyTheThreeLogoMaterials) {
    uint32_t before = Materials.count();
    AppState.quitRequested = 1;
    ASSERT_TRUE(playIntro());
    AppState.quitRequested = 0;
    EXPECT_EQ(Materials.count(), before + 3);
    for (const char* name : {"LOGO1", "LOGO2", "LOGO3"}) {
        Material* m = Materials.find(name);
        ASSERT_NE(m, nullptr) << name;
        EXPECT_EQ(m->refCount, 1u) << name;
        EXPECT_EQ(m->envTexture, nullptr) << name;
        EXPECT_FLOAT_EQ(m->ambient[0], 0.2f);
        EXPECT_FLOAT_EQ(m->diffuse[2], 1.0f);
    }
}

}  // namespace
