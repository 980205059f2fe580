// The frame clock's low-pass filter, driven by a fake tick source.
#include <gtest/gtest.h>

#include "app/base/app_state.h"
#include "app/base/frame_clock.h"

namespace {

uint32_t fakeNow = 0;
uint32_t fakeTicks() { return fakeNow; }

class FrameClock : public ::testing::Test {
protected:
    void SetUp() override { setTickSource(fakeTicks); }
    void TearDown() override { setTickSource(nullptr); }
};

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
