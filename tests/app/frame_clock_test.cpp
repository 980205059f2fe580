// The frame clock's low-pass filter, driven by a fake tick source.
#include <gtest/gtest.h>

#include "app/base/app_state.h"
#include "app/base/frame_clock.h"

namespace {

uint32_t fakeNow = 0;
uint32_t fakeTicks() { return fakeNow; }

// The cap's sleep moves the fake clock; `sleeps` counts the calls.
int sleeps = 0;
void fakeSleep(uint32_t ms) {
    fakeNow += ms;
    ++sleeps;
}

class FrameClock : public ::testing::Test {
protected:
    void SetUp() override {
        setTickSource(fakeTicks);
        setFrameSleeper(fakeSleep);
        setFrameLimit(0);
    }
    void TearDown() override {
        setFrameLimit(0);
        setFrameSleeper(nullptr);
        setTickSource(nullptr);
    }
};

struct PacingCase {
    int cap;            // frames per second at most, 0 none
    uint32_t work;      // ms each frame takes to draw
    double frameMs;     // the frame time expected over a second
};

// A loop as every screen runs it: tick, then `work` ms of drawing. Over 10 s of the fake
// clock it returns the mean frame time, and sums FrameStep as every motion does.
double runLoop(const PacingCase& c, float& ticksOfMotion, int& frames) {
    fakeNow = 5000;
    setFrameLimit(c.cap);
    resetFrameClock();
    ticksOfMotion = 0;
    frames = 0;
    while (fakeNow - 5000 < 10000) {
        tickFrameClock();
        ticksOfMotion += AppState.FrameStep;
        ++frames;
        fakeNow += c.work;
    }
    return 10000.0 / frames;
}

// Frames come at the cap (or as fast as drawing allows when it cannot keep up), and the game
// moves 60 ticks per second whatever the frame rate.
TEST_F(FrameClock, CapPacesFramesAndKeepsTheGameSpeed) {
    const PacingCase cases[] = {
        {60, 5, 1000.0 / 60}, {30, 5, 1000.0 / 30}, {120, 2, 1000.0 / 120}, {60, 25, 25}, {0, 4, 4}, {60, 0, 1000.0 / 60},
    };
    for (const PacingCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "cap " << c.cap << ", " << c.work << " ms of drawing");
        float motion;
        int frames;
        double frameMs = runLoop(c, motion, frames);
        EXPECT_NEAR(frameMs, c.frameMs, c.frameMs * 0.02);
        // One tick is 1/60 s: ten seconds are 600 ticks (the filter starts from 1 per frame).
        EXPECT_NEAR(motion, 600.0f, 600.0f * 0.03f);
    }
}

TEST_F(FrameClock, CapSleepsOnlyWhenTheFrameIsEarly) {
    PacingCase fast = {60, 5, 0}, slow = {60, 20, 0};
    float motion;
    int frames;
    sleeps = 0;
    runLoop(fast, motion, frames);
    EXPECT_GE(sleeps, frames - 1);
    sleeps = 0;
    runLoop(slow, motion, frames);
    EXPECT_LE(sleeps, 1);  // the first frame only: it is due a whole period after the reset
    // Late frames do not make the next ones hurry: after a long stall the pace is the cap's.
    setFrameLimit(60);
    fakeNow = 0;
    resetFrameClock();
    tickFrameClock();
    fakeNow += 500;  // a stall of half a second
    tickFrameClock();
    uint32_t before = fakeNow;
    tickFrameClock();
    EXPECT_GE(fakeNow - before, 16u);
}

TEST_F(FrameClock, SteadySixtyHertzKeepsOneUnitPerFrame) {
    fakeNow = 1000;
    resetFrameClock();
    EXPECT_FLOAT_EQ(AppState.FrameStep, 1.0f);
    for (int i = 0; i < 3; ++i) {
        fakeNow += 50;  // 3 frames of 1/60 s at 3 ticks each
        tickFrameClock();
    }
    // 50 ms is 3 units: each frame moves a tenth of the way from the last value.
    EXPECT_NEAR(AppState.FrameStep, 3.0f - 2.0f * 0.9f * 0.9f * 0.9f, 1e-5);
}

TEST_F(FrameClock, OneSlowFrameRaisesTheStepByATenthOfItsExcess) {
    fakeNow = 0;
    resetFrameClock();
    fakeNow += 1000;  // one frame of a whole second: 60 units raw
    uint32_t read = tickFrameClock();
    EXPECT_EQ(read, 1000u);
    EXPECT_EQ(AppState.currentTicks, 1000u);
    EXPECT_NEAR(AppState.FrameStep, 0.1f * 60.0f + 0.9f, 1e-4);
}

TEST_F(FrameClock, TickCounterWrapAroundCountsForward) {
    fakeNow = 0xFFFFFFF0u;
    resetFrameClock();
    fakeNow = 0x00000010u;  // 32 ms later, across the 32-bit wrap
    tickFrameClock();
    EXPECT_NEAR(AppState.FrameStep, 0.1f * 32 * 0.06f + 0.9f, 1e-5);
}

}  // namespace
