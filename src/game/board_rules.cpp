// The rules of the puzzle: preparing a level (transforms, decoys, scramble), wall pieces,
// arrows, sliding moves, undo and word detection.
#include "game/board_rules.h"

#include <cstdlib>
#include <cstring>

#include "app/base/app_state.h"
#include "app/base/settings.h"
#include "game/board_items.h"
#include "game/play_hooks.h"
#include "sound/sound_manager.h"

// Indexed by the direction numbers of the header; y grows downward, so up is DirY -1. Arrow codes
// CellArrow + d and the slide states use the same numbering.
const int DirX[4] = {0, 1, 0, -1};
const int DirY[4] = {-1, 0, 1, 0};

namespace {

// Wall piece code for each mask of joined neighbours (bit 0 up, 1 down, 2 right, 3 left).
const uint8_t PieceForMask[16] = {0, 11, 10, 2, 8, 6, 4, 12, 9, 7, 5, 13, 1, 15, 14, 3};
// Pieces open towards the neighbour below them, above them, to their left, to their right.
const uint16_t OpenDown = (1 << 2) | (1 << 3) | (1 << 4) | (1 << 5) | (1 << 10) | (1 << 12) | (1 << 13) | (1 << 14);
// joins() tests bit `code` of one of these sets. No set has bit 0, so a piece of code 0 never
// joins a neighbour, which isolateFixedLetters relies on.
const uint16_t OpenUp = (1 << 2) | (1 << 3) | (1 << 6) | (1 << 7) | (1 << 11) | (1 << 12) | (1 << 13) | (1 << 15);
const uint16_t OpenLeft = (1 << 1) | (1 << 3) | (1 << 5) | (1 << 7) | (1 << 9) | (1 << 13) | (1 << 14) | (1 << 15);
const uint16_t OpenRight = (1 << 1) | (1 << 3) | (1 << 4) | (1 << 6) | (1 << 8) | (1 << 12) | (1 << 14) | (1 << 15);

// A scramble that keeps re-forming a word is given up after this many extra rounds.
const int MaxScrambleRounds = 64;
const int MaxPreparations = 8;  // whole preparations tried while a word stays standing

// Bounds come from the Board's current size, not the grid arrays, so cells outside the level, or
// outside a turned level, count as off the board.
bool onBoard(int x, int y) {
    return x >= 0 && y >= 0 && x < static_cast<int>(Board.width) && y < static_cast<int>(Board.height);
}

// Off-board cells are not floor, so slides stop at the board edge just as they stop at walls and
// blocks.
bool isFloor(int x, int y) { return onBoard(x, y) && Board.cells[y][x] == CellFloor; }

// A neighbour joins only when it is on the board, holds a code below 16, and that code's bit is
// set in openSet. Any other cell leaves its mask bit clear.
bool joins(int x, int y, uint16_t openSet) {
    if (!onBoard(x, y)) return false;
    uint8_t code = Board.cells[y][x];
    return code < 16 && (openSet >> code) & 1;
}

// The transforms rewrite Board in place and read every source cell from this copy; reading Board
// itself would pick up cells already moved.
void backupGrid() {
    std::memcpy(BoardBackup.cells, Board.cells, sizeof Board.cells);
    std::memcpy(BoardBackup.letters, Board.letters, sizeof Board.letters);
}

void setCell(int x, int y, uint8_t code, uint16_t letter) {
    Board.cells[y][x] = code;
    Board.letters[y][x] = letter;
}

// Writes word w's letters again from its position, in reading order.
void rewriteWord(const WordRecord& w) {
    // Direction 1 runs along x, any other along y. A flip mirrors the letters along the word's own
    // axis, so they read backwards; writing them again from the new start restores reading order.
    // Example: width 7, horizontal word at x 1 of length 3: cells 1..3 mirror to 5..3, the new
    // start is 7 - 1 - 3 = 3, and the letters are written again at 3, 4 and 5.
    for (uint32_t j = 0; j < w.length && j < static_cast<uint32_t>(MaxWordLength); ++j) {
        uint32_t x = w.direction == 1 ? w.x + j : w.x;
        uint32_t y = w.direction == 1 ? w.y : w.y + j;
        if (x < static_cast<uint32_t>(MaxGridSize) && y < static_cast<uint32_t>(MaxGridSize)) Board.letters[y][x] = w.text[j];
    }
}

// The last empty floor cell a block leaving (x, y) towards `direction` reaches, starting
// with the neighbour cell (which the caller has checked).
void slideEnd(int x, int y, int direction, int& endX, int& endY) {
    // The loop looks one cell ahead, so the end is the last floor cell before the first non-floor
    // cell or the board edge. Example: moving right from x 2, with floor at 3 and 4 and a wall at
    // 5, gives end x 4.
    endX = x + DirX[direction];
    endY = y + DirY[direction];
    while (isFloor(endX + DirX[direction], endY + DirY[direction])) {
        endX += DirX[direction];
        endY += DirY[direction];
    }
}

// Starts the display motion of the selected block towards (destX, destY).
void startSlideMotion(int direction, int distance) {
    // Speed is at least 1, so advanceSlide never divides by zero. The timer holds slideSpeed time
    // units per cell. advanceSlide moves the item 1/slideSpeed cell per unit, so it covers
    // `distance` cells as the timer runs out. Example: speed 4 and distance 3 give 12.
    Board.slideSpeed = static_cast<float>(Config.speed < 1 ? 1 : Config.speed);
    Board.SlideTimer = static_cast<float>(distance) * Board.slideSpeed;
    Board.slideBlock = AppState.selected;
    // The display direction is set only for a valid LetterList index; advanceSlide checks
    // slideBlock again.
    if (AppState.selected >= 0 && AppState.selected < static_cast<int>(LetterList.size())) {
        LetterList[AppState.selected].dx = static_cast<float>(DirX[direction]);
        LetterList[AppState.selected].dz = static_cast<float>(DirY[direction]);
    }
    startTrail(AppState.selected);
}

bool matchWord(int i, int x, int y, bool horizontal) {
    const WordRecord& w = Board.words[i];
    uint16_t letter = Board.letters[y][x];
    int length = static_cast<int>(w.length);
    int limit = static_cast<int>(horizontal ? Board.width : Board.height);
    int at = horizontal ? x : y;
    // Each position k where the word has the letter at (x, y) is tried as an alignment, so
    // repeated letters are all covered. Example: word CAT with the letter A at x 4 along a row: k
    // 1 gives start 3, and cells 3..5 are compared. Alignments running past the edge are skipped.
    for (int k = 0; k < length; ++k) {
        if (w.text[k] != letter) continue;
        int start = at - k;
        if (start < 0 || start + length > limit) continue;
        bool match = true;
        for (int j = 0; j < length && match; ++j)
            match = (horizontal ? Board.letters[y][start + j] : Board.letters[start + j][x]) == w.text[j];
        if (match) return true;
    }
    return false;
}

// Counts the words standing; `flags` (may be null) receives which.
int findWords(uint8_t* flags) {
    // Only block cells start a search, so a word must pass through at least one block to count.
    // found stops a word from being counted twice when it passes through several blocks.
    uint8_t found[MaxWords] = {};
    int count = 0;
    for (uint32_t x = 0; x < Board.width; ++x)
        for (uint32_t y = 0; y < Board.height; ++y) {
            if (Board.cells[y][x] != CellBlock) continue;
            for (uint32_t i = 0; i < Board.wordCount && i < static_cast<uint32_t>(MaxWords); ++i) {
                if (found[i]) continue;
                if (matchWord(i, x, y, false) || matchWord(i, x, y, true)) {
                    found[i] = 1;
                    ++count;
                }
            }
        }
    // The whole MaxWords array is copied, with zeros past wordCount.
    if (flags) std::memcpy(flags, found, sizeof found);
    return count;
}

}  // namespace

