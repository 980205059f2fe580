// What an options-menu value does beyond its setting: the running game's difficulty and the
// level set reloaded only when it changes.
#include <gtest/gtest.h>

#include "app/base/app_state.h"
#include "app/base/frame_clock.h"
#include "app/base/game_texts.h"
#include "app/base/settings.h"
#include "app/screen_flow.h"
#include "temp_dir.h"
#include "ui/menu.h"

namespace {

TEST(MenuOption, DifficultyAlsoChangesTheRunningGame) {
    Config = Settings{};
    AppState.difficulty = 0;
    applyMenuOption(33);
    EXPECT_EQ(Config.difficulty, 2);
    EXPECT_EQ(AppState.difficulty, 2);
}

TEST(MenuOption, ResolutionOnlyBecomesPending) {
    Config = Settings{};
    applyMenuOption(43);
    EXPECT_EQ(AppState.pendingWidth, 1280);
    EXPECT_EQ(AppState.pendingHeight, 1024);
    EXPECT_EQ(Config.width, 640);
}

// The frame cap chosen in the options takes effect at once, "Off" lifting it.
TEST(MenuOption, FrameRateCapsTheClockAtOnce) {
    Config = Settings{};
    const struct {
        int value, fps;
    } cases[] = {{240, 30}, {242, 120}, {243, 0}, {241, 60}};
    for (const auto& c : cases) {
        applyMenuOption(c.value);
        EXPECT_EQ(Config.frameLimit, c.fps) << c.value;
        EXPECT_EQ(frameLimit(), c.fps) << c.value;
    }
    setFrameLimit(0);
}

TEST(MenuOption, LevelSetReloadsOnlyWhenItChangesAndOnlyToASetThatLoads) {
    TempDir dir;
    Config = Settings{};
    LevelSets = LevelSetSlots{};
    LevelSets.count = 2;
    LevelSets.files[0].assign(u"first.lvl");
    LevelSets.files[1].assign(u"second.lvl");
    testing::internal::CaptureStderr();
    applyMenuOption(100);  // already the current set: nothing is loaded
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    // A set that cannot be loaded is not switched to: the running one stays in play.
    ASSERT_TRUE(buildMenus());
    chooseMenuValue(OptionsPage, 420, 101);  // the row the player stepped
    testing::internal::CaptureStderr();
    applyMenuOption(101);
    EXPECT_EQ(Config.langLevel, 0);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Couldn't load level file data/level/second.lvl\n");
    // The row shows the set in play again, not the one that failed.
    for (const MenuItem& item : OptionsPage.items)
        if (item.id == 420) {
            ASSERT_NE(item.choice(), nullptr);
            EXPECT_EQ(item.choice()->id, 100);
        }
    freeMenus();
}

}  // namespace
