// The level editor's operations on the Board and on the LevelRecord under edit.
#include "game/level_editor.h"

#include <cstdio>
#include <cstring>

#include "app/base/game_paths.h"
#include "game/board.h"
#include "game/board_rules.h"
#include "game/level_file.h"

// The one editor state every operation here reads: editLevel indexes LevelSet.levels and editWord
// indexes that level's words, so both must be checked (levelLoaded, wordSelected) before indexing.
EditorState Editor;

namespace {

// SDL 1.2 key numbers the editor reacts to.
enum Key {
    KeyTab = 9, KeyReturn = 13, KeyEscape = 27, KeyPlus = 43, KeyMinus = 45, KeySemicolon = 59,
    KeyP = 112, KeyR = 114, KeyX = 120, KeyY = 121, KeyPadMinus = 269, KeyPadPlus = 270,
    KeyPadEnter = 271, KeyUp = 273, KeyDown = 274, KeyRight = 275, KeyLeft = 276, KeyF1 = 282,
    KeyF2 = 283, KeyF3 = 284, KeyF4 = 285, KeyF9 = 290
};

// stepEditedLevel stops at this index even when the set holds more levels, so only the first
// GameLevels levels can be reached by stepping.
const int LastEditorLevel = GameLevels - 1;

// No bounds check of its own: every caller here tests levelLoaded or wordSelected first.
LevelRecord& editedLevel() { return LevelSet.levels[Editor.editLevel]; }

// The sign test comes first so the cast to unsigned cannot turn -1 into a huge index that passes.
bool levelLoaded() { return Editor.editLevel >= 0 && static_cast<uint32_t>(Editor.editLevel) < LevelSet.count; }

bool wordSelected() {
    // The order matters: editedLevel() is only reached once levelLoaded() has held.
    return levelLoaded() && Editor.editWord >= 0 && static_cast<uint32_t>(Editor.editWord) < editedLevel().wordCount;
}

bool onGrid(int x, int y) {
    return x >= 0 && y >= 0 && x < static_cast<int>(Board.width) && y < static_cast<int>(Board.height);
}

// Calls f(x, y, j) for each cell of word w that lies on the grid, j being the letter's index.
template <typename F>
void forEachWordCell(const WordRecord& w, F f) {
    // The second bound keeps a stored length above the text array's size from reading past it.
    for (uint32_t j = 0; j < w.length && j < static_cast<uint32_t>(MaxWordLength); ++j) {
        // Direction 1 runs across, anything else down: an across word at (2, 3) of length 3 visits
        // (2, 3), (3, 3) and (4, 3); cells off the grid are skipped, not ended on.
        int x = static_cast<int>(w.direction == 1 ? w.x + j : w.x);
        int y = static_cast<int>(w.direction == 1 ? w.y : w.y + j);
        if (onGrid(x, y)) f(x, y, j);
    }
}

// Only floor turns into a block; a wall keeps its code but still takes the letter, and
// SolutionSnapshot is written too so the solved layout follows the edit.
void placeWordAt(const WordRecord& w) {
    forEachWordCell(w, [&](int x, int y, uint32_t j) {
        if (Board.cells[y][x] == CellFloor) Board.cells[y][x] = CellBlock;
        Board.letters[y][x] = w.text[j];
        SolutionSnapshot[y][x] = w.text[j];
    });
}

// The rising revision is what the running level check compares to know it must start again.
void markChanged() {
    Editor.unsaved = true;
    Editor.revision += 1;
}

// After a word of the LevelRecord moved or turned: the Board's words follow the level, the
// walls are tiled again and the grid goes back into the level.
EditorChange rebuildAfterWordChange() {
    // storeBoardInLevel copies the Board's word positions back into the level, so the Board first
    // takes the level's moved positions; in the other order the old positions would be written
    // over the move.
    copyWordPositionsFromLevel(editedLevel());
    storeBoardInLevel();
    followSelectedWord();
    markChanged();
    return EditorRebuilt;
}

}  // namespace

bool beginEditing(int level) {
    if (level < 0 || static_cast<uint32_t>(level) >= LevelSet.count) return false;
    prepareLevelAsStored(level);
    // Shown with the walls joined as stored, letters on walls included, so storing an
    // untouched level gives back the same grid.
    retileWalls();
    Editor.editLevel = level;
    // Counted on the Board that prepareLevelAsStored just built, not on the LevelRecord.
    Editor.editWord = Board.wordCount > 0 ? 0 : -1;
    followSelectedWord();
    return true;
}

