// The board drawn with the shipped theme: what each effect puts on screen, read back as pixels.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include "app/settings.h"
#include "board_fixture.h"
#include "game/board.h"
#include "gl_test_window.h"
#include "scene/board_scene.h"

namespace {

class BoardDisplay : public ::testing::Test {
protected:
    void SetUp() override {
        REQUIRE_DISPLAY();
        saved = Config;
        ASSERT_TRUE(setUpBoard(0));
    }
    void TearDown() override { Config = saved; }
    Settings saved;
};

TEST_F(BoardDisplay, Preview) {
    Config.reflect = 1;
    Config.shadow = 1;
    Config.cartoon = 1;
    lookAtBoard(0, -60, 0.09f * (Board.width > Board.height ? Board.width : Board.height));
    drawBoardFrame();
    keepPicture("board.png");
}

}  // namespace
