// The rules of the load and save screens, without a window: the rows under the pointer, the
// labels made from the slot headers, which rows can be chosen, and what each event does.
#include <gtest/gtest.h>

#include "app/base/game_texts.h"
#include "ui/slot_screens.h"

namespace {

// A key release with only its type and key set; the union's other fields, unicode and modifiers
// included, stay zero from the value-initialisation.
SDL_Event keyUp(SDLKey key) {
    SDL_Event e{};
    e.type = SDL_KEYUP;
    e.key.type = SDL_KEYUP;
    e.key.keysym.sym = key;
    return e;
}

// A button event with no position: slotEvent is told the row under the pointer as its own
// argument, so the coordinates are left at zero.
SDL_Event button(Uint8 type, Uint8 which = SDL_BUTTON_LEFT) {
    SDL_Event e{};
    e.type = type;
    e.button.type = type;
    e.button.button = which;
    return e;
}

// A used slot header. The level is stored from zero, so level 5 is labelled Level 6, and
// difficulty 0, 1 and 2 read Easy, Normal and Hard.
SlotInfo used(int slot, int level, int difficulty, int langLevel) {
    SlotInfo info;
    info.slot = slot;
    info.level = level;
    info.difficulty = difficulty;
    info.langLevel = langLevel;
    return info;
}

// Fills the game texts the labels are built from and a list of three level sets. TearDown empties
// the global LevelSets again so that later tests see no sets.
class SlotLabels : public ::testing::Test {
protected:
    void SetUp() override {
        gameTextSlot(TextLevel).assign(u"Level");
        gameTextSlot(TextEmpty).assign(u"Empty");
        gameTextSlot(TextBack).assign(u"Back");
        gameTextSlot(TextFrancais).assign(u"Francais");
        gameTextSlot(TextAnglais).assign(u"Anglais");
        gameTextSlot(TextEasy).assign(u"Easy");
        gameTextSlot(TextNormal).assign(u"Normal");
        gameTextSlot(TextHard).assign(u"Hard");
        LevelSets = LevelSetSlots();
        LevelSets.count = 3;
        LevelSets.names[0].assign(u"French words");
        LevelSets.names[1].assign(u"English words");
        LevelSets.names[2].assign(u"Palabras");
    }
    void TearDown() override { LevelSets = LevelSetSlots(); }
};

TEST_F(SlotLabels, UsedEmptyAndOtherLevelSets) {
    // Value-initialised SlotInfo entries count as empty slots, as AllEmpty shows.
    SlotInfo slots[SaveSlots];
    slots[0] = used(0, 0, 0, 0);
    slots[3] = used(3, 5, 2, 2);
    slots[7] = used(7, 3, 1, 1);
    slots[9] = used(9, 2, 1, 0);
    std::vector<WideString> labels = slotLabels(slots);
    // Ten slot rows followed by the Back row.
    ASSERT_EQ(11u, labels.size());
    // Language 0 and 1 take the Francais and Anglais texts rather than the set names, while
    // language 2 takes LevelSets.names[2]. Slot 3 (level 5, difficulty 2, language 2) therefore
    // reads Level 6 - Palabras : Hard.
    const char16_t* expected[11] = {
        u"Level  1 - Francais : Easy", u"Empty", u"Empty", u"Level  6 - Palabras : Hard", u"Empty", u"Empty",
        u"Empty", u"Level  4 - Anglais : Normal", u"Empty", u"Level  3 - Francais : Normal", u"Back",
    };
    for (int row = 0; row < 11; ++row) EXPECT_EQ(std::u16string(expected[row]), labels[row].str()) << "row " << row;
}

TEST_F(SlotLabels, AllEmpty) {
    SlotInfo slots[SaveSlots];
    std::vector<WideString> labels = slotLabels(slots);
    for (int row = 0; row < SaveSlots; ++row) EXPECT_EQ(u"Empty", labels[row].str());
    EXPECT_EQ(u"Back", labels[SlotBackRow].str());
}

TEST(SlotScreen, RowUnderThePointer) {
    // 480 high: rows from y = 96, 32 pixels each; row 10 (Back) ends at 448.
    struct Case {
        // Worked from the cases: the first row starts at a fifth of the height (96 for 480, 120
        // for 600, and 204.8 taken as 205 for 1024). Rows stay 32 pixels high at every height, so
        // at 1024 row 10 covers 525 to 556.
        int y, height, row;
    } cases[] = {
        {0, 480, -1},    {70, 480, -1},   {95, 480, -1},   {96, 480, 0},     {127, 480, 0},
        {128, 480, 1},   {415, 480, 9},   {416, 480, 10},  {447, 480, 10},   {448, 480, -1},
        {479, 480, -1},  {204, 1024, -1}, {205, 1024, 0},  {524, 1024, 9},   {525, 1024, 10},
        {556, 1024, 10}, {557, 1024, -1}, {120, 600, 0},   {119, 600, -1},
    };
    // -1 means no row, either above the first row or below Back.
    for (const Case& c : cases) EXPECT_EQ(c.row, slotRowAt(c.y, c.height)) << "y " << c.y << " of " << c.height;
}

TEST(SlotScreen, WhichRowsCanBeChosen) {
    SlotInfo slots[SaveSlots];
    slots[4] = used(4, 1, 0, 0);
    for (int row = 0; row < SaveSlots; ++row) {
        // On the save screen every slot row can be chosen, empty or not. On the load screen only
        // the used slot 4 can.
        EXPECT_TRUE(slotRowChoosable(slots, row, true)) << "save row " << row;
        EXPECT_EQ(row == 4, slotRowChoosable(slots, row, false)) << "load row " << row;
    }
    EXPECT_TRUE(slotRowChoosable(slots, SlotBackRow, false));
    EXPECT_TRUE(slotRowChoosable(slots, SlotBackRow, true));
    // -1 and any row past Back are never choosable.
    EXPECT_FALSE(slotRowChoosable(slots, -1, true));
    EXPECT_FALSE(slotRowChoosable(slots, 11, true));
}

TEST(SlotScreen, KeysOnRelease) {
    struct Case {
        int highlighted;
        SDLKey key;
        // The row under the pointer, or -1 for none.
        int rowAt;
        SlotAction action;
        int highlightedAfter;
    } cases[] = {
        {3, SDLK_RETURN, -1, SlotChoose, 3},
        {10, SDLK_KP_ENTER, -1, SlotChoose, 10},
        {3, SDLK_ESCAPE, -1, SlotLeave, 3},
        {3, SDLK_DOWN, -1, SlotKeep, 4},
        {3, SDLK_KP2, -1, SlotKeep, 4},
        {10, SDLK_DOWN, -1, SlotKeep, 0},
        {3, SDLK_UP, -1, SlotKeep, 2},
        {3, SDLK_KP8, -1, SlotKeep, 2},
        {0, SDLK_UP, -1, SlotKeep, 10},
        // The pointer resting on a row keeps the highlight there.
        {3, SDLK_DOWN, 3, SlotKeep, 3},
        {3, SDLK_UP, 3, SlotKeep, 3},
        {3, SDLK_SPACE, -1, SlotKeep, 3},
        {3, SDLK_F2, -1, SlotKeep, 3},
    };
    for (const Case& c : cases) {
        // A new SlotInput for each case keeps one case's highlight from carrying into the next.
        SlotInput input;
        input.highlighted = c.highlighted;
        EXPECT_EQ(c.action, slotEvent(input, keyUp(c.key), c.rowAt)) << "key " << c.key << " on " << c.highlighted;
        EXPECT_EQ(c.highlightedAfter, input.highlighted) << "key " << c.key << " on " << c.highlighted;
    }
    // Presses do nothing: keys act on release.
    SlotInput input;
    SDL_Event press = keyUp(SDLK_RETURN);
    // The same event turned into a press, which must leave the screen as it was.
    press.type = press.key.type = SDL_KEYDOWN;
    EXPECT_EQ(SlotKeep, slotEvent(input, press, -1));
}

TEST(SlotScreen, AClickChoosesTheRowPressedAndReleasedOn) {
    // A fresh input has seen no press yet.
    SlotInput input;
    EXPECT_EQ(SlotKeep, slotEvent(input, button(SDL_MOUSEBUTTONDOWN), 6));
    EXPECT_EQ(SlotChoose, slotEvent(input, button(SDL_MOUSEBUTTONUP), 6));
    // A choice by click also moves the highlight to the row clicked.
    EXPECT_EQ(6, input.highlighted);
    // Pressed on one row, released on another or off the rows: nothing.
    slotEvent(input, button(SDL_MOUSEBUTTONDOWN), 2);
    EXPECT_EQ(SlotKeep, slotEvent(input, button(SDL_MOUSEBUTTONUP), 3));
    slotEvent(input, button(SDL_MOUSEBUTTONDOWN), 2);
    EXPECT_EQ(SlotKeep, slotEvent(input, button(SDL_MOUSEBUTTONUP), -1));
    // The release of the click that opened the screen is no choice.
    SlotInput fresh;
    // Only a release that follows a press on the same row counts, so a lone release is ignored.
    EXPECT_EQ(SlotKeep, slotEvent(fresh, button(SDL_MOUSEBUTTONUP), 4));
    // Back by a click.
    slotEvent(fresh, button(SDL_MOUSEBUTTONDOWN), SlotBackRow);
    EXPECT_EQ(SlotChoose, slotEvent(fresh, button(SDL_MOUSEBUTTONUP), SlotBackRow));
    EXPECT_EQ(SlotBackRow, fresh.highlighted);
    // Other buttons and the wheel choose nothing.
    SlotInput wheel;
    slotEvent(wheel, button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_WHEELDOWN), 5);
    EXPECT_EQ(SlotKeep, slotEvent(wheel, button(SDL_MOUSEBUTTONUP, SDL_BUTTON_WHEELDOWN), 5));
    slotEvent(wheel, button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT), 5);
    EXPECT_EQ(SlotKeep, slotEvent(wheel, button(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT), 5));
}

}  // namespace
