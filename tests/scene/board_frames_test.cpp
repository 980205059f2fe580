// The board's look held still: frames of one level at one camera, for every combination of
// the effects, compared pixel by pixel with the reference frames kept in tests/scene/frames/
// (how they are made is written in the README there). A change to how the passes are drawn
// must leave the picture as it was.
#include <GL/gl.h>
#include <SDL/SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "app/base/app_state.h"
#include "app/base/settings.h"
#include "board_fixture.h"
#include "engine/gl_screen.h"
#include "engine/render_paths.h"
#include "game/board.h"
#include "game/board_items.h"
#include "gl_test_window.h"
#include "scene/board_scene.h"
#include "scene/theme.h"

namespace {

using Frame = std::vector<unsigned char>;  // RGB rows, top row first

struct Effects {
    int reflect, shadow, cartoon;
    int trail;  // ghosts behind a sliding block
};

std::string frameName(const Effects& e) {
    return "board-r" + std::to_string(e.reflect) + "-s" + std::to_string(e.shadow) + "-c" + std::to_string(e.cartoon) +
           (e.trail ? "-trail" : "") + ".png";
}

// Every combination of the effects on a still board, and the trail with every effect on,
// with and without the mirror.
std::vector<Effects> everyCombination() {
    std::vector<Effects> all;
    for (int r = 0; r <= 1; ++r)
        for (int s = 0; s <= 2; ++s)
            for (int c = 0; c <= 1; ++c) all.push_back({r, s, c, 0});
    all.push_back({0, 2, 1, 1});
    all.push_back({1, 2, 1, 1});
    return all;
}

// The frame read back, top row first.
Frame topDown(int w, int h) {
    Frame up = readFrame(w, h), down;
    for (int y = h - 1; y >= 0; --y) down.insert(down.end(), up.begin() + static_cast<size_t>(y) * w * 3, up.begin() + static_cast<size_t>(y + 1) * w * 3);
    return down;
}

bool readPng(const std::string& path, int w, int h, Frame& out) {
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (!loaded) return false;
    SDL_Surface* rgb = SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, 24, 0x0000FF, 0x00FF00, 0xFF0000, 0);
    bool ok = rgb && loaded->w == w && loaded->h == h;
    if (ok) {
        SDL_BlitSurface(loaded, nullptr, rgb, nullptr);
        out.clear();
        for (int y = 0; y < h; ++y) {
            const unsigned char* row = static_cast<const unsigned char*>(rgb->pixels) + y * rgb->pitch;
            out.insert(out.end(), row, row + w * 3);
        }
    }
    if (rgb) SDL_FreeSurface(rgb);
    SDL_FreeSurface(loaded);
    return ok;
}

// A level with the pointer over an arrow, at a low oblique camera that shows the mirror, the
// shadows and the outlines together.
void drawScene(const Effects& e) {
    Config.reflect = e.reflect, Config.shadow = e.shadow, Config.cartoon = e.cartoon;
    AppState.animClock = 8;
    AppState.animPhase = 30;
    lookAtBoard(25, -42, 0.09f * 8);
    if (e.trail) {
        // Two cells into a slide to the right: a ghost over each cell crossed.
        LetterList[1].dx = 1;
        Trail.movingLetter = 1;
        Trail.length = 2;
        Trail.growing = 1;
        Trail.fromX = LetterList[1].x - 2;
        Trail.fromZ = LetterList[1].z;
    }
    drawBoardFrame(0);
    clearTrail();
    LetterList[1].dx = 0;
}

class BoardFrames : public ::testing::Test {
protected:
    void SetUp() override {
        REQUIRE_DISPLAY();
        saved = Config;
        Config.detailLetter = 2;
        Config.shadow = 2;  // the level's lists then hold the walls' shadows for Shadow 2's frames
        ASSERT_TRUE(setUpBoard(4));
        ASSERT_GT(ArrowList.size(), 0u);
    }
    void TearDown() override {
        Config = saved;
        clearTrail();
    }
    Settings saved;
};