int gameRand() { return std::rand() & 0x7FFF; }

bool copyLevelToBoard(int n) {
    if (n < 0 || static_cast<uint32_t>(n) >= LevelSet.count) return false;
    const LevelRecord& level = LevelSet.levels[n];
    Board.width = level.width;
    Board.height = level.height;
    // The word count is cut to MaxWords and unused word slots are zeroed. Cells and letters are
    // cleared before the level's rectangle is written.
    Board.wordCount = level.wordCount < static_cast<uint32_t>(MaxWords) ? level.wordCount : MaxWords;
    std::memset(Board.words, 0, sizeof Board.words);
    for (uint32_t i = 0; i < Board.wordCount; ++i) Board.words[i] = level.words[i];
    std::memset(Board.cells, 0, sizeof Board.cells);
    std::memset(Board.letters, 0, sizeof Board.letters);
    for (uint32_t y = 0; y < level.height; ++y)
        for (uint32_t x = 0; x < level.width; ++x) setCell(x, y, level.cells[y][x], level.letters[y][x]);
    return true;
}

uint8_t computeWallPiece(int x, int y) {
    // Bit 0 is set when the cell above is open downward towards this one. Bit 1 is set for the
    // cell below open upward, bit 2 for the right neighbour open to the left, and bit 3 for the
    // left neighbour open to the right. The mask then picks the piece from PieceForMask.
    int mask = 0;
    if (joins(x, y - 1, OpenDown)) mask |= 1;
    if (joins(x, y + 1, OpenUp)) mask |= 2;
    if (joins(x + 1, y, OpenLeft)) mask |= 4;
    if (joins(x - 1, y, OpenRight)) mask |= 8;
    return PieceForMask[mask];
}

