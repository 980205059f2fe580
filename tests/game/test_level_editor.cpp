// The level editor's operations on the Board and the LevelRecord: keys, mouse, storing, dump.
#include <cstring>
#include <fstream>
#include <sstream>

#include "game/board.h"
#include "game/board_rules.h"
#include "game/level_editor.h"
#include "game/level_editor_check.h"
#include "game/level_file.h"
#include "game_fixture.h"

namespace {

// Key codes given to editorKeyReleased. Tab, Return, Escape, '+', '-' and the small letters p, r
// and y are their ASCII values. The arrows and F1 to F4 are numbered 273 to 285.
enum {
    Tab = 9, Return = 13, Escape = 27, Plus = 43, Minus = 45, KeyP = 112, KeyR = 114, KeyY = 121,
    Up = 273, Down = 274, Right = 275, Left = 276, F1 = 282, F2 = 283, F3 = 284, F4 = 285
};

// CAT across and GO down, apart.
const char* const CatGo = "#######|#CAT.G#|#....O#|#.....#|#######";
// CAT starts at (1,1) across and GO at (5,1) down, with the cell at (4,1) between them.
const std::vector<WordPlacement> CatGoWords = {{"CAT", 1, 1, true}, {"GO", 5, 1, false}};
// CAT across and TO down, crossing at the T.
const char* const CatTo = "######|#CAT.#|#..O.#|#....#|######";
// TO starts on CAT's last letter, at (3,1), so the two words share one cell.
const std::vector<WordPlacement> CatToWords = {{"CAT", 1, 1, true}, {"TO", 3, 1, false}};

class LevelEditorTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        // The editor state is reset after the base SetUp, so each test starts in wall mode with
        // nothing selected.
        Editor = EditorState();
    }
    // Six levels: level 0 is `picture`, the others copies with their own codes.
    void edit(const char* picture, const std::vector<WordPlacement>& words) {
        std::vector<LevelRecord> levels;
        // Each copy gets its own code, because the level check reports two levels sharing a code.
        const char* codes[] = {"AAAAA", "BBBBB", "CCCCC", "DDDDD", "EEEEE", "FFFFF"};
        for (const char* code : codes) levels.push_back(levelFromPicture(picture, words, code));
        useLevels(levels);
        Editor = EditorState();
        ASSERT_TRUE(beginEditing(0));
    }
    EditorCode press(int key) {
        EditorChange change;
        // The change kind is dropped; only the frame-loop code is returned.
        return editorKeyReleased(key, change);
    }
    std::string cursor() {
        const WordCursor& c = Editor.wordCursor;
        std::ostringstream s;
        // The format is "x,y WxH"; CAT across at (1,1) gives "1,1 3x1".
        s << c.x << "," << c.y << " " << c.width << "x" << c.height;
        return s.str();
    }
};