// Pixels may move by a little (filtering, rounding); no part of the picture may change.
TEST_F(BoardFrames, EveryEffectCombinationLooksAsBefore) {
    const int w = 320, h = 240;
    const char* write = std::getenv("QV_WRITE_REFERENCE_FRAMES");
    for (const Effects& e : everyCombination()) {
        std::string name = frameName(e);
        SCOPED_TRACE(name);
        drawScene(e);
        if (write) {
            ASSERT_TRUE(writeFramePng(std::string(write) + "/" + name));
            continue;
        }
        Frame now = topDown(w, h), reference;
        ASSERT_TRUE(readPng(std::string(QV_FRAMES_DIR) + "/" + name, w, h, reference)) << "no reference frame";
        long off = 0, far = 0;
        for (size_t i = 0; i < now.size(); ++i) {
            int d = std::abs(static_cast<int>(now[i]) - static_cast<int>(reference[i]));
            off += d > 12;
            far += d > 48;
        }
        if (off > 0) keepPicture("now-" + name);
        // At most a thousandth of the channels slightly off, and almost none by much.
        EXPECT_LE(off, static_cast<long>(now.size() / 1000));
        EXPECT_LE(far, static_cast<long>(now.size() / 10000));
    }
}

// With a stencil buffer the mirror is drawn only where the ground shows; without one (a display
// that has none) it is drawn whole and covered as before. Both must give the same picture.
TEST_F(BoardFrames, TheMirrorLooksTheSameWithoutAStencilBuffer) {
    if (StencilBits < 2) GTEST_SKIP() << "this display has no stencil buffer";
    const int w = 320, h = 240;
    const int bits = StencilBits;
    for (int shadow = 0; shadow <= 2; ++shadow)
        for (int cartoon = 0; cartoon <= 1; ++cartoon) {
            const Effects e{1, shadow, cartoon, 0};
            SCOPED_TRACE(frameName(e));
            drawScene(e);
            Frame masked = topDown(w, h);
            StencilBits = 0;
            drawScene(e);
            StencilBits = bits;
            Frame whole = topDown(w, h);
            long off = 0;
            for (size_t i = 0; i < masked.size(); ++i) off += std::abs(masked[i] - whole[i]) > 12;
            EXPECT_LE(off, static_cast<long>(masked.size() / 1000));
        }
}

// The board's border strip looks the same whatever passes came before it: with the outlines on
// and a block sliding (which leaves the lighting on with the trail's material) as with neither.
TEST_F(BoardFrames, TheBorderStripLooksTheSameWithOutlinesDuringASlide) {
    const int w = 320, h = 240;
    // A sliding block has no arrows.
    std::vector<BoardItem> arrows = ArrowList;
    ArrowList.clear();
    auto frame = [&](int cartoon, int passes) {
        View.passes = passes;
        drawScene({0, 0, cartoon, 1});
        View.passes = AllPasses;
        return topDown(w, h);
    };
    Frame withoutBorder = frame(0, AllPasses & ~PassBorder), plain = frame(0, AllPasses);
    Frame outlined = frame(1, AllPasses);
    ArrowList = arrows;
    long border = 0, changed = 0;
    for (size_t p = 0; p + 2 < plain.size(); p += 3) {
        int drawn = 0, differs = 0;
        for (int c = 0; c < 3; ++c) {
            drawn += std::abs(plain[p + c] - withoutBorder[p + c]);
            differs += std::abs(plain[p + c] - outlined[p + c]);
        }
        if (drawn < 30) continue;  // not a pixel of the border
        ++border;
        changed += differs > 24;
    }
    ASSERT_GT(border, 80) << "the border is not in the picture";
    keepPicture("border-outlined.png");
    EXPECT_LE(changed, border / 50) << changed << " of " << border << " border pixels change with the outlines";
}

// A frame is drawn from the board's state alone: the mirrored arrows do not keep the sphere map
// the frame before left on the arrow model.
TEST_F(BoardFrames, AFrameDoesNotDependOnTheOneBefore) {
    const int w = 320, h = 240;
    const Effects mirror{1, 0, 0, 0};
    drawScene(mirror);
    Frame first = topDown(w, h);
    const double turned[16] = {0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    computeModelEnvMapCoords(ThemeData.arrowMorph, turned);
    drawScene(mirror);
    Frame again = topDown(w, h);
    long off = 0;
    for (size_t i = 0; i < first.size(); ++i) off += first[i] != again[i];
    EXPECT_EQ(off, 0);
}

}  // namespace
