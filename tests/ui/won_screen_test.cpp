// The won screen's camera: it settles on the finished board, holds it still long enough to
// read the words, and only then swings round it.
#include <gtest/gtest.h>

#include "ui/play_screen.h"

namespace {

TEST(WonScreen, TheCameraHoldsTheFinishedBoardBeforeTheCelebration) {
    const CameraPose from = {130, -40, 0.9f}, held = {0, -60, 1.1f};
    struct Case {
        float elapsed;
        bool still;
    } const cases[] = {{40, true}, {120, true}, {WonScreenHold, true}, {WonScreenHold + 60, false}, {WonScreenHold + 200, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.elapsed);
        float swing = -1;
        CameraPose pose = celebrationPose(from, held, c.elapsed, WonScreenHold, false, swing);
        if (c.still) {
            EXPECT_EQ(swing, 0.0f);
            EXPECT_NEAR(pose.yaw, held.yaw, 1e-3);
            EXPECT_NEAR(pose.pitch, held.pitch, 1e-3);
            EXPECT_NEAR(pose.distance, held.distance, 1e-4);
        } else {
            EXPECT_EQ(swing, 1.0f);
            EXPECT_NEAR(pose.pitch, -30, 1e-3);
        }
    }
    // The demonstration's closing celebration swings from its first frame.
    float swing = 0;
    celebrationPose(from, held, 1, 0, true, swing);
    EXPECT_EQ(swing, 1.0f);
}

}  // namespace
