// The load and save screens: ten saved-game slots and Back.
#pragma once
#include <SDL/SDL.h>

#include <vector>

#include "app/base/wide_string.h"
#include "game/saved_game.h"

// The load screen, over the board when a game runs and over the menu scene otherwise. Choosing
// a used slot loads it and play resumes with it (gameRunning 1, menuVisible 0; from the menus
// the theme is loaded and the play music starts). Back or Escape leaves with nothing changed;
// so does a quit request.
void runLoadScreen();
// The save screen: choosing a slot writes the running game into it (save/saveNN.zev) and
// closes the screen; Back or Escape leaves without writing. The running game never changes.
void runSaveScreen();
// The slot screen the menus and the play keys open: `save` 1 the save screen, 0 the load screen.
void runSlotScreen(int save);
// "Continue": the game kept in the automatic slot goes on where it was left (the theme and the
// play music as for a load). false (nothing changed, the failing step has printed why) when
// the slot cannot be loaded.
bool continueGame();
// One frame of the slot screen as its loop draws it (texts built and freed around it, no
// buffer swap): pictures and rendering tests.
void drawSlotScreenOnce(int save, int highlighted);

// The rules behind the screens, free of the window.

// Rows 0..9 are the slots, row 10 is Back; rows are 32 pixels apart from 0.2 x the height.
const int SlotBackRow = 10;
const int SlotRowPitch = 32;
// The row under the pointer's y on a screen `height` pixels high, or -1 above or below the rows.
int slotRowAt(int y, int height);
// The texts of the eleven rows: each slot's label (slotLabelText: the level, the level set and
// the difficulty, or "Empty"), then "Back".
std::vector<WideString> slotLabels(const SlotInfo slots[SaveSlots]);
// Whether choosing `row` does something: Back and every save slot always; on the load screen
// only a used slot.
bool slotRowChoosable(const SlotInfo slots[SaveSlots], int row, bool save);

enum SlotAction { SlotKeep, SlotChoose, SlotLeave };
// The highlighted row (row 0 at first) and the row a left press went down on (-1 none).
struct SlotInput {
    int highlighted = 0;
    int pressed = -1;
};
// What one event does; `rowAt` is the row under the pointer when it happened (slotRowAt).
// A left press and release on the same row, Return and keypad Enter choose the highlighted row
// (SlotChoose; the caller tells a slot from Back); Escape leaves. Up and Down (also keypad 8
// and 2) move the highlight round the rows, but only while the pointer rests on none, as on
// the menu pages.
SlotAction slotEvent(SlotInput& input, const SDL_Event& event, int rowAt);