void retileWalls() {
    // The first pass gives every wall code 3, which is in all four open sets. When the second pass
    // recomputes a cell, each wall neighbour not yet recomputed counts as joining it, and cells
    // earlier in the scan are read with their new codes.
    for (uint32_t y = 0; y < Board.height; ++y)
        for (uint32_t x = 0; x < Board.width; ++x)
            if (isWallCell(Board.cells[y][x])) Board.cells[y][x] = 3;
    for (uint32_t y = 0; y < Board.height; ++y)
        for (uint32_t x = 0; x < Board.width; ++x)
            if (isWallCell(Board.cells[y][x])) Board.cells[y][x] = computeWallPiece(x, y);
}

void flipBoardVertical() {
    // Row y takes row h - 1 - y. Horizontal words only move to the mirrored row. Vertical words
    // are reversed and rewritten from their new top, h - y - length. Example: h 6 and a vertical
    // word at y 1 of length 3: rows 1..3 mirror to 4..2, so it now starts at 2.
    backupGrid();
    uint32_t h = Board.height;
    for (uint32_t y = 0; y < h; ++y)
        for (uint32_t x = 0; x < Board.width; ++x)
            setCell(x, y, BoardBackup.cells[h - 1 - y][x], BoardBackup.letters[h - 1 - y][x]);
    for (uint32_t i = 0; i < Board.wordCount; ++i) {
        WordRecord& w = Board.words[i];
        if (w.direction == 1) {
            w.y = h - 1 - w.y;
        } else {
            w.y = h - w.y - w.length;
            rewriteWord(w);
        }
    }
    retileWalls();
}

void flipBoardHorizontal() {
    // Columns mirror as x to wd - 1 - x. Here the horizontal words are the reversed ones: their
    // start becomes wd - x - length and they are rewritten, while vertical words only change
    // column.
    backupGrid();
    uint32_t wd = Board.width;
    for (uint32_t y = 0; y < Board.height; ++y)
        for (uint32_t x = 0; x < wd; ++x)
            setCell(x, y, BoardBackup.cells[y][wd - 1 - x], BoardBackup.letters[y][wd - 1 - x]);
    for (uint32_t i = 0; i < Board.wordCount; ++i) {
        WordRecord& w = Board.words[i];
        if (w.direction == 1) {
            w.x = wd - w.x - w.length;
            rewriteWord(w);
        } else {
            w.x = wd - 1 - w.x;
        }
    }
    retileWalls();
}