// F2 puts the editor in word mode. In wall mode, the default, the arrows leave words alone.
TEST_F(LevelEditorTest, WordKeysMoveAndTurnTheSelectedWordWithinTheGrid) {
    struct Case {
        const char* what;
        std::vector<int> keys;
        const char* board;
        const char* cursor;
    };
    const Case cases[] = {
        {"right carries the letters", {F2, Right}, "#######|#.CATG#|#....O#|#.....#|#######", "2,1 3x1"},
        {"at the right edge a word moves no further", {F2, Right, Right, Right, Right},
         "#######|#...CGt|#....O#|#.....#|#######", "4,1 3x1"},  // the later word is written last
        {"up from the top row is ignored; letters may stand on walls", {F2, Up, Up},
         "#cat###|#....G#|#....O#|#.....#|#######", "1,0 3x1"},
        {"left to column 0, then no further", {F2, Left, Left}, "#######|cAT..G#|#....O#|#.....#|#######", "0,1 3x1"},
        {"down to the last row, then no further", {F2, Down, Down, Down, Down},
         "#######|#....G#|#....O#|#.....#|#cat###", "1,4 3x1"},
        {"in wall mode the arrows leave the words alone", {Right, Down}, CatGo, "1,1 3x1"},
        {"Return turns a word that fits the other way", {F2, Return}, "#######|#C...G#|#A...O#|#T....#|#######", "1,1 1x3"},
        {"Return near the bottom edge does not turn a long word", {F2, Down, Down, Return},
         "#######|#....G#|#....O#|#CAT..#|#######", "1,3 3x1"},
        {"Tab selects the next word, the arrows move that one", {F2, Tab, Down, Left},
         "#######|#CAT..#|#...G.#|#...O.#|#######", "4,2 1x2"},
        {"Tab wraps round to the first word", {Tab, Tab}, CatGo, "1,1 3x1"},
    };
    // Each case starts from fresh levels, and every key must return EditorGoOn.
    for (const Case& c : cases) {
        edit(CatGo, CatGoWords);
        for (int key : c.keys) EXPECT_EQ(EditorGoOn, press(key)) << c.what;
        EXPECT_EQ(c.board, boardPicture()) << c.what;
        EXPECT_EQ(c.cursor, cursor()) << c.what;
        // What the Board shows is what the level stores.
        const LevelRecord& level = LevelSet.levels[0];
        // Edits must write through to LevelSet.levels[0]: cells, letters and word positions must
        // equal the Board's.
        for (uint32_t y = 0; y < Board.height; ++y)
            for (uint32_t x = 0; x < Board.width; ++x) {
                ASSERT_EQ(Board.cells[y][x], level.cells[y][x]) << c.what << " cell " << x << "," << y;
                ASSERT_EQ(Board.letters[y][x], level.letters[y][x]) << c.what << " letter " << x << "," << y;
            }
        for (int i = 0; i < 2; ++i) {
            EXPECT_EQ(Board.words[i].x, level.words[i].x) << c.what;
            EXPECT_EQ(Board.words[i].length, level.words[i].length) << c.what;
            EXPECT_EQ(Board.words[i].y, level.words[i].y) << c.what;
            EXPECT_EQ(Board.words[i].direction, level.words[i].direction) << c.what;
        }
    }
}

// TO is selected with Tab and moved down a row, so T stands at (3,2) and O at (3,3), while CAT
// keeps its T at (3,1). Moving it back up restores the picture and both words.
TEST_F(LevelEditorTest, CrossingWordsEachKeepTheSharedLetterWhenOneMoves) {
    edit(CatTo, CatToWords);
    press(F2);
    press(Tab);
    press(Down);
    EXPECT_EQ("######|#CAT.#|#..T.#|#..O.#|######", boardPicture());
    press(Up);
    EXPECT_EQ(CatTo, boardPicture());
    EXPECT_EQ(2, countFoundWords());
}

TEST_F(LevelEditorTest, TransformsAreStoredAndTheCursorFollowsTheWord) {
    edit(CatGo, CatGoWords);
    EXPECT_FALSE(Editor.unsaved);
    // 'r' rotates the 7 x 5 board to 5 x 7 in both the Board and the stored level, and marks the
    // level unsaved.
    press(KeyR);
    const LevelRecord& level = LevelSet.levels[0];
    EXPECT_EQ(5u, Board.width);
    EXPECT_EQ(7u, Board.height);
    EXPECT_EQ(5u, level.width);
    EXPECT_EQ(7u, level.height);
    EXPECT_EQ("3,1 1x3", cursor());  // CAT now reads down the fourth column
    EXPECT_EQ(2, countFoundWords());
    EXPECT_TRUE(Editor.unsaved);
    // After a second transform with 'y', beginEditing reloads level 0 from storage and must show
    // the same board.
    press(KeyY);
    EXPECT_EQ(2, countFoundWords());
    // Editing the stored level again shows what was stored.
    std::string shown = boardPicture();
    ASSERT_TRUE(beginEditing(0));
    EXPECT_EQ(shown, boardPicture());
}