// Works on the LevelRecord's words and tests ranges directly: an across word at (4, 2) of length 3
// covers x 4..6 on row 2, so (6, 2) finds it and (7, 2) does not; where words cross, the lower
// index wins.
int wordAtCell(int x, int y) {
    if (!levelLoaded()) return -1;
    const LevelRecord& level = editedLevel();
    for (uint32_t i = 0; i < level.wordCount && i < static_cast<uint32_t>(MaxWords); ++i) {
        const WordRecord& w = level.words[i];
        int wx = static_cast<int>(w.x), wy = static_cast<int>(w.y), n = static_cast<int>(w.length);
        bool covers = w.direction == 1 ? (y == wy && x >= wx && x < wx + n) : (x == wx && y >= wy && y < wy + n);
        if (covers) return static_cast<int>(i);
    }
    return -1;
}

// Crossing words share cells, so lifting one also clears the other's letter there;
// moveSelectedWord and turnSelectedWord therefore call placeAllWords afterwards, not placeWord.
void liftWord() {
    if (!wordSelected()) return;
    // Every letter of the word goes with it (one standing on a wall too), so a moved word
    // leaves no stray letter behind.
    forEachWordCell(editedLevel().words[Editor.editWord], [](int x, int y, uint32_t) {
        if (Board.cells[y][x] == CellBlock) Board.cells[y][x] = CellFloor;
        Board.letters[y][x] = 0;
        SolutionSnapshot[y][x] = 0;
    });
}

void placeWord() {
    if (wordSelected()) placeWordAt(editedLevel().words[Editor.editWord]);
}

void placeAllWords() {
    if (!levelLoaded()) return;
    const LevelRecord& level = editedLevel();
    for (uint32_t i = 0; i < level.wordCount && i < static_cast<uint32_t>(MaxWords); ++i) placeWordAt(level.words[i]);
}

// Reset first so a missing selection leaves a zero-sized cursor; a down word of length 4 at (1, 0)
// gives {1, 0, 1, 4}.
void followSelectedWord() {
    Editor.wordCursor = WordCursor();
    if (!wordSelected()) return;
    const WordRecord& w = editedLevel().words[Editor.editWord];
    int n = static_cast<int>(w.length);
    Editor.wordCursor = {static_cast<int>(w.x), static_cast<int>(w.y), w.direction == 1 ? n : 1, w.direction == 1 ? 1 : n};
}

// The bounds test uses the cursor rectangle, so the cursor must match the selected word; with
// width 10, an across word of length 4 at x 6 moved right gives 7 + 4 = 11 > 10 and stays.
EditorChange moveSelectedWord(int dx, int dy) {
    if (Editor.editMode != 1 || !wordSelected()) return EditorUnchanged;
    const WordCursor& c = Editor.wordCursor;
    int x = c.x + dx, y = c.y + dy;
    if (x < 0 || y < 0 || x + c.width > static_cast<int>(Board.width) || y + c.height > static_cast<int>(Board.height))
        return EditorUnchanged;
    // Lifted before x and y change, so the old cells are cleared; placeAllWords then restores
    // letters of words that shared them.
    liftWord();
    WordRecord& w = editedLevel().words[Editor.editWord];
    w.x = static_cast<uint32_t>(x);
    w.y = static_cast<uint32_t>(y);
    placeAllWords();
    return rebuildAfterWordChange();
}

EditorChange turnSelectedWord() {
    if (Editor.editMode != 1 || !wordSelected()) return EditorUnchanged;
    WordRecord& w = editedLevel().words[Editor.editWord];
    // Tests the turned orientation from the same origin: with height 8, an across word at y 5 of
    // length 4 needs 5 + 4 = 9 <= 8 and is not turned.
    bool fits = w.direction == 1 ? w.y + w.length <= Board.height : w.x + w.length <= Board.width;
    if (!fits) return EditorUnchanged;
    liftWord();
    w.direction = 1 - w.direction;
    placeAllWords();
    return rebuildAfterWordChange();
}

EditorChange selectNextWord() {
    if (!levelLoaded() || editedLevel().wordCount == 0) {
        Editor.editWord = -1;
    } else {
        // From -1 this gives 0, and the last word wraps: with 3 words, index 2 goes to 0.
        Editor.editWord = (Editor.editWord + 1) % static_cast<int>(editedLevel().wordCount);
    }
    followSelectedWord();
    return EditorUnchanged;
}

EditorChange transformEditedLevel(int key) {
    if (!levelLoaded()) return EditorUnchanged;
    if (key == KeyY) flipBoardVertical();
    else if (key == KeyX) flipBoardHorizontal();
    else if (key == KeyR) rotateBoard();
    else return EditorUnchanged;
    copyWordPositionsToLevel(editedLevel());
    storeBoardInLevel();
    // The snapshot is taken again from the transformed letters so both letter grids agree with the
    // new layout.
    std::memcpy(SolutionSnapshot, Board.letters, sizeof SolutionSnapshot);
    followSelectedWord();
    markChanged();
    return EditorRebuilt;
}

EditorChange stepEditedLevel(int delta) {
    int next = Editor.editLevel + delta;
    if (!levelLoaded() || next < 0 || next > LastEditorLevel || static_cast<uint32_t>(next) >= LevelSet.count)
        return EditorUnchanged;
    // Stored before beginEditing replaces the Board with the next level's grid.
    storeBoardInLevel();
    beginEditing(next);
    return EditorNewLevel;
}

