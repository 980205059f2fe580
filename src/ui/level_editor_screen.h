// The level editor screen (supervisor mode): the board with the editor's cursor and word boxes,
// the editor texts, a line of keys and the running verdict on the level; F3 writes the level
// set back to its file, F4 tries the level in play, Escape leaves.
#pragma once

// Opens the editor font ("data/gfx/2d/vagron.ttf" at 16) and builds the editor texts; false
// when the font cannot be opened.
bool initEditor();
// Frees the editor texts and builds them again for the edited level.
void buildEditorTexts();
// Frees the texts and closes the fonts.
void closeEditor();
// Reads every pending event, then applies the held mouse buttons (`mouseButtons`, SDL's mask)
// to the cell under the pointer: 1 go on, 2 F3, 3 F4, 4 Escape.
int editorEvents(int mouseButtons);
// The editor as a modal screen over the loaded level set, from its first level; returns when
// the designer leaves (asked once when there are unsaved changes) or the program quits.
void runLevelEditor();
