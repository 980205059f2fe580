// The level editor's state and what its keys and mouse do to the Board and to the LevelRecord
// of the level under edit. The screen that shows it (scene, texts, camera) lives above; every
// operation here tells that screen what it has to rebuild.
#pragma once

// The selected word's rectangle in cells: an across word is length x 1, a down word 1 x length.
struct WordCursor {
    int x = 0, y = 0, width = 0, height = 0;
};

struct EditorState {
    int editLevel = 0;            // 0..5
    int editWord = -1;            // selected word of that level, -1 for none
    int editMode = 0;             // 0 walls, 1 words
    WordCursor wordCursor;
    int screenShotCounter = 0;    // number of the next editor screenshot
    bool unsaved = false;         // the level set differs from its file
    int revision = 0;             // rises with every change of a level, so checks start afresh
};
extern EditorState Editor;

// What the editor's frame loop does after an input.
enum EditorCode { EditorGoOn = 1, EditorSave = 2, EditorTry = 3, EditorLeave = 4 };

// What an operation changed, so the screen rebuilds no more than it must.
enum EditorChange {
    EditorUnchanged,  // nothing, or only the mode or the selection
    EditorRebuilt,    // the grid or the words: the scene lists are built again
    EditorNewLevel    // another level: scene, camera and the editor texts
};

// Starts editing `level` as stored (no transform, no scramble), word 0 selected; false when
// the level set has no such level.
bool beginEditing(int level);

// The word of the edited level that covers cell (x, y), the first in order; -1 for none.
int wordAtCell(int x, int y);
// Takes the selected word's letters off the Board (its blocks become floor, both letter grids
// are cleared there) / writes them back (floor becomes blocks). No-ops without a selection.
void liftWord();
void placeWord();
void placeAllWords();
// The word cursor put on the selected word (empty without one).
void followSelectedWord();

// Word mode: the selected word one cell in (dx, dy), or turned between across and down.
// Moves off the grid and turns that do not fit are ignored.
EditorChange moveSelectedWord(int dx, int dy);
EditorChange turnSelectedWord();
// Tab: the next word (wrapping round).
EditorChange selectNextWord();
// 'y', 'x' or 'r': the whole level flipped upside down, mirrored or rotated, then stored.
EditorChange transformEditedLevel(int key);
// '+' / '-': the Board stored into the level, then the next or previous level (0..5).
EditorChange stepEditedLevel(int delta);
// The mouse on cell (x, y) with `buttons` held (bit 0 left, bit 2 right): in wall mode left
// builds a wall and right clears it (to a block when a letter lies there, else to floor); in
// word mode left selects the word under a lettered cell.
EditorChange mouseOnCell(int x, int y, int buttons);

// The Board's grid and word positions into the edited LevelRecord (lengths recomputed).
void storeBoardInLevel();

// A key released in the editor (SDL key number): its effect on the level, and the frame
// loop's code (F3 save, F4 try, Escape leave; F9 writes the dump). Camera keys, the wheel and
// screenshots belong to the screen.
EditorCode editorKeyReleased(int sym, EditorChange& change);

// Writes the edited level as text (words, cell codes, letters, solution letters) to `path`;
// false (nothing written) when the file cannot be created.
bool writeEditorDump(const char* path);