void rotateBoard() {
    // New cell (r, q) takes old row h - 1 - r, column q, so the new grid is h wide and wd high.
    // The arrays are cleared first because the turned shape leaves cells of the old one outside
    // it. A horizontal word keeps its order and becomes vertical at column h - 1 - y. A vertical
    // word's rows map to decreasing columns, so it turns horizontal, starts at h - y - length and
    // is rewritten.
    backupGrid();
    uint32_t h = Board.height, wd = Board.width;
    std::memset(Board.cells, 0, sizeof Board.cells);
    std::memset(Board.letters, 0, sizeof Board.letters);
    for (uint32_t r = 0; r < h; ++r)
        for (uint32_t q = 0; q < wd; ++q) setCell(r, q, BoardBackup.cells[h - 1 - r][q], BoardBackup.letters[h - 1 - r][q]);
    Board.width = h;
    Board.height = wd;
    for (uint32_t i = 0; i < Board.wordCount; ++i) {
        WordRecord& w = Board.words[i];
        uint32_t oldX = w.x, oldY = w.y;
        if (w.direction == 1) {
            w.direction = 0;
            w.x = h - 1 - oldY;
            w.y = oldX;
        } else {
            w.direction = 1;
            w.x = h - oldY - w.length;
            w.y = oldX;
            rewriteWord(w);
        }
    }
    retileWalls();
}

void computeWordLengths() {
    for (uint32_t i = 0; i < Board.wordCount; ++i) {
        uint32_t n = 0;
        while (n < static_cast<uint32_t>(MaxWordLength) && Board.words[i].text[n] != 0) ++n;
        Board.words[i].length = n;
    }
}

namespace {

// How many preparations the last prepareLevel took.
int PreparationAttempts = 0;

// Whether the start turns the level a quarter, given the draw's even odds. A level more than
// half as long again one way as the other always lies with its long side across the screen:
// turned the other way it would stand as a narrow column running away from the camera, its
// letters too small to read.
bool quarterTurnWanted(bool drawn) {
    // Example: a 9 by 5 board (18 > 15) never turns, 5 by 9 always turns, and 6 by 5 follows the
    // draw. The caller draws the number before this test, so the count of draws is the same for
    // every shape.
    if (2 * Board.width > 3 * Board.height) return false;
    if (2 * Board.height > 3 * Board.width) return true;
    return drawn;
}

// One preparation of level n (a level of the set): transforms, decoys, scramble rounds.
void prepareOnce(int n) {
    // The steps run in a fixed order, each taking its draws from rand(), so a given seed always
    // gives the same start.
    copyLevelToBoard(n);
    // The log is reset so that moves of a discarded preparation are not kept.
    ScrambleLog.moveCount = 0;
    ScrambleLog.ReplayIndex = 0;
    if (quarterTurnWanted(gameRand() >= 16384)) rotateBoard();
    if (gameRand() >= 16384) flipBoardVertical();
    if (gameRand() >= 16384) flipBoardHorizontal();
    computeWordLengths();
    // The snapshot is taken after the transforms and before decoys and scramble, so it holds the
    // solved letters in the layout the player sees; isolateFixedLetters reads it.
    std::memcpy(SolutionSnapshot, Board.letters, sizeof SolutionSnapshot);
    if (AppState.difficulty == 2) addDecoyLetters(n);
    // Later levels get more passes: level 0 gets one pass and level 5 gets eleven.
    int passes = 2 * n + 1;
    scrambleBoard(passes);
    // Extra rounds go on while a word stands. They stop when a round logs no move or after
    // MaxScrambleRounds.
    for (int round = 0; round < MaxScrambleRounds && anyWordStanding(); ++round) {
        int before = ScrambleLog.moveCount;
        scrambleBoard(passes);
        if (ScrambleLog.moveCount == before) break;  // nothing can move any more
    }
}

}  // namespace

