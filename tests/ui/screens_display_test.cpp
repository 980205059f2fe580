// The high-score, name-entry and slot screens in a real window: where their texts and
// highlight land on the frame, and their loops driven by queued key events (records stored
// under the typed name, slots written and loaded, play resumed from a loaded slot).
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <string>

#include "app/base/app_state.h"
#include "app/base/game_texts.h"
#include "app/base/settings.h"
#include "engine/gl_font_truetype.h"
#include "engine/gl_screen.h"
#include "game/board_items.h"
#include "game/board_rules.h"
#include "game/play_state.h"
#include "game/saved_game.h"
#include "game/score_table.h"
#include "scene/theme.h"
#include "screens_fixture.h"
#include "ui/score_screens.h"
#include "ui/fitted_text.h"
#include "ui/notice.h"
#include "ui/play_screen.h"
#include "ui/slot_screens.h"
#include "ui/statistics_page.h"
#include "ui/style_fonts.h"

namespace {

const int W = 640, H = 480;

#define REQUIRE_SCREENS()                                                   \
    do {                                                                    \
        const char* display = getenv("DISPLAY");                            \
        if (!display || !*display) GTEST_SKIP() << "no display";            \
        ASSERT_TRUE(startScreens()) << "cannot open the screens' window";   \
    } while (0)

// Line height of a menu font style.
int styleLineHeight(FontStyleId id) {
    GLFontTrueType font;
    applyFontStyle(font, FontStyles[id]);
    int height = font.font ? TTF_FontHeight(font.font) : 0;
    releaseFont(font);
    return height;
}

long fileSize(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 ? static_cast<long>(st.st_size) : -1;
}

void removeSlots() {
    for (int i = 0; i < SaveSlots; ++i) std::remove(slotFilePath(i).c_str());
}

// Copies at most 20 characters of `name` into a 21-byte NUL-padded field.
void setName(char (&field)[ScoreNameLength + 1], const char* name) {
    std::memset(field, 0, sizeof field);
    std::memcpy(field, name, strnlen(name, ScoreNameLength));
}

void setEntry(int level, const char* name, uint32_t moves) {
    setName(ScoreTable[level].name, name);
    ScoreTable[level].moves = moves;
}

void setLastName(const char* name) { setName(LastPlayerName, name); }

class Screens : public ::testing::Test {
protected:
    void SetUp() override {
        REQUIRE_SCREENS();
        AppState.animClock = AppState.animPhase = 0;
        AppState.quitRequested = 0;
        resetScores();
        removeSlots();
        resetInput(5, 5);
    }
    void TearDown() override {
        AppState.quitRequested = 0;
        if (AppState.gameRunning || ThemeData.loaded) leaveToMenu();
    }
};

// ---- High scores ----

TEST_F(Screens, HighScoreRowsSitWhereTheLayoutPutsThem) {
    int s = styleLineHeight(FontMenuSmall);
    ASSERT_GT(s, 0);
    drawHighScoreScreenOnce(ScoreBack);
    Frame before = grabFrame();
    keepPicture("highscores.png");
    // A long name and a new count on row 2 change that row only, from the name column on.
    setEntry(2, "QQQQQQQQQQQQQQQQQQQQ", 7);
    drawHighScoreScreenOnce(ScoreBack);
    Frame after = grabFrame();
    int x0, y0, x1, y1;
    ASSERT_TRUE(differenceBox(before, after, x0, y0, x1, y1));
    int row2 = (H - 12 * s) / 2 + 2 * s + 2 * s * 2;
    EXPECT_GE(y0, row2 - 1);
    EXPECT_LE(y1, row2 + s + 4);  // the text and its drop shadow
    EXPECT_GE(x0, static_cast<int>(0.45f * W));
    EXPECT_GT(differingPixels(before, after, static_cast<int>(0.8f * W), row2, W, row2 + s), 20);
    EXPECT_EQ(0, differingPixels(before, after, 0, 0, static_cast<int>(0.45f * W), H));
}

TEST_F(Screens, HighScoreBarFollowsTheHighlightedButton) {
    int f = styleLineHeight(FontMenuBig);
    drawHighScoreScreenOnce(ScoreBack);
    Frame back = grabFrame();
    drawHighScoreScreenOnce(ScorePrevious);
    Frame previous = grabFrame();
    drawHighScoreScreenOnce(ScoreNext);
    Frame next = grabFrame();
    // The bar is one line high and centred on the buttons' labels (their box: H - 40, 32 high).
    const int labelCentre = H - 24, top = labelCentre - f / 2 - 1, bottom = labelCentre + (f + 1) / 2 + 1;
    int x0, y0, x1, y1;
    ASSERT_TRUE(differenceBox(back, previous, x0, y0, x1, y1));
    EXPECT_GE(y0, top);
    EXPECT_LE(y1, bottom);
    EXPECT_LE(x1, 2 * (W / 3));
    ASSERT_TRUE(differenceBox(back, next, x0, y0, x1, y1));
    EXPECT_GE(y0, top);
    EXPECT_LE(y1, bottom);
    EXPECT_GE(x0, W / 3);
    // Each third of the bottom band changes with its own button.
    EXPECT_GT(differingPixels(back, previous, 0, top, W / 3, bottom), 500);
    EXPECT_GT(differingPixels(back, next, 2 * (W / 3), top, W, bottom), 500);
    EXPECT_EQ(0, differingPixels(back, next, 0, 0, W / 3, H));
}

TEST_F(Screens, HighScoreF1ResetsTheTableAndEscapeLeaves) {
    setEntry(0, "ALICE", 7);
    setEntry(5, "BOB", 12);
    pushKeyStroke(SDLK_F1);
    pushKeyStroke(SDLK_ESCAPE);
    pushQuit();  // ends the screen should the keys not
    runHighScoreScreen();
    EXPECT_EQ(0, AppState.quitRequested) << "Escape did not leave the screen";
    for (int i = 0; i < ScoreLevels; ++i) {
        EXPECT_STREQ("ZEV GAMES", ScoreTable[i].name);
        EXPECT_EQ(10000u, ScoreTable[i].moves);
    }
}

TEST_F(Screens, HighScorePagesAndReturnOnBack) {
    setEntry(0, "ALICE", 7);
    // Left and Right turn the (only) page: the screen stays and the table is untouched.
    pushKeyStroke(SDLK_RIGHT);
    pushKeyStroke(SDLK_LEFT);
    pushKeyStroke(SDLK_SPACE);
    pushQuit();
    runHighScoreScreen();
    EXPECT_EQ(1, AppState.quitRequested) << "the screen left without Back or Escape";
    EXPECT_STREQ("ALICE", ScoreTable[0].name);
    // Return activates Back, highlighted when the screen opens.
    resetInput(5, 5);
    pushKeyStroke(SDLK_RETURN);
    pushQuit();
    runHighScoreScreen();
    EXPECT_EQ(0, AppState.quitRequested);
}

// ---- Name entry ----

TEST_F(Screens, NameEntryStoresTheTypedNameNotThePreviousHolders) {
    ASSERT_TRUE(playLevel(1));
    setLastName("OLD");
    setEntry(1, "HOLDER", 10000);
    ASSERT_TRUE(tryRecord(1, 5));
    for (int i = 0; i < 3; ++i) pushKeyStroke(SDLK_BACKSPACE, '\b');
    pushKeyStroke(SDLK_BACKSPACE, '\b');  // on the empty name: nothing
    pushKeyStroke(SDLK_RETURN, '\r');     // an empty name is not taken
    const struct {
        SDLKey key;
        Uint16 unicode;
    } typed[] = {{SDLK_n, 'N'}, {SDLK_e, 'e'}, {SDLK_w, 'W'},      {SDLK_SPACE, ' '},   {SDLK_1, '1'},
                 {SDLK_PERIOD, '.'}, {SDLK_WORLD_73, 0xE9}, {SDLK_MINUS, '-'}};
    for (const auto& t : typed) pushKeyStroke(t.key, t.unicode);
    pushKeyStroke(SDLK_RETURN, '\r');
    pushQuit();
    runNameEntry(1);
    EXPECT_EQ(0, AppState.quitRequested) << "Return with a name did not end the entry";
    EXPECT_STREQ("NeW 1", ScoreTable[1].name);
    EXPECT_EQ(5u, ScoreTable[1].moves);
    EXPECT_STREQ("NeW 1", LastPlayerName);
}

TEST_F(Screens, NameEntryStartsFromTheLastNameAndKeepsTwentyCharacters) {
    ASSERT_TRUE(playLevel(0));
    setLastName("ZEV");
    pushKeyStroke(SDLK_RETURN, '\r');  // the prefilled name is confirmed as it is
    runNameEntry(4);
    EXPECT_STREQ("ZEV", ScoreTable[4].name);
    resetInput(5, 5);
    for (int i = 0; i < 25; ++i) pushKeyStroke(static_cast<SDLKey>(SDLK_a + i), static_cast<Uint16>('a' + i));
    pushKeyStroke(SDLK_RETURN, '\r');
    runNameEntry(3);
    EXPECT_STREQ("ZEVabcdefghijklmnopq", ScoreTable[3].name);
    EXPECT_EQ(0, ScoreTable[3].name[20]);
}

TEST_F(Screens, NameEntryClosedByAQuitKeepsTheNameTypedSoFar) {
    ASSERT_TRUE(playLevel(0));
    setLastName("OLD");
    setEntry(2, "HOLDER", 10000);
    ASSERT_TRUE(tryRecord(2, 9));
    pushKeyStroke(SDLK_x, 'X');
    pushQuit();
    runNameEntry(2);
    EXPECT_EQ(1, AppState.quitRequested);
    EXPECT_STREQ("OLDX", ScoreTable[2].name);
    EXPECT_EQ(9u, ScoreTable[2].moves);
}

TEST_F(Screens, NameEntryTextsAndOkBar) {
    ASSERT_TRUE(playLevel(0));
    int s = styleLineHeight(FontMenuSmall);
    drawNameEntryOnce("AB", false);
    Frame shortName = grabFrame();
    keepPicture("name_entry.png");
    drawNameEntryOnce("ABCDEFGHIJKLMNOPQRST", false);
    Frame longName = grabFrame();
    int x0, y0, x1, y1;
    // The name line is centred in (0, 16, W, H): its band is around y = 16 + H / 2.
    ASSERT_TRUE(differenceBox(shortName, longName, x0, y0, x1, y1));
    EXPECT_GE(y0, 16 + H / 2 - s / 2 - 2);
    EXPECT_LE(y1, 16 + H / 2 + s / 2 + 4);
    EXPECT_GT(x1 - x0, 150);
    EXPECT_NEAR((x0 + x1) / 2, W / 2, 8);
    // The bar over Ok covers x = W/2 +- 32, y = k - 16 .. k + 24 with k = H/2 + 48.
    drawNameEntryOnce("AB", true);
    Frame onOk = grabFrame();
    keepPicture("name_entry_ok.png");
    int k = H / 2 + 48;
    ASSERT_TRUE(differenceBox(shortName, onOk, x0, y0, x1, y1));
    EXPECT_GE(x0, W / 2 - 32);
    EXPECT_LE(x1, W / 2 + 32);
    EXPECT_GE(y0, k - 16);
    EXPECT_LE(y1, k + 24);
    EXPECT_GT(differingPixels(shortName, onOk, W / 2 - 32, k - 16, W / 2 + 32, k + 24), 200);
}

// ---- Slots ----

int rowTop(int row) { return static_cast<int>(0.2f * H) + row * SlotRowPitch; }

TEST_F(Screens, SlotRowsHighlightAndEmptySlotsOnTheLoadScreen) {
    ASSERT_TRUE(playLevel(0));
    ASSERT_TRUE(saveGame(3));
    drawSlotScreenOnce(0, 0);
    Frame load0 = grabFrame();
    keepPicture("load_over_board.png");
    drawSlotScreenOnce(0, 3);
    Frame load3 = grabFrame();
    // The bar moves from row 0 to row 3: only those two rows change.
    EXPECT_GT(differingPixels(load0, load3, 0, rowTop(0), W, rowTop(1)), 200);
    EXPECT_GT(differingPixels(load0, load3, 0, rowTop(3), W, rowTop(4)), 200);
    EXPECT_EQ(0, differingPixels(load0, load3, 0, rowTop(1), W, rowTop(3)));
    EXPECT_EQ(0, differingPixels(load0, load3, 0, rowTop(4), W, H));
    EXPECT_EQ(0, differingPixels(load0, load3, 0, 0, W, rowTop(0)));
    // The save screen has its own title and shows every slot choosable; on the load screen
    // the empty ones are dimmed and the used one is not.
    drawSlotScreenOnce(1, 0);
    Frame save0 = grabFrame();
    keepPicture("save_over_board.png");
    EXPECT_GT(differingPixels(load0, save0, 0, 0, W, rowTop(0)), 100);
    EXPECT_GT(differingPixels(load0, save0, 0, rowTop(1), W, rowTop(2)), 50);
    EXPECT_EQ(0, differingPixels(load0, save0, 0, rowTop(3), W, rowTop(4)));
    EXPECT_EQ(0, differingPixels(load0, save0, 0, rowTop(10), W, H));
    leaveToMenu();
    drawSlotScreenOnce(0, 10);
    keepPicture("load_over_menu.png");
}

TEST_F(Screens, SaveScreenWritesTheChosenSlotAndLeavesTheGameAsItWas) {
    ASSERT_TRUE(playLevel(2));
    AppState.moves = 4;
    std::string before = boardSnapshot();
    for (int i = 0; i < 4; ++i) pushKeyStroke(SDLK_DOWN);
    pushKeyStroke(SDLK_RETURN);
    pushQuit();
    runSaveScreen();
    EXPECT_EQ(0, AppState.quitRequested) << "choosing a slot did not close the save screen";
    long expected = 28 + 80L * Board.wordCount + 5L * Board.width * Board.height;
    EXPECT_EQ(expected, fileSize(slotFilePath(4)));
    for (int i = 0; i < SaveSlots; ++i) {
        if (i == 4) continue;
        EXPECT_EQ(-1, fileSize(slotFilePath(i))) << "slot " << i;
    }
    EXPECT_EQ(1, AppState.gameRunning);
    EXPECT_EQ(4, AppState.moves);
    EXPECT_EQ(before, boardSnapshot());
    // Escape writes nothing.
    resetInput(5, 5);
    pushKeyStroke(SDLK_UP);
    pushKeyStroke(SDLK_ESCAPE);
    pushQuit();
    runSaveScreen();
    EXPECT_EQ(0, AppState.quitRequested);
    EXPECT_EQ(-1, fileSize(slotFilePath(3)));
}

TEST_F(Screens, LoadFromTheMenusStartsPlayWithTheSavedGame) {
    ASSERT_TRUE(playLevel(4));
    AppState.moves = 3;
    std::string saved = boardSnapshot();
    ASSERT_TRUE(saveGame(6));
    ASSERT_TRUE(playLevel(0));
    leaveToMenu();
    ASSERT_FALSE(ThemeData.loaded);
    // Row 0 is empty: Return there does nothing; then down to slot 6.
    pushKeyStroke(SDLK_RETURN);
    for (int i = 0; i < 6; ++i) pushKeyStroke(SDLK_DOWN);
    pushKeyStroke(SDLK_RETURN);
    pushQuit();
    runLoadScreen();
    EXPECT_EQ(0, AppState.quitRequested) << "loading did not close the load screen";
    EXPECT_EQ(1, AppState.gameRunning);
    EXPECT_EQ(0, AppState.menuVisible);
    EXPECT_TRUE(ThemeData.loaded);
    EXPECT_EQ(4, AppState.levelIndex);
    EXPECT_EQ(3, AppState.moves);
    EXPECT_EQ(saved, boardSnapshot());
    EXPECT_FALSE(LetterList.empty());
}

TEST_F(Screens, LoadScreenLeftWithoutChoosingChangesNothing) {
    ASSERT_TRUE(playLevel(1));
    ASSERT_TRUE(saveGame(2));
    leaveToMenu();
    pushKeyStroke(SDLK_RETURN);  // row 0: empty
    pushKeyStroke(SDLK_ESCAPE);
    pushQuit();
    runLoadScreen();
    EXPECT_EQ(0, AppState.quitRequested);
    EXPECT_EQ(0, AppState.gameRunning);
    EXPECT_EQ(1, AppState.menuVisible);
    EXPECT_FALSE(ThemeData.loaded);
}

TEST_F(Screens, LoadFromTheInGameMenuResumesPlay) {
    ASSERT_TRUE(playLevel(3));
    AppState.moves = 8;
    std::string saved = boardSnapshot();
    ASSERT_TRUE(saveGame(0));
    ASSERT_TRUE(playLevel(1));
    AppState.menuVisible = 1;  // the in-game menu is open
    pushKeyStroke(SDLK_RETURN);
    pushQuit();
    runLoadScreen();
    EXPECT_EQ(0, AppState.quitRequested);
    EXPECT_EQ(0, AppState.menuVisible);
    EXPECT_EQ(3, AppState.levelIndex);
    EXPECT_EQ(8, AppState.moves);
    EXPECT_EQ(saved, boardSnapshot());
}

// ---- What a save or a load says on screen ----

// Pixels of the band [y0, y1) that differ between the screen `draw` makes with the notice
// `text` and without it.
int noticePixels(const std::string& text, bool trouble, const std::function<void()>& draw, int y0, int y1) {
    showNotice(text, trouble);
    draw();
    Frame with = grabFrame();
    keepPicture("notice.png");
    clearNotice();
    draw();
    Frame without = grabFrame();
    return differingPixels(with, without, 0, y0, W, y1);
}

TEST_F(Screens, ASaveSaysWhereItWentAndAFailedOneWhyOnTheSlotScreen) {
    ASSERT_TRUE(playLevel(2));
    clearNotice();
    // Slot 5 cannot be written: a folder stands where its file goes.
    ASSERT_EQ(0, mkdir(slotFilePath(4).c_str(), 0755));
    for (int i = 0; i < 4; ++i) pushKeyStroke(SDLK_DOWN);
    pushKeyStroke(SDLK_RETURN);
    pushKeyStroke(SDLK_ESCAPE);
    pushQuit();
    runSaveScreen();
    rmdir(slotFilePath(4).c_str());
    EXPECT_EQ("Couldn't save the game: Is a directory", noticeText());
    // It stands under Back, the one free band of the slot screen.
    EXPECT_GT(noticePixels(noticeText(), true, [] { drawSlotScreenOnce(1, 4); }, rowTop(10) + SlotRowPitch, H), 300);
    // A save that works closes the screen and says so over the game.
    resetInput(5, 5);
    for (int i = 0; i < 4; ++i) pushKeyStroke(SDLK_DOWN);
    pushKeyStroke(SDLK_RETURN);
    pushQuit();
    runSaveScreen();
    EXPECT_EQ(0, AppState.quitRequested);
    EXPECT_GT(fileSize(slotFilePath(4)), 0);
    EXPECT_EQ("Game saved in slot 5", noticeText());
    std::string saved = noticeText();
    EXPECT_GT(noticePixels(saved, false, [] { drawDimmedBoard(0); }, H - 80, H), 300);
    // It goes after a few seconds of frames.
    AppState.FrameStep = NoticeTicks + NoticeFadeTicks;
    showNotice(saved, false);
    drawDimmedBoard(0);
    AppState.FrameStep = 1;
    EXPECT_EQ("", noticeText());
}

TEST_F(Screens, AFailedScreenshotSaysWhyOverPlay) {
    ASSERT_TRUE(playLevel(1));
    clearNotice();
    // A file stands where the screenshots' folder goes.
    std::string folder = GamePath + "capture";
    std::remove(folder.c_str());
    { std::ofstream blocker(folder); }
    drawDimmedBoard(0);
    takeScreenshot();
    std::remove(folder.c_str());
    EXPECT_EQ("Couldn't write the screenshot: Not a directory", noticeText());
    EXPECT_GT(noticePixels(noticeText(), true, [] { drawDimmedBoard(0); }, H - 80, H), 300);
}

TEST_F(Screens, ChoosingADamagedSlotSaysWhyAndLoadsNothing) {
    {
        std::ofstream damaged(slotFilePath(3), std::ios::binary);
        damaged << "this is not a saved game";
    }
    clearNotice();
    for (int i = 0; i < 3; ++i) pushKeyStroke(SDLK_DOWN);
    pushKeyStroke(SDLK_RETURN);
    pushKeyStroke(SDLK_ESCAPE);
    pushQuit();
    runLoadScreen();
    EXPECT_EQ(0, AppState.gameRunning);
    EXPECT_EQ("Couldn't load this game: the file is damaged", noticeText());
    EXPECT_GT(noticePixels(noticeText(), true, [] { drawSlotScreenOnce(0, 3); }, rowTop(10) + SlotRowPitch, H), 300);
    // An empty slot has nothing to explain.
    clearNotice();
    resetInput(5, 5);
    pushKeyStroke(SDLK_RETURN);
    pushKeyStroke(SDLK_ESCAPE);
    pushQuit();
    runLoadScreen();
    EXPECT_EQ("", noticeText());
}

// ---- Every message fits a 640 x 480 screen, in every language ----

TEST_F(Screens, MessagesAndTitlesFitTheSmallestScreenInEveryLanguage) {
    struct Line {
        FontStyleId style;
        TextId text;
        bool fitted;  // made in as many lines as it needs; else drawn as one line
    };
    const Line lines[] = {
        {FontGameBig, TextMessageStart, true},        {FontGameBig, TextMessageLevelWin, true},
        {FontGameBig, TextMessageGameWin, true},      {FontMenuSmall, TextMessageSaveFailed, true},
        {FontMenuSmall, TextMessageLoadFailed, true}, {FontMenuSmall, TextMessageShotFailed, true},
        {FontMenuSmall, TextMessageGameSaved, true},  {FontMenuBig, TextHighScores1, false},
        {FontMenuBig, TextHighScores, false},         {FontMenuBig, TextLoadGame, false},
        {FontMenuBig, TextSaveGame, false},           {FontMenuBig, TextStatistics, false},
        {FontMenuSmall, TextMessageCode, false},      {FontMenuSmall, TextMessageCodeUnknown, false},
        {FontGameSmall, TextPromptContinue, false},   {FontGameSmall, TextMessageDemo, false},
        {FontMenuSmall, TextSlotUnknownSet, false},
    };
    const int room = lineRoom(W);
    bool someBroken = false;
    for (const char* lang : {"en", "fr", "es"}) {
        ASSERT_TRUE(switchLanguage(lang)) << lang;
        for (const Line& line : lines) {
            GLFontTrueType font;
            ASSERT_TRUE(applyScaledStyle(font, line.style));
            // A failure's reason as the system gives it, in the longest form it takes.
            std::u16string text = utf8ToUtf16(gameTextFilled(line.text, 10, "No space left on device"));
            if (line.fitted) {
                FittedText fitted = addFittedText(font, text, room);
                EXPECT_LE(fittedWidth(font, fitted), room) << lang << ": " << textKey(line.text);
                EXPECT_GE(fitted.count, 1);
                someBroken = someBroken || fitted.count > 1;
            } else {
                EXPECT_LE(measuredWidth(font, text), room) << lang << ": " << textKey(line.text);
            }
            releaseFont(font);
        }
    }
    EXPECT_TRUE(someBroken) << "no line needed breaking: the table no longer shows the fitting";
    ASSERT_TRUE(switchLanguage("en"));
}

TEST(FittedLines, BreakIntoSentencesOrEvenLinesOfWords) {
    // One unit per character: the widths are the lengths.
    auto width = [](const std::u16string& s) { return static_cast<int>(s.size()); };
    struct Case {
        const char16_t* text;
        int room;
        std::vector<std::u16string> lines;
    } cases[] = {
        {u"Well done!", 20, {u"Well done!"}},
        {u"Every word is in place. Well done!", 24, {u"Every word is in place.", u"Well done!"}},
        {u"Every word is in place. Well done!", 20, {u"Every word is in", u"place. Well done!"}},
        {u"aaaa bbbb cccc dddd eeee", 15, {u"aaaa bbbb cccc", u"dddd eeee"}},
        {u"aaaa bbbb cccc dddd eeee", 13, {u"aaaa bbbb", u"cccc dddd", u"eeee"}},
        {u"unbreakable", 4, {u"unbreakable"}},
        {u"a b c d e f", 1, {u"a", u"b", u"c", u"d e f"}},
    };
    for (const Case& c : cases) EXPECT_EQ(c.lines, fitLines(c.text, c.room, width)) << c.room;
}

// ---- The interface grows with the screen ----

TEST_F(Screens, TheStatisticsPageAndTheBigMessagesGrowOnALargeScreen) {
    struct Size {
        int width, height;
        float menu, big;  // how much larger than at 640 x 480 the menu styles and the big messages are
    } sizes[] = {{640, 480, 1, 1}, {1024, 768, 1.6f, 1.5f}, {1280, 1024, 2, 1.5f}};
    for (const Size& size : sizes) {
        ScreenWidth2D = size.width;
        ScreenHeight2D = size.height;
        StatisticsPage page;
        openStatisticsPage(page, 0);
        EXPECT_EQ(static_cast<int>(FontStyles[FontMenuBig].size * size.menu + 0.5f), page.big.size) << size.width;
        EXPECT_EQ(static_cast<int>(FontStyles[FontMenuSmall].size * size.menu + 0.5f), page.figures.size) << size.width;
        closeStatisticsPage(page);
        GLFontTrueType big;
        ASSERT_TRUE(applyScaledStyle(big, FontGameBig));
        EXPECT_EQ(static_cast<int>(FontStyles[FontGameBig].size * size.big + 0.5f), big.size) << size.width;
        // The longest message still fits the screen and the font's atlas page.
        FittedText won = addFittedText(big, gameText(TextMessageGameWin).str(), lineRoom(size.width));
        for (int i = 0; i < won.count; ++i) EXPECT_GE(won.lines[i], 0) << size.width;
        EXPECT_LE(fittedWidth(big, won), lineRoom(size.width));
        releaseFont(big);
    }
    ScreenWidth2D = W;
    ScreenHeight2D = H;
}

}  // namespace

// ---- A position the words can no longer be reached from ----

TEST_F(Screens, ADeadEndIsToldOnTheBottomLineWithinTheScreen) {
    ASSERT_TRUE(playLevel(1));
    clearNotice();
    AppState.deadEnd = 1;
    drawDimmedBoard(0);
    Frame told = grabFrame();
    keepPicture("dead-end.png");
    AppState.deadEnd = 0;
    drawDimmedBoard(0);
    Frame quiet = grabFrame();
    EXPECT_GT(differingPixels(told, quiet, 0, H - 120, W, H), 300) << "the warning is drawn at the foot";
    EXPECT_EQ(0, differingPixels(told, quiet, 0, 0, W, H - 120)) << "and nowhere else";
    // Cut off at the window's sides, the player would read half of it.
    EXPECT_EQ(0, differingPixels(told, quiet, 0, H - 120, 4, H));
    EXPECT_EQ(0, differingPixels(told, quiet, W - 4, H - 120, W, H));
}
