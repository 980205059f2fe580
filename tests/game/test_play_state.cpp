// Play logic without its screens: level start, moves and undo, restart, progression through
// the six levels, selection, the word-list toggle, and a solved level reaching the records.
#include <cstring>

#include "app/base/app_state.h"
#include "app/base/settings.h"
#include "game/board_items.h"
#include "game/board_rules.h"
#include "game/level_editor_check.h"
#include "game/play_hooks.h"
#include "game/play_state.h"
#include "game/score_table.h"
#include "game_fixture.h"

namespace {

// One counter per hook, plus the level last passed to the theme hook (-1 until it is called). The
// hook lambdas capture nothing, so they record into this namespace-scope object, which each SetUp
// resets.
struct HookCounts {
    int theme = 0, scene = 0, camera = 0, texts = 0, fade = 0, start = 0, won = 0, gameWon = 0, nameEntry = 0,
        menu = 0, pause = 0, slots = 0, editorEnd = 0, lastThemeLevel = -1;
} calls;

// Starts from a value-initialised PlayHooks and sets the hooks listed here to counters. Name entry
// also stores "TESTER" as the record name, so score tests can check that it reached the table.
PlayHooks countingHooks() {
    PlayHooks h{};
    h.selectThemeForLevel = [](int n) { ++calls.theme, calls.lastThemeLevel = n; };
    h.buildSceneLists = [] { ++calls.scene; };
    h.applyCamera = [] { ++calls.camera; };
    h.rebuildPlayTexts = [] { ++calls.texts; };
    h.prepareLevelFade = [] { ++calls.fade; };
    h.levelStartScreen = [] { ++calls.start; };
    h.levelWonScreen = [] { ++calls.won; };
    h.gameWonScreen = [] { ++calls.gameWon; };
    h.runNameEntry = [](int level) { ++calls.nameEntry, setRecordName(level, "TESTER"); };
    h.returnToMenu = [] { ++calls.menu; };
    h.openPauseMenu = [] { ++calls.pause; };
    h.runSlotScreen = [](int) { ++calls.slots; };
    h.endEditorTest = [] { ++calls.editorEnd; };
    return h;
}

// SDL key numbers.
const int KeyUp = 273, KeyRight = 275, KeyLeft = 276, KeyDown = 274, KeyTab = 9, KeyBackspace = 8, KeyF1 = 282,
          KeySpace = 32, KeyEscape = 27, KeyLeftShift = 304, KeyPageUp = 280, KeyN = 110,
          KeyF2 = 283, KeyF3 = 284;

class PlayStateTest : public GameTest {
protected:
    // The counters are reset and the hooks are installed before the six SEL levels are loaded and
    // the score table is opened.
    void SetUp() override {
        GameTest::SetUp();
        calls = HookCounts();
        setPlayHooks(countingHooks());
        useSixSelLevels();
        ASSERT_TRUE(initScores());
    }
    // Plays frames until the block has landed. The 1000-frame cap ends the loop if a slide never
    // finishes, so the test cannot hang.
    void runSlide() {
        for (int frames = 0; Board.AnimState != AnimIdle && frames < 1000; ++frames) playUpdate();
    }
};

// Stale values are set first, so each check below shows something startLevel resets rather than a
// default.
TEST_F(PlayStateTest, StartLevelSetsUpPlay) {
    AppState.moves = 7;
    AppState.showWordList = 0;
    AppState.selected = 3;
    UndoStack.count = 4;
    ASSERT_TRUE(startLevel(2));
    EXPECT_EQ(2, AppState.levelIndex);
    EXPECT_EQ(0, AppState.moves);
    EXPECT_EQ(1, AppState.showWordList);
    EXPECT_EQ(0, AppState.selected);
    EXPECT_EQ(0, UndoStack.count);
    EXPECT_EQ(AnimIdle, Board.AnimState);
    EXPECT_EQ(100.0f, AppState.levelFade);
    // Three blocks, one for each letter of SEL; the selection starts on the first of them.
    EXPECT_EQ(3u, LetterList.size());
    EXPECT_EQ(LetterList[0].column, Board.selX);
    EXPECT_EQ(LetterList[0].row, Board.selY);
    EXPECT_NEAR(levelCameraDistance(Board.width, Board.height), PlayCamera.distance, 1e-5);
    EXPECT_EQ(&PlayCamera, AppState.camera);
    EXPECT_EQ(0, AppState.cameraMode);
    EXPECT_EQ(2, calls.lastThemeLevel);
    EXPECT_EQ(1, calls.scene);
    EXPECT_EQ(1, calls.fade);
    EXPECT_GE(calls.texts, 1);
    // Levels are numbered 0 to 5, so 6 is refused and the level already shown stays.
    EXPECT_FALSE(startLevel(6)) << "no such level";
    EXPECT_EQ(2, AppState.levelIndex);
}

// In attract mode the fade hook is never called and the fade starts at 0 instead of 100.
TEST_F(PlayStateTest, AttractModeStartsWithoutTheFade) {
    AppState.attractMode = 1;
    ASSERT_TRUE(startLevel(0));
    EXPECT_EQ(0, calls.fade);
    EXPECT_EQ(0.0f, AppState.levelFade);
}

// An editor test starts from the stored layout with SEL already formed, so one word is found and
// no arrows are shown.
TEST_F(PlayStateTest, EditorTestPlaysTheStoredLayoutWithoutArrows) {
    AppState.editorTest = 1;
    ASSERT_TRUE(startLevel(0));
    EXPECT_EQ(1, countFoundWords());
    EXPECT_TRUE(ArrowList.empty());
}

// Finds a block and a direction it can move in.
bool someMove(int& block, int& direction) {
    // Scans blocks in list order and directions 0 to 3 for each, and returns the first neighbour
    // cell that is inside the board and either floor or already that direction's arrow. The
    // results come back through the two reference parameters.
    for (block = 0; block < static_cast<int>(LetterList.size()); ++block)
        for (direction = 0; direction < 4; ++direction) {
            int x = LetterList[block].column + DirX[direction], y = LetterList[block].row + DirY[direction];
            if (x >= 0 && y >= 0 && x < static_cast<int>(Board.width) && y < static_cast<int>(Board.height) &&
                (Board.cells[y][x] == CellFloor || Board.cells[y][x] == CellArrow + direction))
                return true;
        }
    return false;
}

// The keys array follows the direction numbering: 0 up, 1 right, 2 down, 3 left. One move makes 1;
// the undo once the block has landed adds 10, making 11, and puts the block back on its old cell.
TEST_F(PlayStateTest, MovesCountAndAnUndoCostsTen) {
    ASSERT_TRUE(startLevel(0));
    playKeyReleased(KeyBackspace);
    EXPECT_EQ(0, AppState.moves) << "nothing to undo costs nothing";
    int block, direction;
    ASSERT_TRUE(someMove(block, direction));
    ASSERT_TRUE(selectBlock(block));
    int x = Board.selX, y = Board.selY;
    const int keys[4] = {KeyUp, KeyRight, KeyDown, KeyLeft};
    playKeyReleased(keys[direction]);
    EXPECT_EQ(1, AppState.moves);
    playKeyReleased(KeyBackspace);
    EXPECT_EQ(1, AppState.moves) << "no undo while the block slides";
    playKeyReleased(KeyTab);
    EXPECT_EQ(block, AppState.selected) << "no selection change while the block slides";
    runSlide();
    playKeyReleased(KeyBackspace);
    EXPECT_EQ(11, AppState.moves);
    EXPECT_EQ(x, Board.selX);
    EXPECT_EQ(y, Board.selY);
    EXPECT_EQ(x, LetterList[block].column);
    EXPECT_EQ(CellBlock, Board.cells[y][x]);
}

// F1 restarts the same level with moves back at 0 and shows the level start screen once.
TEST_F(PlayStateTest, RestartStartsTheLevelAgainFromZero) {
    ASSERT_TRUE(startLevel(3));
    AppState.moves = 25;
    playKeyReleased(KeyF1);
    EXPECT_EQ(0, AppState.moves);
    EXPECT_EQ(3, AppState.levelIndex);
    EXPECT_EQ(1, calls.start);
}

// Tab moves from block 0 to 1. With shift held, two tabs go 1 to 0 and then wrap to 2. Releasing
// shift clears the flag.
TEST_F(PlayStateTest, TabWalksThroughTheBlocksBothWays) {
    ASSERT_TRUE(startLevel(0));
    playKeyReleased(KeyTab);
    EXPECT_EQ(1, AppState.selected);
    playKeyPressed(KeyLeftShift);
    playKeyReleased(KeyTab);
    playKeyReleased(KeyTab);
    EXPECT_EQ(2, AppState.selected) << "shift-tab wraps to the last block";
    playKeyReleased(KeyLeftShift);
    EXPECT_EQ(0, AppState.leftShift);
    EXPECT_EQ(LetterList[2].column, Board.selX);
}

// Hover kind 1 is a block. The selection follows it only while no button is down, and an index
// outside the block list leaves the selection as it was.
TEST_F(PlayStateTest, HoverSelectsOnlyWhileNoButtonIsHeld) {
    ASSERT_TRUE(startLevel(0));
    AppState.hoverKind = 1;
    AppState.hoverIndex = 2;
    AppState.buttonDown = 1;
    playUpdate();
    EXPECT_EQ(0, AppState.selected);
    AppState.buttonDown = 0;
    playUpdate();
    EXPECT_EQ(2, AppState.selected);
    AppState.hoverIndex = 99;  // a stale index from picking is ignored
    playUpdate();
    EXPECT_EQ(2, AppState.selected);
}

// Hover kind 0 with index 0 is the first arrow. The release only sets leftClick; the move itself
// happens on the next playUpdate.
TEST_F(PlayStateTest, ClickingAnArrowMovesTheSelectedBlock) {
    ASSERT_TRUE(startLevel(0));
    int block, direction;
    ASSERT_TRUE(someMove(block, direction));
    ASSERT_TRUE(selectBlock(block));
    ASSERT_FALSE(ArrowList.empty());
    AppState.hoverKind = 0;
    AppState.hoverIndex = 0;
    playMouseButtonPressed(1);
    playMouseButtonReleased(1, 10, 300, 640, 24);
    EXPECT_EQ(1, AppState.leftClick);
    playUpdate();
    EXPECT_EQ(1, AppState.moves);
}

// A release at (320,30) lands on the toggle, switching the list off from 1 to 0 without a click.
// Space switches it back on. The two probes just outside show that the toggle's edges count as
// outside.
TEST_F(PlayStateTest, ReleaseOverTheWordListTogglesItInsteadOfClicking) {
    ASSERT_TRUE(startLevel(0));
    playMouseButtonPressed(1);
    playMouseButtonReleased(1, 320, 30, 640, 24);
    EXPECT_EQ(0, AppState.showWordList);
    EXPECT_EQ(0, AppState.leftClick);
    playMouseButtonReleased(1, 320, 30, 640, 24);
    EXPECT_EQ(0, AppState.showWordList) << "a release without a press does nothing";
    playKeyReleased(KeySpace);
    EXPECT_EQ(1, AppState.showWordList);
    EXPECT_FALSE(inWordListToggle(256, 30, 640, 24)) << "edges are outside";
    EXPECT_FALSE(inWordListToggle(320, 72, 640, 24));
}

// The wheel (button 4) pressed 200 times and PageUp held both stop at a distance of 0.2, and a
// large drag stops the pitch at -90. Key 286 then restores the level's distance and its pitch of
// -60.
TEST_F(PlayStateTest, CameraKeysAndWheelStayInRange) {
    ASSERT_TRUE(startLevel(0));
    for (int i = 0; i < 200; ++i) playMouseButtonPressed(4);
    EXPECT_NEAR(0.2f, PlayCamera.distance, 1e-5);
    uint8_t keys[400] = {};
    keys[KeyPageUp] = 1;
    playHeldKeys(keys, 400);
    EXPECT_NEAR(0.2f, PlayCamera.distance, 1e-5);
    EXPECT_TRUE(playCameraDrag(1, 0, -1000));
    EXPECT_EQ(-90.0f, PlayCamera.pitch);
    playKeyReleased(286);  // F5: back to the level's pose
    EXPECT_NEAR(LevelCamera.distance, PlayCamera.distance, 1e-6);
    EXPECT_EQ(-60.0f, PlayCamera.pitch);
}

// Escape shows the menu through the pause hook and clears the arrows, so none stay on screen
// behind the menu.
TEST_F(PlayStateTest, EscapeOpensThePauseMenu) {
    ASSERT_TRUE(startLevel(0));
    AppState.menuVisible = 0;
    playKeyReleased(KeyEscape);
    EXPECT_EQ(1, AppState.menuVisible);
    EXPECT_EQ(1, calls.pause);
    EXPECT_TRUE(ArrowList.empty());
}

// A level tried from the editor ends back in the editor, by Escape or by solving it, with no
// pause menu, no record and no next level.
TEST_F(PlayStateTest, ALevelTriedFromTheEditorEndsBackInIt) {
    AppState.editorTest = 1;
    ASSERT_TRUE(startLevel(2));
    AppState.menuVisible = 0;
    playKeyReleased(KeyEscape);
    EXPECT_EQ(1, calls.editorEnd);
    EXPECT_EQ(0, calls.pause);
    EXPECT_EQ(0, AppState.menuVisible);

    // Moving L right breaks SEL, and the end-of-try count stays at 1. Moving it back left forms
    // SEL again, which ends the try a second time.
    ASSERT_TRUE(selectBlock(2));  // the L: out to the right and back closes SEL again
    playKeyReleased(KeyRight);
    runSlide();
    EXPECT_EQ(1, calls.editorEnd);
    playKeyReleased(KeyLeft);
    runSlide();
    EXPECT_EQ(2, calls.editorEnd);
    EXPECT_EQ(2, AppState.levelIndex);
    // None of the normal game's follow-ups run: no won screen, no next-level start, no name entry
    // and no return to the menu.
    EXPECT_EQ(0, calls.won + calls.start + calls.nameEntry + calls.menu);
    AppState.editorTest = 0;
}

// In a try, F2 / F3 would open the slot screens (a load leaves the try for a game the editor
// never sees) and the supervisor's n would record a score and start the next level.
TEST_F(PlayStateTest, ATryIgnoresTheSlotKeysAndTheSkipKey) {
    // Supervisor mode is turned on so that N would otherwise skip the level; the flags are cleared
    // at the end so they do not carry into later tests.
    AppState.editorTest = 1;
    AppState.supervisor = 1;
    ASSERT_TRUE(startEditorTry(2));
    for (int key : {KeyF2, KeyF3, KeyN}) playKeyReleased(key);
    EXPECT_EQ(0, calls.slots);
    EXPECT_EQ(0, calls.nameEntry);
    EXPECT_EQ(2, AppState.levelIndex);
    AppState.supervisor = 0;
    AppState.editorTest = 0;
}

// A try starts from the scrambled start the verdict line judges, with a block of this level
// selected: a selection left from an earlier game would move whatever stands on that cell.
TEST_F(PlayStateTest, ATryStartsScrambledWithBlockZeroSelected) {
    // The old selection points at a floor cell, and the try must replace it with block 0's
    // position.
    AppState.editorTest = 1;
    Board.selX = 6;  // an old selection on a floor cell of the picture
    Board.selY = 4;
    ASSERT_TRUE(startEditorTry(2));
    // Fewer found words than the level has shows that the start was scrambled.
    EXPECT_LT(countFoundWords(), static_cast<int>(Board.wordCount));
    ASSERT_FALSE(LetterList.empty());
    EXPECT_EQ(LetterList[0].column, Board.selX);
    EXPECT_EQ(LetterList[0].row, Board.selY);
    EXPECT_FALSE(ArrowList.empty());
    EXPECT_EQ(0, AppState.moves);
    AppState.editorTest = 0;
}

// Levels 0 to 4 advance with 50 to 54 moves. At level 5 the call returns false and stays there,
// but that level's 9999 moves are still recorded, which makes six name entries in all.
TEST_F(PlayStateTest, AdvanceLevelRunsThroughTheSixLevels) {
    ASSERT_TRUE(startLevel(0));
    for (int level = 0; level < 5; ++level) {
        AppState.moves = 50 + level;
        EXPECT_TRUE(advanceLevel());
        EXPECT_EQ(level + 1, AppState.levelIndex);
        EXPECT_EQ(0, AppState.moves);
    }
    AppState.moves = 9999;
    EXPECT_FALSE(advanceLevel());
    EXPECT_EQ(5, AppState.levelIndex);
    EXPECT_EQ(6, calls.nameEntry) << "every level beat the default record";
    EXPECT_EQ(50u, ScoreTable[0].moves);
    EXPECT_STREQ("TESTER", ScoreTable[0].name);
    EXPECT_EQ(9999u, ScoreTable[5].moves);
}

// N does nothing until supervisor mode is on; after that it moves on to the next level.
TEST_F(PlayStateTest, SupervisorSkipsALevel) {
    ASSERT_TRUE(startLevel(0));
    playKeyReleased(KeyN);
    EXPECT_EQ(0, AppState.levelIndex) << "only in supervisor mode";
    AppState.supervisor = 1;
    playKeyReleased(KeyN);
    EXPECT_EQ(1, AppState.levelIndex);
}

// Plays the shown level back to its solution by replaying the scramble, as a player would,
// until the log is used up or `stop` says the level has ended.
void replayUntil(bool (*stop)()) {
    // The scramble log is walked from its last move backwards. Each step selects the block at the
    // cell that move left it on, replays the step and runs frames until it lands. A failed ASSERT
    // here returns only from this helper, so the caller's checks still run afterwards.
    AppState.selected = 0;
    ScrambleLog.ReplayIndex = ScrambleLog.moveCount;
    while (ScrambleLog.ReplayIndex > 0 && !stop()) {
        int k = ScrambleLog.ReplayIndex;
        ASSERT_TRUE(selectBlock(blockAtCell(ScrambleLog.toX[k], ScrambleLog.toY[k])));
        ASSERT_TRUE(replayScrambleStep());
        for (int frames = 0; Board.AnimState != AnimIdle && frames < 1000; ++frames) playUpdate();
    }
}

// Solving level 0 shows the won screen, starts level 1 and asks for a name. A record below 10000
// moves shows that the solving run itself was stored.
TEST_F(PlayStateTest, SolvingALevelRecordsItAndStartsTheNext) {
    ASSERT_TRUE(startLevel(0));
    replayUntil([] { return AppState.levelIndex != 0; });
    EXPECT_EQ(1, calls.won);
    EXPECT_EQ(1, calls.start);
    EXPECT_EQ(1, AppState.levelIndex);
    EXPECT_EQ(1, calls.nameEntry);
    EXPECT_LT(ScoreTable[0].moves, 10000u);
    // The record is on disk as soon as its name is in: a kill later must not lose it.
    uint32_t moves = ScoreTable[0].moves;
    // Closing and reopening the scores reads the table back, which shows the record was already
    // written when the name was entered.
    freeScores();
    ASSERT_TRUE(initScores());
    EXPECT_STREQ("TESTER", ScoreTable[0].name);
    EXPECT_EQ(moves, ScoreTable[0].moves);
}

// After level 5 there is no won screen for that level; the game-won screen and the return to the
// menu follow instead.
TEST_F(PlayStateTest, SolvingTheLastLevelEndsTheGame) {
    ASSERT_TRUE(startLevel(5));
    replayUntil([] { return calls.menu != 0; });
    EXPECT_EQ(0, calls.won) << "no level-won celebration after level 5";
    EXPECT_EQ(1, calls.gameWon);
    EXPECT_EQ(1, calls.menu);
}

}  // namespace