bool prepareLevel(int n) {
    if (n < 0 || static_cast<uint32_t>(n) >= LevelSet.count) return false;
    // Now and then the blocks of a word are locked where they stand: no backward slide can
    // take any of them away (open floor on both sides of one, the others wedged, a decoy among
    // them), and the scramble leaves the word standing. Then the whole preparation is drawn
    // again from the next numbers, so the player never starts with a word already made.
    PreparationAttempts = 0;
    // After MaxPreparations tries, the last preparation is kept even if a word still stands.
    do {
        prepareOnce(n);
        PreparationAttempts += 1;
    } while (anyWordStanding() && PreparationAttempts < MaxPreparations);
    // Found flags are cleared because nothing is found on the new board yet. isolateFixedLetters
    // runs once, on the preparation that is kept.
    std::memset(Board.found, 0, sizeof Board.found);
    isolateFixedLetters();
    return true;
}

int preparationAttempts() { return PreparationAttempts; }

bool prepareLevelAsStored(int n) {
    // Leaves the same state as prepareLevel (empty log, lengths, snapshot, cleared found flags,
    // isolated fixed letters), with the stored layout unchanged.
    if (!copyLevelToBoard(n)) return false;
    ScrambleLog.moveCount = 0;
    ScrambleLog.ReplayIndex = 0;
    computeWordLengths();
    std::memcpy(SolutionSnapshot, Board.letters, sizeof SolutionSnapshot);
    std::memset(Board.found, 0, sizeof Board.found);
    isolateFixedLetters();
    return true;
}

void addDecoyLetters(int n) {
    if (n < 0 || static_cast<uint32_t>(n) >= LevelSet.count) return;
    const LevelRecord& level = LevelSet.levels[n];
    uint32_t total = 0;
    for (uint32_t i = 0; i < level.wordCount; ++i) total += level.words[i].length;
    // The count uses the lengths stored in the level record, not the board's recomputed ones.
    // Example: words of lengths 4, 3 and 3 give a total of 10 and (10 + 3) / 4 = 3 decoys.
    uint32_t count = (total + 3) / 4;
    for (uint32_t d = 0; d < count; ++d) {
        bool anyFloor = false;
        for (uint32_t y = 0; y < Board.height && !anyFloor; ++y)
            for (uint32_t x = 0; x < Board.width && !anyFloor; ++x) anyFloor = Board.cells[y][x] == CellFloor;
        // Without this test, the placement loop below would draw forever on a board with no floor.
        if (!anyFloor) return;  // a full board takes no more blocks
        // This draw's value is unused, but it advances the sequence, so removing it would change
        // every later placement for a given seed.
        gameRand();
        int x, y;
        do {
            x = gameRand() % static_cast<int>(Board.width);
            y = gameRand() % static_cast<int>(Board.height);
        } while (Board.cells[y][x] != CellFloor);
        // Decoys are blocks, so scrambleBoard collects and moves them along with the word blocks.
        setCell(x, y, CellBlock, static_cast<uint16_t>('A' + gameRand() % 26));
    }
}

int reverseSlideDirections(int x, int y, int out[4]) {
    int n = 0;
    int w = static_cast<int>(Board.width), h = static_cast<int>(Board.height);
    // DirUp is offered when the cell above is floor and the cell below is not floor or is past the
    // edge. A block sliding down from above would stop here, so the scramble may move it up and
    // the player can slide it back down. The other three tests mirror this.
    if (isFloor(x, y - 1) && (y == h - 1 || Board.cells[y + 1][x] != CellFloor)) out[n++] = DirUp;
    if (isFloor(x + 1, y) && (x == 0 || Board.cells[y][x - 1] != CellFloor)) out[n++] = DirRight;
    if (isFloor(x, y + 1) && (y == 0 || Board.cells[y - 1][x] != CellFloor)) out[n++] = DirDown;
    if (isFloor(x - 1, y) && (x == w - 1 || Board.cells[y][x + 1] != CellFloor)) out[n++] = DirLeft;
    return n;
}