TEST_F(LevelEditorTest, LevelStepsStopAtTheFirstAndTheSixthLevel) {
    edit(CatTo, CatToWords);
    EditorChange change;
    // '-' on the first level stays at level 0 and reports no change. Seven presses of 'p' step
    // forward but stop at level 5.
    EXPECT_EQ(EditorGoOn, editorKeyReleased(Minus, change));
    EXPECT_EQ(EditorUnchanged, change);
    EXPECT_EQ(0, Editor.editLevel);
    for (int i = 0; i < 7; ++i) press(KeyP);
    EXPECT_EQ(5, Editor.editLevel);
    // A change is kept in its level when the editor steps away and back.
    press(F2);
    press(Down);
    std::string changed = boardPicture();
    // Level 4 still shows the untouched CatTo copy. '+' returns to level 5 as a new level, shows
    // the moved word and resets the selection to word 0.
    press(Minus);
    EXPECT_EQ(4, Editor.editLevel);
    EXPECT_EQ(CatTo, boardPicture());
    editorKeyReleased(Plus, change);
    EXPECT_EQ(EditorNewLevel, change);
    EXPECT_EQ(changed, boardPicture());
    EXPECT_EQ(0, Editor.editWord);
}

TEST_F(LevelEditorTest, TabWithOneWordKeepsItSelected) {
    edit("#####|#AB.#|#####", {{"AB", 1, 1, true}});
    press(Tab);
    press(Tab);
    EXPECT_EQ(0, Editor.editWord);
    EXPECT_EQ("1,1 2x1", cursor());
}

// Button 1 is the left button and button 4 the right. Column 6 lies just outside the 6-wide grid.
TEST_F(LevelEditorTest, TheMouseBuildsAndClearsWallsAndPicksWords) {
    struct Case {
        const char* what;
        int mode, x, y, buttons;
        const char* board;
        int word;
    };
    const Case cases[] = {
        {"left builds a wall on floor", 0, 4, 2, 1, "######|#CAT.#|#..O##|#....#|######", 0},
        {"left on a block keeps its letter on the wall", 0, 2, 1, 1, "######|#CaT.#|#..O.#|#....#|######", 0},
        {"right clears a plain wall to floor", 0, 0, 2, 4, "######|#CAT.#|...O.#|#....#|######", 0},
        {"outside the grid nothing happens", 0, 6, 2, 1, CatTo, 0},
        {"word mode: a click on the O selects TO", 1, 3, 2, 1, CatTo, 1},
        {"word mode: the crossing T belongs to the first word", 1, 3, 1, 1, CatTo, 0},
        {"word mode: floor selects nothing new", 1, 4, 3, 1, CatTo, 0},
    };
    for (const Case& c : cases) {
        edit(CatTo, CatToWords);
        Editor.editMode = c.mode;
        mouseOnCell(c.x, c.y, c.buttons);
        EXPECT_EQ(c.board, boardPicture()) << c.what;
        EXPECT_EQ(c.word, Editor.editWord) << c.what;
    }
    // A wall with a letter cleared by the right button is a block again.
    edit(CatTo, CatToWords);
    // A left click turns the block at (2,1) into a wall holding 'A'. Holding the button on the
    // same cell changes nothing more, and a right click makes it a block again.
    EXPECT_EQ(EditorRebuilt, mouseOnCell(2, 1, 1));
    EXPECT_EQ(EditorUnchanged, mouseOnCell(2, 1, 1));  // held on: no second change
    EXPECT_EQ(EditorRebuilt, mouseOnCell(2, 1, 4));
    EXPECT_EQ(CatTo, boardPicture());
}

TEST_F(LevelEditorTest, TheFrameLoopCodesComeFromF3F4AndEscape) {
    edit(CatTo, CatToWords);
    EXPECT_EQ(EditorSave, press(F3));
    EXPECT_EQ(EditorTry, press(F4));
    EXPECT_EQ(EditorLeave, press(Escape));
    // F1 is not a frame-loop code; it returns EditorGoOn and puts the editor back in wall mode
    // (mode 0).
    EXPECT_EQ(EditorGoOn, press(F1));
    EXPECT_EQ(0, Editor.editMode);
}

