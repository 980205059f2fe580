// The menu pages without a window: the hover after a page change, the rows' layout at every
// offered screen size and with more rows, and the shipped settings as Options shows them.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "app/base/settings.h"
#include "engine/gl_screen.h"
#include "ui/menu.h"

namespace {

const int KeyReturn = 13, KeyUp = 273;

void useScreen(int width, int height) {
    ScreenWidth2D = width;
    ScreenHeight2D = height;
}

class MenuRules : public testing::Test {
protected:
    void SetUp() override {
        useScreen(640, 480);
        Config = Settings{};
        ASSERT_TRUE(buildMenus());
    }
    void TearDown() override { freeMenus(); }
};

int rowMiddle(const MenuPage& page, int row) { return page.top + row * page.pitch + page.pitch / 2; }

int index(const MenuPage& page, const MenuItem* item) { return item ? static_cast<int>(item - page.items.data()) : -1; }

// Back on the Options page and Quit on the main page stand on the same line: clicking Back
// leaves the pointer over Quit, and Return must not quit.
TEST_F(MenuRules, AfterAPageChangeTheRestingPointerHighlightsNothingUntilItMoves) {
    setMenuPage(&OptionsPage);
    int last = static_cast<int>(OptionsPage.items.size()) - 1;
    int x = 320, y = rowMiddle(OptionsPage, last);
    int item, value;
    menuHover(x, y + 1, item);
    menuHover(x, y, item);
    ASSERT_EQ(index(OptionsPage, OptionsPage.current), last);
    EXPECT_EQ(menuEvent({1, 0}, y, item, value), MenuNone);
    EXPECT_EQ(menuEvent({2, 0}, y, item, value), MenuActivated);
    ASSERT_EQ(CurrentPage, &MainPage);
    ASSERT_TRUE(MainPage.top + 4 * MainPage.pitch < y && y < MainPage.top + 5 * MainPage.pitch) << "the pointer is on Quit";

    for (int frame = 0; frame < 3; ++frame) EXPECT_EQ(menuHover(x, y, item), MenuNone);
    EXPECT_EQ(index(MainPage, MainPage.current), 0);
    EXPECT_EQ(menuEvent({0, KeyReturn}, y, item, value), MenuActivated);
    EXPECT_EQ(item, 0) << "Return opened the highlighted Game, not the Quit under the pointer";

    // Moved by a pixel, the pointer takes the row under it again.
    setMenuPage(&MainPage);
    menuHover(x, y, item);
    EXPECT_EQ(menuHover(x + 1, y, item), MenuMoved);
    EXPECT_EQ(index(MainPage, MainPage.current), 4);
}

TEST_F(MenuRules, ArrowKeysWorkWhileThePointerRestsAfterAPageChange) {
    int item, value;
    int y = rowMiddle(MainPage, 2);
    setMenuPage(&MainPage);
    menuHover(100, y, item);
    EXPECT_EQ(menuEvent({0, KeyUp}, y, item, value), MenuMoved);
    EXPECT_EQ(item, 5) << "Up from the first row wraps to Quit";
    menuHover(101, y, item);  // the pointer moves: it is on a row, so the arrows leave the highlight to it
    EXPECT_EQ(menuEvent({0, KeyUp}, y, item, value), MenuIgnored);
}

// Every page's rows, and the free row under them, lie on the screen at every offered size, with
// 13 Options rows; they grow with the screen and never get tighter than a line
// of the menu font (26 pixels at 640 x 480).
TEST_F(MenuRules, RowsFitEveryScreenAndGrowWithIt) {
    for (int extra = 0; OptionsPage.items.size() < 13; ++extra) {
        MenuItem& row = OptionsPage.items.emplace_back();
        row.id = 500 + extra;
        row.kind = MenuOption;
    }
    struct Case {
        int width, height;
        float scale;
    } cases[] = {{640, 480, 1.0f}, {800, 600, 1.25f}, {1024, 768, 1.6f}, {1280, 1024, 2.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        useScreen(c.width, c.height);
        layoutMenus(c.height);
        for (const MenuPage* page : {&MainPage, &GamePage, &OptionsPage, &PausePage}) {
            int rows = static_cast<int>(page->items.size());
            EXPECT_GE(page->top, 0);
            EXPECT_EQ(page->top + (rows + 1) * page->pitch, c.height);
            EXPECT_GE(page->pitch, static_cast<int>(26 * c.scale + 4));
            EXPECT_LE(page->pitch, static_cast<int>(36 * c.scale + 0.5f));
        }
        EXPECT_EQ(MainPage.pitch, static_cast<int>(36 * c.scale + 0.5f));
    }
    useScreen(640, 480);
    layoutMenus(480);
    EXPECT_EQ(OptionsPage.items.size(), 13u);
    EXPECT_EQ(OptionsPage.top, 480 - 14 * OptionsPage.pitch);
}

// The speed the game ships with is one of the steps Options offers, and Options shows it.
TEST_F(MenuRules, TheShippedSpeedIsShownAsItself) {
    std::ifstream file(QV_SOURCE_DIR "/data/config.ini");
    std::string line;
    int shipped = -1;
    while (std::getline(file, line))
        if (line.rfind("Speed=", 0) == 0) shipped = std::stoi(line.substr(6));
    ASSERT_GT(shipped, 0) << "data/config.ini has a Speed";
    for (int speed : {shipped, Settings{}.speed}) {
        Config.speed = speed;
        showSettingsInMenus();
        const MenuItem* item = nullptr;
        for (const MenuItem& candidate : OptionsPage.items)
            if (candidate.id == 427) item = &candidate;
        ASSERT_NE(item, nullptr);
        ASSERT_NE(item->choice(), nullptr);
        int width = 0, height = 0;
        Config.speed = -1;
        ASSERT_TRUE(applyOptionValue(item->choice()->id, width, height));
        EXPECT_EQ(Config.speed, speed) << "Options shows another speed than the one in force";
    }
}

}  // namespace