void applyReverseSlide(ScrambleBlock& block, int direction) {
    // Entries are written at moveCount, which scrambleBoard raises before calling, so the log
    // fills from index 1 and index 0 stays unused. Only the letter's low byte is logged.
    int k = ScrambleLog.moveCount;
    ScrambleLog.fromX[k] = static_cast<uint8_t>(block.x);
    ScrambleLog.fromY[k] = static_cast<uint8_t>(block.y);
    ScrambleLog.letter[k] = static_cast<uint8_t>(block.letter & 0xFF);
    setCell(block.x, block.y, CellFloor, 0);
    int endX, endY;
    slideEnd(block.x, block.y, direction, endX, endY);
    ScrambleLog.toX[k] = static_cast<uint8_t>(endX);
    ScrambleLog.toY[k] = static_cast<uint8_t>(endY);
    setCell(endX, endY, CellBlock, block.letter);
    block.x = endX;
    block.y = endY;
}

void scrambleBoard(int passes) {
    // Blocks are collected column by column into a local list whose positions follow each move, so
    // a block can move several times in one pass.
    ScrambleBlock blocks[MaxGridSize * MaxGridSize];
    int count = 0;
    for (uint32_t x = 0; x < Board.width; ++x)
        for (uint32_t y = 0; y < Board.height; ++y)
            if (Board.cells[y][x] == CellBlock)
                blocks[count++] = ScrambleBlock{static_cast<int>(x), static_cast<int>(y), Board.letters[y][x]};
    for (int pass = 0; pass < passes; ++pass)
        for (int b = 0; b < count; ++b) {
            int dirs[4];
            int n = reverseSlideDirections(blocks[b].x, blocks[b].y, dirs);
            // No number is drawn for a block that cannot move, so the draw sequence depends on the
            // layout.
            if (n == 0) continue;
            // Stopping at capacity - 1 keeps the highest written index at ScrambleCapacity - 1.
            if (ScrambleLog.moveCount >= ScrambleCapacity - 1) return;  // the log is full
            ScrambleLog.moveCount += 1;
            // gameRand() * n / 32768 maps the 15-bit draw onto 0..n - 1. Example: n 3 and a draw
            // of 20000 give 60000 / 32768 = 1.
            applyReverseSlide(blocks[b], dirs[gameRand() * n / 32768]);
        }
}

void isolateFixedLetters() {
    for (int y = 0; y < static_cast<int>(Board.height); ++y)
        for (int x = 0; x < static_cast<int>(Board.width); ++x) {
            // Only wall cells that hold a letter of the solved layout are handled.
            if (!isWallCell(Board.cells[y][x]) || SolutionSnapshot[y][x] == 0) continue;
            // The cell is taken out of the wall while its eight neighbours are re-tiled, then
            // given code 0, which is in no open set, so no neighbour recomputed later joins it.
            Board.cells[y][x] = CellFloor;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    int nx = x + dx, ny = y + dy;
                    if ((dx || dy) && onBoard(nx, ny) && isWallCell(Board.cells[ny][nx])) {
                        Board.cells[ny][nx] = 0;
                        Board.cells[ny][nx] = computeWallPiece(nx, ny);
                    }
                }
            Board.cells[y][x] = 0;
        }
}

bool anyWordStanding() { return findWords(nullptr) > 0; }

void clearArrows() {
    for (uint32_t y = 0; y < Board.height; ++y)
        for (uint32_t x = 0; x < Board.width; ++x)
            if (Board.cells[y][x] >= CellArrow && Board.cells[y][x] < CellArrow + 4) Board.cells[y][x] = CellFloor;
    ArrowList.clear();
}

void showArrows(int x, int y) {
    clearArrows();
    for (int d = 0; d < 4; ++d) {
        int nx = x + DirX[d], ny = y + DirY[d];
        if (!isFloor(nx, ny)) continue;
        // The arrow code records its direction, which moveSelected accepts as the first step of a
        // move that way.
        Board.cells[ny][nx] = static_cast<uint8_t>(CellArrow + d);
        addArrow(nx, ny, d);
    }
}

bool selectBlock(int index) {
    if (index < 0 || index >= static_cast<int>(LetterList.size())) return false;
    AppState.selected = index;
    Trail.selectedLetter = index;
    // The selection comes from the block's column and row in LetterList, not from a search of the
    // grid.
    Board.selX = static_cast<uint8_t>(LetterList[index].column);
    Board.selY = static_cast<uint8_t>(LetterList[index].row);
    showArrows(Board.selX, Board.selY);
    return true;
}