TEST_F(LevelEditorTest, TheDumpWritesWordsCellsLettersAndSolution) {
    edit("####|#AB#|####", {{"AB", 1, 1, true}});
    std::string path = testDirectory() + "testlevel.txt";
    ASSERT_TRUE(writeEditorDump(path.c_str()));
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    // The header line comes first, then one line per word, then three blocks of rows (cells,
    // letters, solution). Each value is two-digit decimal: 04 to 07 are wall corners, 20 is the
    // block code, and 65 and 66 are the letters A and B.
    EXPECT_EQ("Level 0 : nb mots = 1\n"
              "mot 'AB' position (1,1) direction 1 longueur 2\n"
              "04 01 01 05 \n"
              "02 20 20 02 \n"
              "06 01 01 07 \n"
              "00 00 00 00 \n"
              "00 65 66 00 \n"
              "00 00 00 00 \n"
              "00 00 00 00 \n"
              "00 65 66 00 \n"
              "00 00 00 00 \n",
              text.str());
    // A path into a missing directory makes the dump return false.
    EXPECT_FALSE(writeEditorDump((testDirectory() + "no/such/dir/testlevel.txt").c_str()));
}

}  // namespace

namespace {

// Each test edits level 0 of the shipped English set, with a fresh check state.
class EditorCheckTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        Editor = EditorState();
        resetEditorCheck();
        ASSERT_TRUE(loadLevelFile((std::string(QV_LEVEL_DIR) + "/english.lvl").c_str()));
        ASSERT_TRUE(beginEditing(0));
    }
    // Steps the check as the frame loop does, with the Board shown in between; the steps it took.
    int runCheck() {
        // Steps until the verdict is no longer VerdictSearching, at most 10000 times. After each
        // step the Board must equal the picture taken before.
        std::string shown = boardPicture();
        int frames = 0;
        do {
            stepEditorCheck();
            ++frames;
            EXPECT_EQ(shown, boardPicture()) << "the checks leave the edited board as it was";
        } while (EditorCheck.verdict == VerdictSearching && frames < 10000);
        return frames;
    }
};

TEST_F(EditorCheckTest, AShippedLevelIsSolvedAndAnEditStartsTheCheckAgain) {
    runCheck();
    EXPECT_EQ(VerdictSolved, EditorCheck.verdict) << editorCheckLine();
    EXPECT_GT(EditorCheck.moves, 0);
    EXPECT_NE(std::string::npos, editorCheckLine().find(std::to_string(EditorCheck.moves) + " moves"));
    int revision = EditorCheck.revision;
    transformEditedLevel('r');
    // One step after the rotation is enough for the check to take up the new revision.
    stepEditorCheck();
    EXPECT_NE(revision, EditorCheck.revision);
    runCheck();
    EXPECT_EQ(VerdictSolved, EditorCheck.verdict) << editorCheckLine();
}

TEST_F(EditorCheckTest, BrokenLevelsAreNamedBeforeAnySearch) {
    struct Case {
        const char* what;
        void (*edit)();
        const char* problem;
    };
    const Case cases[] = {
        {"a word moved onto another breaks it", [] {
             Editor.editMode = 1;
             for (int i = 0; i < 12; ++i) moveSelectedWord(0, 1);
             for (int i = 0; i < 12; ++i) moveSelectedWord(1, 0);
         }, "word"},
        {"a code that another level has", [] { std::memcpy(LevelSet.levels[0].code, LevelSet.levels[3].code, LevelCodeLength); Editor.revision += 1; },
         "same code"},
    };
    for (const Case& c : cases) {
        // SetUp is run again so each case edits a freshly loaded level 0.
        SetUp();
        c.edit();
        runCheck();
        EXPECT_EQ(VerdictBroken, EditorCheck.verdict) << c.what << ": " << editorCheckLine();
        EXPECT_NE(std::string::npos, editorCheckLine().find(c.problem)) << c.what << ": " << editorCheckLine();
    }
}

}  // namespace
