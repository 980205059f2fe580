// Saved games: ten numbered slot files holding the level being played and the live board.
#pragma once
#include <string>

#include "app/base/wide_string.h"

const int SaveSlots = 10;

struct SlotInfo {
    int slot = -1;  // the slot number, or -1 when the slot is empty or unreadable
    int level = 0;
    int difficulty = 0;
    int langLevel = 0;
};

// GamePath + "save/saveNN.zev".
std::string slotFilePath(int slot);
// Writes the running game into `slot` (28 + 80n + 5hw bytes); false when the file cannot be
// written (an existing slot file is then left as it was).
bool saveGame(int slot);
// Replaces the running game by the one in `slot`: level set, difficulty, level, moves and the
// board, then rebuilds what derives from the board (found words, undo stack, scramble log,
// theme, block list, selection). A missing or malformed file is refused with one line on
// standard error and leaves the running game untouched.
bool loadGame(int slot);
// Fills `slots` for slots 0..9; a slot whose file is missing or malformed shows as empty.
void readSlotHeaders(SlotInfo slots[SaveSlots]);
// The label of a slot on the slot screens: "Level NN - <level set> : <difficulty>", or the
// "Empty" text.
WideString slotLabelText(const SlotInfo& info);