bool moveSelected(int direction) {
    // A new slide is refused while one is animating. AnimState holds CellArrow + direction during
    // a slide and AnimIdle otherwise; advanceSlide works only while it is below AnimIdle.
    if (direction < 0 || direction > 3 || Board.AnimState != AnimIdle) return false;
    int x = Board.selX, y = Board.selY;
    if (!onBoard(x, y) || Board.cells[y][x] != CellBlock) return false;
    int nx = x + DirX[direction], ny = y + DirY[direction];
    if (!onBoard(nx, ny)) return false;
    uint8_t next = Board.cells[ny][nx];
    // The neighbour may be an arrow from showArrows, but only the arrow for this same direction.
    if (next != CellFloor && next != CellArrow + direction) return false;
    Board.AnimState = static_cast<uint16_t>(CellArrow + direction);
    Board.movingLetter = Board.letters[y][x];
    // The block leaves the grid for the whole slide. Its letter waits in movingLetter until
    // advanceSlide writes it at the destination.
    setCell(x, y, CellFloor, 0);
    int endX, endY;
    slideEnd(x, y, direction, endX, endY);
    Board.destX = static_cast<int8_t>(endX);
    Board.destY = static_cast<int8_t>(endY);
    // Only one coordinate changes, so the sum is the number of cells covered.
    startSlideMotion(direction, std::abs(endX - x) + std::abs(endY - y));
    // pushUndo records selX/selY as the start and destX/destY as the end. It must come after the
    // destination is set and before advanceSlide moves the selection.
    pushUndo(AppState.selected);
    AppState.moves += 1;
    Hooks.rebuildPlayTexts();
    clearArrows();
    return true;
}

void advanceSlide() {
    if (Board.AnimState >= AnimIdle) return;
    float step = AppState.FrameStep;
    Board.SlideTimer -= step;
    bool haveBlock = Board.slideBlock >= 0 && Board.slideBlock < static_cast<int>(LetterList.size());
    // While over 0.001, the item moves 1/slideSpeed cell per unit of step. Example: speed 4,
    // distance 3 and step 1 give a timer of 12; the item moves 0.25 a frame and on the twelfth
    // frame lands and snaps to the destination.
    if (Board.SlideTimer >= 0.001f) {
        if (haveBlock) {
            BoardItem& item = LetterList[Board.slideBlock];
            item.x += item.dx / Board.slideSpeed * step;
            item.z += item.dz / Board.slideSpeed * step;
        }
        return;
    }
    playSample(SampleBlockLands);
    startTrail(-1);
    Board.SlideTimer = 0;
    // The selection follows the block, so the next move and the arrows start from its landing
    // cell.
    Board.selX = static_cast<uint8_t>(Board.destX);
    Board.selY = static_cast<uint8_t>(Board.destY);
    setCell(Board.destX, Board.destY, CellBlock, Board.movingLetter);
    if (haveBlock) {
        BoardItem& item = LetterList[Board.slideBlock];
        item.column = Board.destX;
        item.row = Board.destY;
        item.x = static_cast<float>(Board.destX);
        item.z = static_cast<float>(Board.destY);
    }
    showArrows(Board.destX, Board.destY);
    Board.AnimState = AnimIdle;
}

void pushUndo(int blockIndex) {
    // On a full stack the entries shift down one place, dropping the oldest, before the new entry
    // goes on top.
    if (UndoStack.count == UndoDepth) {
        std::memmove(&UndoStack.entries[0], &UndoStack.entries[1], sizeof(UndoEntry) * (UndoDepth - 1));
        UndoStack.count -= 1;
    }
    UndoStack.entries[UndoStack.count++] =
        UndoEntry{blockIndex, Board.movingLetter, Board.selX, Board.selY, Board.destX, Board.destY};
}

