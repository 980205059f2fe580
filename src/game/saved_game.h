// Saved games: ten numbered slot files holding the level being played and the live board.
#pragma once
#include <string>

#include "app/base/wide_string.h"

const int SaveSlots = 10;

enum SlotProblem { SlotFine, SlotDamagedFile, SlotOfUnknownSet };

struct SlotInfo {
    int slot = -1;  // the slot number, or -1 when the slot cannot be loaded
    int problem = SlotFine;  // why a slot file that exists cannot be loaded
    int level = 0;
    int difficulty = 0;
    int langLevel = 0;
};

// GamePath + "save/saveNN.zev".
std::string slotFilePath(int slot);
// Writes the running game into `slot` (28 + 80n + 5hw bytes); false when the file cannot be
// written (an existing slot file is then left as it was), with the reason in `reason` if given.
bool saveGame(int slot, std::string* reason = nullptr);
// Replaces the running game by the one in `slot`: level set, difficulty, level, moves and the
// board, then rebuilds what derives from the board (found words, undo stack, scramble log,
// theme, block list, selection); a game whose words all stand is won on the first frame of
// play. A missing or malformed file is refused with one line on
// standard error and leaves the running game untouched.
bool loadGame(int slot);
// The automatic slot: the game in progress kept when play is left unfinished, resumed by
// "Continue". It is none of the ten slots the player manages: "save/continue.zev" in the game
// directory (gameFilePath), in the same format, written the same way.
std::string autoSlotPath();
bool saveAutoSlot();
// As loadGame; false (the running game untouched) when the slot is missing or malformed.
bool loadAutoSlot();
// True when the automatic slot exists and reads as a saved game.
bool autoSlotReady();
void removeAutoSlot();
// Fills `slots` for slots 0..9: a missing file is empty, a malformed one damaged, one of a level
// set the language file does not name of an unknown set (none of these can be loaded).
void readSlotHeaders(SlotInfo slots[SaveSlots]);
// The label of a slot on the slot screens: "Level NN - <level set> : <difficulty>", the "Empty"
// text, or the damaged / unknown-set text.
WideString slotLabelText(const SlotInfo& info);
