// Board rules against small hand-made boards: slides, wall pieces, transforms, the
// scramble's backward slides, fixed letters, word detection, undo and replay.
#include <cstring>
#include <vector>

#include "app/base/app_state.h"
#include "app/base/settings.h"
#include "game/board_items.h"
#include "game/board_rules.h"
#include "game_fixture.h"

namespace {

class BoardRulesTest : public GameTest {};

// Selects the block at (x, y), pushes it and runs the slide to its end.
bool push(int x, int y, int direction) {
    clearBoardLists();
    buildLetterList();
    int block = blockAtCell(x, y);
    if (block < 0 || !selectBlock(block)) return false;
    bool moved = moveSelected(direction);
    for (int frames = 0; Board.AnimState != AnimIdle && frames < 1000; ++frames) advanceSlide();
    clearArrows();
    return moved;
}

TEST_F(BoardRulesTest, BlocksSlideUntilTheNextCellIsNotFloor) {
    struct Case {
        const char* board;
        int x, y, direction;
        bool moves;
        const char* after;
    } cases[] = {
        {"#####|#A..#|#####", 1, 1, DirRight, true, "#####|#..A#|#####"},
        {"A..|...", 0, 0, DirUp, false, "A..|..."},            // the edge
        {"A..|...", 0, 0, DirLeft, false, "A..|..."},
        {"A..|...", 0, 0, DirRight, true, "..A|..."},          // stops at the edge
        {"A..|...", 0, 0, DirDown, true, "...|A.."},
        {"AB..", 0, 0, DirRight, false, "AB.."},               // a block next to it
        {"#A..", 1, 0, DirLeft, false, "#A.."},                // a wall next to it
        {"A...B", 0, 0, DirRight, true, "...AB"},              // stops before a block
        {"A.#.", 0, 0, DirRight, true, ".A#."},                // stops before a wall
        {".|.|A|.|#", 0, 2, DirUp, true, "A|.|.|.|#"},
        {".|.|A|.|#", 0, 2, DirDown, true, ".|.|.|A|#"},
        {"..a.A", 4, 0, DirLeft, true, "..aA."},               // a fixed letter is a wall
    };
    for (const Case& c : cases) {
        setBoardPicture(c.board);
        EXPECT_EQ(c.moves, push(c.x, c.y, c.direction)) << c.board;
        EXPECT_EQ(c.after, boardPicture()) << c.board << " direction " << c.direction;
    }
}

TEST_F(BoardRulesTest, WallPiecesJoinExactlyTheirWallNeighbours) {
    struct Case {
        const char* board;
        const char* pieces;
    } cases[] = {
        {"#", "0"},
        {"###", "819"},                  // ends open right / left, a run between
        {"#|#|#", "a|2|b"},              // ends open down / up, a vertical run
        {".#.|###|.#.", ".a.|839|.b."},  // a cross
        {"##|#.", "49|b."},              // a corner down-right, an end open left, an end open up
        {"###|#.#|###", "415|2.2|617"},  // a closed ring of corners
        {"###|.#.", "8e9|.b."},          // T open down-right-left
        {"#.|##|#.", "a.|c9|b."},        // T open up-down-right
        {".#|##|.#", ".a|8d|.b"},        // T open up-down-left
        {".#.|###", ".a.|8f9"},          // T open up-right-left
    };
    for (const Case& c : cases) {
        setBoardPicture(c.board);
        EXPECT_EQ(c.pieces, wallPieces()) << c.board;
    }
}

TEST_F(BoardRulesTest, ComputeWallPieceIgnoresNeighboursClosedTowardsIt) {
    setBoardPicture("###|...");
    Board.cells[0][0] = 10;  // an end open downwards: not open towards the right
    Board.cells[0][2] = 8;   // an end open to the right: not open towards the left
    EXPECT_EQ(0, computeWallPiece(1, 0));
    Board.cells[0][0] = 1;   // a horizontal run is open to the right
    EXPECT_EQ(9, computeWallPiece(1, 0));
}

// The transforms move grid and words together and rewrite a turned word in reading order;
// words crossing at letters that are not mirror images of each other lose one of the two.
TEST_F(BoardRulesTest, TransformsMoveWordsWithTheGrid) {
    struct Case {
        void (*transform)();
        const char* after;
        int x0, y0, dir0, x1, y1, dir1;
    } cases[] = {
        {flipBoardVertical, "..T.|..O.|CAX.", 0, 2, 1, 2, 0, 0},
        {flipBoardHorizontal, ".CAT|.O..|.X..", 1, 0, 1, 1, 0, 0},
        {rotateBoard, "..C|..A|TOX|...", 2, 0, 0, 0, 2, 1},
    };
    for (const Case& c : cases) {
        setBoardPicture("CAT.|..O.|..X.", {{"CAT", 0, 0, true}, {"TOX", 2, 0, false}});
        EXPECT_EQ(2, countFoundWords());
        c.transform();
        EXPECT_EQ(c.after, boardPicture());
        EXPECT_EQ(1, countFoundWords()) << c.after;
        EXPECT_EQ(static_cast<uint32_t>(c.x0), Board.words[0].x);
        EXPECT_EQ(static_cast<uint32_t>(c.y0), Board.words[0].y);
        EXPECT_EQ(static_cast<uint32_t>(c.dir0), Board.words[0].direction);
        EXPECT_EQ(static_cast<uint32_t>(c.x1), Board.words[1].x);
        EXPECT_EQ(static_cast<uint32_t>(c.y1), Board.words[1].y);
        EXPECT_EQ(static_cast<uint32_t>(c.dir1), Board.words[1].direction);
    }
}

TEST_F(BoardRulesTest, TransformedSolvedLayoutKeepsItsWords) {
    for (int t = 0; t < 8; ++t) {
        setBoardPicture("#####|#.S.#|#SEL#|#.A.#|#####", {{"SEL", 1, 2, true}, {"SEA", 2, 1, false}});
        if (t & 1) rotateBoard();
        if (t & 2) flipBoardVertical();
        if (t & 4) flipBoardHorizontal();
        EXPECT_EQ(2, countFoundWords()) << "transform " << t << ": " << boardPicture();
    }
}

TEST_F(BoardRulesTest, ReverseSlidesComeFromWhereABlockCouldHaveStopped) {
    struct Case {
        const char* board;
        int x, y;
        std::vector<int> directions;
    } cases[] = {
        {"...|.A.|...", 1, 1, {}},                                // open on all sides: nothing stops it
        {"...|.A#|...", 1, 1, {DirLeft}},                         // came in from the left, stopped by the wall
        {".#.|.A.|...", 1, 1, {DirDown}},
        {"A..", 0, 0, {DirRight}},                                // the edge stops it
        {"..A", 2, 0, {DirLeft}},
        {"A|.|.", 0, 0, {DirDown}},
        {"#.#|.A.|#.#", 1, 1, {}},
        {"###|#A.|#.#", 1, 1, {DirRight, DirDown}},
        {".B.|BAB|.B.", 1, 1, {}},                                // boxed in
    };
    for (const Case& c : cases) {
        setBoardPicture(c.board);
        int out[4];
        int n = reverseSlideDirections(c.x, c.y, out);
        EXPECT_EQ(c.directions, std::vector<int>(out, out + n)) << c.board;
    }
}

TEST_F(BoardRulesTest, ScrambleMovesEachBlockAtMostOncePerPassAndLogsIt) {
    for (int passes : {1, 3, 5}) {
        setBoardPicture("A...");
        ScrambleLog.moveCount = 0;
        scrambleBoard(passes);
        EXPECT_EQ(passes, ScrambleLog.moveCount);
        EXPECT_EQ(passes % 2 ? "...A" : "A...", boardPicture());
        EXPECT_EQ(0, ScrambleLog.fromX[1]);
        EXPECT_EQ(3, ScrambleLog.toX[1]);
        EXPECT_EQ('A', ScrambleLog.letter[1]);
    }
}

TEST_F(BoardRulesTest, ScrambleNeverOverflowsItsLog) {
    // Single blocks in walled corridors move on every pass: far more slides than the log holds.
    std::string row = "A" + std::string(28, '.') + "#", wall(30, '#');
    std::string picture;
    for (int r = 0; r < 30; ++r) picture += (r ? "|" : "") + (r % 2 ? wall : row);
    setBoardPicture(picture.c_str());
    ScrambleLog.moveCount = 0;
    scrambleBoard(2000);
    EXPECT_EQ(ScrambleCapacity - 1, ScrambleLog.moveCount);
}

TEST_F(BoardRulesTest, FixedLettersBecomeStandAlonePieces) {
    setBoardPicture("##a##|#####");
    std::memcpy(SolutionSnapshot, Board.letters, sizeof SolutionSnapshot);
    isolateFixedLetters();
    EXPECT_EQ("45045|6f1f7", wallPieces());
    EXPECT_EQ('A', Board.letters[0][2]);
    EXPECT_EQ(0, Board.cells[0][2]);
}

TEST_F(BoardRulesTest, IsolatedFixedLetterLeavesItsNeighboursJoined) {
    setBoardPicture("###|#a#|###");
    std::memcpy(SolutionSnapshot, Board.letters, sizeof SolutionSnapshot);
    isolateFixedLetters();
    EXPECT_EQ("415|202|617", wallPieces());
}

TEST_F(BoardRulesTest, WordsAreFoundInEitherReadingDirectionFromBlocks) {
    struct Case {
        const char* board;
        std::vector<WordPlacement> words;
        int found;
    } cases[] = {
        {"CAT", {{"CAT", 0, 0, true}}, 1},
        {"C|A|T", {{"CAT", 0, 0, true}}, 1},              // stored across, stands down
        {"CAT", {{"CAT", 0, 0, false}}, 1},               // stored down, stands across
        {"TAC", {{"CAT", 0, 0, true}}, 0},                // read backwards: no
        {"CA.T", {{"CAT", 0, 0, true}}, 0},
        {"CAT|...|CAT", {{"CAT", 0, 0, true}}, 1},        // twice counts once
        {"CAT|.X.|.E.", {{"CAT", 0, 0, true}, {"AXE", 1, 0, false}}, 2},  // a shared cell
        {"cat", {{"CAT", 0, 0, true}}, 0},                // fixed letters alone never count
        {"cAT", {{"CAT", 0, 0, true}}, 1},                // a fixed letter within a word counts
        {"ÉTÉ", {{"ÉTÉ", 0, 0, true}}, 1},
        {"ETE", {{"ÉTÉ", 0, 0, true}}, 0},                // exact code units
    };
    for (const Case& c : cases) {
        setBoardPicture(c.board, c.words);
        EXPECT_EQ(c.found, countFoundWords()) << c.board;
        EXPECT_EQ(c.found, Board.foundCount);
    }
}

TEST_F(BoardRulesTest, UndoKeepsTheLastNineMoves) {
    setBoardPicture("A.........");
    for (int i = 0; i < 10; ++i) {
        Board.selX = static_cast<uint8_t>(i);
        Board.destX = static_cast<int8_t>(i + 1);
        Board.movingLetter = 'A';
        pushUndo(0);
    }
    EXPECT_EQ(9, UndoStack.count);
    EXPECT_EQ(1, UndoStack.entries[0].fromX) << "the oldest move was dropped";
    for (int i = 0; i < 9; ++i) EXPECT_EQ(0, popUndo());
    EXPECT_EQ(-1, popUndo());
}

TEST_F(BoardRulesTest, UndoPutsTheBlockBackAtOnce) {
    setBoardPicture("#A...#");
    ASSERT_TRUE(push(1, 0, DirRight));
    EXPECT_EQ("#...A#", boardPicture());
    EXPECT_EQ(0, popUndo());
    EXPECT_EQ("#A...#", boardPicture());
}

TEST_F(BoardRulesTest, SlideAdvancesByTheFrameStep) {
    setBoardPicture("A...#");
    Config.speed = 4;
    AppState.FrameStep = 1.0f;
    clearBoardLists();
    buildLetterList();
    ASSERT_TRUE(selectBlock(0));
    ASSERT_TRUE(moveSelected(DirRight));
    EXPECT_EQ(12.0f, Board.SlideTimer);
    EXPECT_EQ(1, Trail.growing);
    EXPECT_EQ(1, AppState.moves);
    EXPECT_EQ(1, UndoStack.count);
    for (int frame = 1; frame < 12; ++frame) {
        advanceSlide();
        EXPECT_NEAR(0.25f * frame, LetterList[0].x, 1e-4) << frame;
        EXPECT_EQ(AnimIdle - 4 + DirRight, Board.AnimState);
    }
    advanceSlide();
    EXPECT_EQ(AnimIdle, Board.AnimState);
    EXPECT_EQ(3.0f, LetterList[0].x);
    EXPECT_EQ(3, LetterList[0].column);
    EXPECT_EQ(0, Trail.growing);
    EXPECT_EQ("..<A#", boardPicture());
}

// The trail's ghosts stand a cell apart behind the block, over the cells it has crossed in
// this slide only: a one-cell push leaves one ghost, on the cell it left, and none ever stands
// on the wall behind the start or off the board.
TEST_F(BoardRulesTest, TrailGhostsCoverOnlyTheCellsTheSlideCrossed) {
    struct Case {
        const char* board;
        int direction;
        int frames;  // frames of the slide run (speed 4: four frames a cell)
        int length;  // ghosts the trail has grown to
        std::vector<float> ghosts;  // x of each ghost, nearest first (the slide is along a row)
    } cases[] = {
        {"#A.#", DirRight, 4, 6, {1}},                 // one cell pushed: one ghost, where it began
        {"#A...#", DirRight, 10, 6, {2.5f, 1.5f}},     // two and a half cells crossed so far
        {"#A...#", DirRight, 12, 1, {3}},              // the trail not grown yet
        {"#...A#", DirLeft, 12, 6, {2, 3, 4}},         // the other way, all three crossed
        {"#A...#", DirRight, 2, 6, {}},                // not a cell crossed yet
    };
    Config.speed = 4;
    AppState.FrameStep = 1.0f;
    for (const Case& c : cases) {
        setBoardPicture(c.board);
        clearBoardLists();
        buildLetterList();
        ASSERT_TRUE(selectBlock(0));
        ASSERT_TRUE(moveSelected(c.direction));
        for (int frame = 0; frame < c.frames && Board.AnimState != AnimIdle; ++frame) advanceSlide();
        Trail.length = c.length;
        float at[MaxTrailGhosts][2];
        int count = trailGhosts(LetterList[0], Trail, at);
        std::vector<float> xs;
        for (int k = 0; k < count; ++k) {
            xs.push_back(at[k][0]);
            EXPECT_EQ(0.0f, at[k][1]) << c.board;
        }
        ASSERT_EQ(c.ghosts.size(), xs.size()) << c.board << " " << c.frames;
        for (size_t k = 0; k < xs.size(); ++k) EXPECT_NEAR(c.ghosts[k], xs[k], 1e-4) << c.board << " " << c.frames;
        while (Board.AnimState != AnimIdle) advanceSlide();
        clearTrail();
    }
}

TEST_F(BoardRulesTest, ArrowsMarkTheEmptyNeighbours) {
    setBoardPicture("...|.A#|.B.");
    showArrows(1, 1);
    EXPECT_EQ(".^.|<A#|.B.", boardPicture());
    ASSERT_EQ(2u, ArrowList.size());
    EXPECT_EQ(-90.0f, ArrowList[0].angle);
    EXPECT_EQ(0.0f, ArrowList[1].angle);
    clearArrows();
    EXPECT_EQ("...|.A#|.B.", boardPicture());
    EXPECT_TRUE(ArrowList.empty());
}

TEST_F(BoardRulesTest, DecoysAreAQuarterOfTheWordLettersRoundedUp) {
    useLevels({levelFromPicture("#######|#.....#|#.....#|#.....#|#######", {{"ABCD", 1, 1, true}, {"EFGHI", 1, 2, true}})});
    copyLevelToBoard(0);
    addDecoyLetters(0);
    int blocks = 0;
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 7; ++x) blocks += Board.cells[y][x] == CellBlock;
    EXPECT_EQ(3, blocks);
}

TEST_F(BoardRulesTest, DecoysStopWhenTheBoardIsFull) {
    useLevels({levelFromPicture("#A#", {{"ABCDEFGH", 0, 0, true}})});
    copyLevelToBoard(0);
    addDecoyLetters(0);  // no floor: must return instead of searching for ever
    EXPECT_EQ("#A#", boardPicture());
}

}  // namespace