EditorChange mouseOnCell(int x, int y, int buttons) {
    if (!levelLoaded() || !onGrid(x, y)) return EditorUnchanged;
    if (Editor.editMode == 1) {
        // Only a lettered cell selects; wordAtCell can still give -1 when no word range covers it,
        // which clears the selection.
        if ((buttons & 1) && Board.letters[y][x]) {
            Editor.editWord = wordAtCell(x, y);
            followSelectedWord();
        }
        return EditorUnchanged;
    }
    uint8_t code;
    // Code 0 stands for a wall here; comparing with isWallCell treats any wall code as already
    // built, since retileWalls picks the joined code afterwards.
    if (buttons & 1) code = 0;
    else if (buttons & 4) code = Board.letters[y][x] ? CellBlock : CellFloor;
    else return EditorUnchanged;
    // Holding a button over a cell repeats every frame: only a real change counts.
    bool same = code == 0 ? isWallCell(Board.cells[y][x]) : Board.cells[y][x] == code;
    if (same) return EditorUnchanged;
    Board.cells[y][x] = code;
    storeBoardInLevel();
    markChanged();
    return EditorRebuilt;
}

void storeBoardInLevel() {
    if (!levelLoaded()) return;
    // Lengths and wall tiles are settled before the copies, so the level receives the retiled
    // codes and current lengths.
    computeWordLengths();
    retileWalls();
    copyWordPositionsToLevel(editedLevel());
    copyBoardGridToLevel(editedLevel());
}

EditorCode editorKeyReleased(int sym, EditorChange& change) {
    change = EditorUnchanged;
    switch (sym) {
    // Mode keys change no grid, so `change` stays EditorUnchanged.
    case KeyF1: Editor.editMode = 0; break;
    case KeyF2: Editor.editMode = 1; break;
    case KeyTab: change = selectNextWord(); break;
    case KeyUp: change = moveSelectedWord(0, -1); break;
    case KeyDown: change = moveSelectedWord(0, 1); break;
    case KeyLeft: change = moveSelectedWord(-1, 0); break;
    case KeyRight: change = moveSelectedWord(1, 0); break;
    case KeyReturn: case KeyPadEnter: change = turnSelectedWord(); break;
    case KeyY: case KeyX: case KeyR: change = transformEditedLevel(sym); break;
    case KeyPlus: case KeyP: case KeyPadPlus: change = stepEditedLevel(1); break;
    case KeyMinus: case KeySemicolon: case KeyPadMinus: change = stepEditedLevel(-1); break;
    // The dump's result is not checked and `change` stays EditorUnchanged.
    case KeyF9: writeEditorDump(userFilePath("testlevel.txt").c_str()); break;
    case KeyF3: return EditorSave;
    case KeyF4: return EditorTry;
    case KeyEscape: return EditorLeave;
    default: break;
    }
    return EditorGoOn;
}

bool writeEditorDump(const char* path) {
    if (!levelLoaded()) return false;
    std::FILE* f = std::fopen(path, "w");
    if (!f) return false;
    const LevelRecord& level = editedLevel();
    std::fprintf(f, "Level %d : nb mots = %d\n", Editor.editLevel, static_cast<int>(level.wordCount));
    for (uint32_t i = 0; i < level.wordCount && i < static_cast<uint32_t>(MaxWords); ++i) {
        const WordRecord& w = level.words[i];
        char text[MaxWordLength + 1] = {};
        // Stops at the first zero letter; the zeroed buffer supplies the terminator, and each
        // letter keeps only its low byte.
        for (int j = 0; j < MaxWordLength && w.text[j]; ++j) text[j] = static_cast<char>(w.text[j] & 0xFF);
        std::fprintf(f, "mot '%s' position (%d,%d) direction %d longueur %d\n", text, static_cast<int>(w.x),
                     static_cast<int>(w.y), static_cast<int>(w.direction), static_cast<int>(w.length));
    }
    // Prints one grid as two-digit numbers, a row per line; called for the cells, the letters and
    // the solution letters in that order.
    auto grid = [&](auto cell) {
        for (uint32_t y = 0; y < Board.height; ++y) {
            for (uint32_t x = 0; x < Board.width; ++x) std::fprintf(f, "%02d ", static_cast<int>(cell(x, y)));
            std::fprintf(f, "\n");
        }
    };
    grid([](uint32_t x, uint32_t y) { return Board.cells[y][x]; });
    grid([](uint32_t x, uint32_t y) { return Board.letters[y][x]; });
    grid([](uint32_t x, uint32_t y) { return SolutionSnapshot[y][x]; });
    // fclose's result is returned so a write that fails on flushing counts as a failure.
    return std::fclose(f) == 0;
}