int popUndo() {
    // Restores the grid at once, without animation, and sets destX/destY and movingLetter to the
    // restored cell and letter. LetterList and the move count are not touched here; the caller
    // gets the block index for that.
    if (UndoStack.count == 0) return -1;
    const UndoEntry& e = UndoStack.entries[--UndoStack.count];
    Board.destX = static_cast<int8_t>(e.fromX);
    Board.destY = static_cast<int8_t>(e.fromY);
    Board.movingLetter = e.letter;
    setCell(e.toX, e.toY, CellFloor, 0);
    setCell(e.fromX, e.fromY, CellBlock, e.letter);
    return e.blockIndex;
}

int countFoundWords() {
    // findWords fills Board.found with one flag per word slot.
    Board.foundCount = findWords(Board.found);
    return Board.foundCount;
}

bool matchWordVertical(int i, int x, int y) { return matchWord(i, x, y, false); }
bool matchWordHorizontal(int i, int x, int y) { return matchWord(i, x, y, true); }

bool replayScrambleStep() {
    int k = ScrambleLog.ReplayIndex;
    // Entries are replayed from ReplayIndex downward. Entry 0 is never written, so the replay
    // stops there.
    if (Board.AnimState != AnimIdle || k <= 0 || k >= ScrambleCapacity) return false;
    int fromX = ScrambleLog.fromX[k], fromY = ScrambleLog.fromY[k];
    int toX = ScrambleLog.toX[k], toY = ScrambleLog.toY[k];
    // The selected block must stand at the entry's end cell; it is slid back to the cell the
    // scramble took it from.
    if (Board.selX != toX || Board.selY != toY || Board.cells[toY][toX] != CellBlock) return false;
    // The direction points from the entry's end back to its start. Example: from (5, 2) to (2, 2)
    // gives DirRight and a distance of 3.
    int direction = fromX > toX ? DirRight : fromX < toX ? DirLeft : fromY > toY ? DirDown : DirUp;
    Board.AnimState = static_cast<uint16_t>(CellArrow + direction);
    Board.movingLetter = Board.letters[toY][toX];
    // The destination is the logged start cell, not recomputed with slideEnd.
    Board.destX = static_cast<int8_t>(fromX);
    Board.destY = static_cast<int8_t>(fromY);
    setCell(toX, toY, CellFloor, 0);
    startSlideMotion(direction, std::abs(fromX - toX) + std::abs(fromY - toY));
    pushUndo(AppState.selected);
    AppState.moves += 1;
    Hooks.rebuildPlayTexts();
    clearArrows();
    // Each step uses one entry, newest first, so the scramble is undone in reverse order.
    ScrambleLog.ReplayIndex -= 1;
    return true;
}

void copyWordPositionsToLevel(LevelRecord& level) {
    // Only slots present in both records are copied; word texts and lengths stay as they are.
    for (uint32_t i = 0; i < Board.wordCount && i < level.wordCount; ++i) {
        level.words[i].x = Board.words[i].x;
        level.words[i].y = Board.words[i].y;
        level.words[i].direction = Board.words[i].direction;
    }
}

void copyWordPositionsFromLevel(const LevelRecord& level) {
    for (uint32_t i = 0; i < Board.wordCount && i < level.wordCount; ++i) {
        Board.words[i].x = level.words[i].x;
        Board.words[i].y = level.words[i].y;
        Board.words[i].direction = level.words[i].direction;
    }
}

void copyBoardGridToLevel(LevelRecord& level) {
    // Sizes above MaxGridSize are cut to MaxGridSize.
    level.width = Board.width < static_cast<uint32_t>(MaxGridSize) ? Board.width : MaxGridSize;
    level.height = Board.height < static_cast<uint32_t>(MaxGridSize) ? Board.height : MaxGridSize;
    for (uint32_t y = 0; y < level.height; ++y)
        for (uint32_t x = 0; x < level.width; ++x) {
            uint8_t code = Board.cells[y][x];
            // Arrow cells are stored as floor, so arrows on the board never enter a level.
            level.cells[y][x] = (code >= CellArrow && code < CellArrow + 4) ? CellFloor : code;
            level.letters[y][x] = Board.letters[y][x];
        }
}
