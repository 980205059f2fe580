// The rules of the high-score screen and the name entry, without a window: what a typed key
// does to a name, which button lies under the pointer, and what each event leads to.
#include <gtest/gtest.h>

#include <string>

#include "ui/score_screens.h"

namespace {

SDL_Event keyEvent(Uint8 type, SDLKey key, Uint16 unicode = 0) {
    SDL_Event e{};
    e.type = type;
    e.key.type = type;
    e.key.keysym.sym = key;
    e.key.keysym.unicode = unicode;
    return e;
}

SDL_Event buttonEvent(Uint8 type, Uint8 button, int x = 0, int y = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.type = type;
    e.button.button = button;
    e.button.x = static_cast<Uint16>(x);
    e.button.y = static_cast<Uint16>(y);
    return e;
}

TEST(EditName, TypingRules) {
    const std::string twenty = "ABCDEFGHIJKLMNOPQRST";
    struct Case {
        const char* before;
        int key;
        int unicode;
        const char* after;
        bool changed;
    } cases[] = {
        {"", SDLK_a, 'a', "a", true},
        {"ZE", SDLK_v, 'V', "ZEV", true},
        {"ZEV", SDLK_SPACE, ' ', "ZEV ", true},
        {"R2", SDLK_d, 'D', "R2D", true},
        {"ZEV", SDLK_0, '0', "ZEV0", true},
        {"ZEV", SDLK_9, '9', "ZEV9", true},
        {"ZEV", SDLK_z, 'z', "ZEVz", true},
        {"ZEV", SDLK_PERIOD, '.', "ZEV", false},
        {"ZEV", SDLK_MINUS, '_', "ZEV", false},
        {"ZEV", SDLK_SLASH, '/', "ZEV", false},
        {"ZEV", SDLK_QUOTE, '\'', "ZEV", false},
        {"ZEV", SDLK_WORLD_73, 0xE9, "ZEV", false},   // é
        {"ZEV", SDLK_WORLD_64, 0xC0, "ZEV", false},   // À
        {"ZEV", SDLK_UNKNOWN, 0x4E2D, "ZEV", false},  // a CJK character
        {"ZEV", SDLK_LSHIFT, 0, "ZEV", false},        // a key without a character
        {"ZEV", SDLK_TAB, '\t', "ZEV", false},
        {"ZEV", SDLK_BACKSPACE, '\b', "ZE", true},
        {"Z", SDLK_BACKSPACE, '\b', "", true},
        {"", SDLK_BACKSPACE, '\b', "", false},
        {"ABCDEFGHIJKLMNOPQRS", SDLK_t, 'T', "ABCDEFGHIJKLMNOPQRST", true},
        {"ABCDEFGHIJKLMNOPQRST", SDLK_u, 'U', "ABCDEFGHIJKLMNOPQRST", false},
        {"ABCDEFGHIJKLMNOPQRST", SDLK_BACKSPACE, '\b', "ABCDEFGHIJKLMNOPQRS", true},
    };
    for (const Case& c : cases) {
        std::string name = c.before;
        EXPECT_EQ(c.changed, editName(name, c.key, c.unicode)) << c.before << " + " << c.unicode;
        EXPECT_EQ(c.after, name) << c.before << " + " << c.unicode;
    }
    std::string full = twenty;
    EXPECT_FALSE(editName(full, SDLK_SPACE, ' '));
    EXPECT_EQ(20u, full.size());
}

TEST(HighScoreScreen, ButtonUnderThePointer) {
    // 640 x 480 with a 26-pixel big font line: the buttons' band starts at y = 480 - 52 = 428; thirds
    // of 213 pixels leave x = 639 past the third button.
    struct Case {
        int x, y, button;
    } cases[] = {
        {0, 428, ScorePrevious}, {212, 479, ScorePrevious}, {213, 450, ScoreBack}, {425, 450, ScoreBack},
        {426, 450, ScoreNext},   {638, 450, ScoreNext},     {639, 450, -1},        {320, 427, -1},  {320, 0, -1},
        {320, 300, -1},          {641, 450, -1},            {700, 450, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.button, highScoreButtonAt(c.x, c.y, 640, 480, 26)) << c.x << "," << c.y;
    // 1280 wide: thirds of 426 pixels; x 1278..1279 is past the third button.
    EXPECT_EQ(ScoreNext, highScoreButtonAt(1277, 1000, 1280, 1024, 26));
    EXPECT_EQ(-1, highScoreButtonAt(1279, 1000, 1280, 1024, 26));
}

TEST(HighScoreScreen, EventsAndWhatTheyDo) {
    struct Case {
        int highlighted;
        SDL_Event event;
        int buttonAt;
        HighScoreAction action;
    } cases[] = {
        {ScoreBack, keyEvent(SDL_KEYUP, SDLK_RETURN), -1, ScoreLeave},
        {ScoreBack, keyEvent(SDL_KEYUP, SDLK_KP_ENTER), -1, ScoreLeave},
        {ScorePrevious, keyEvent(SDL_KEYUP, SDLK_RETURN), -1, ScorePagePrevious},
        {ScoreNext, keyEvent(SDL_KEYUP, SDLK_KP_ENTER), -1, ScorePageNext},
        {ScoreNext, keyEvent(SDL_KEYUP, SDLK_ESCAPE), -1, ScoreLeave},
        {ScoreBack, keyEvent(SDL_KEYUP, SDLK_F1), -1, ScoreReset},
        {ScoreBack, keyEvent(SDL_KEYUP, SDLK_LEFT), -1, ScorePagePrevious},
        {ScoreBack, keyEvent(SDL_KEYUP, SDLK_RIGHT), -1, ScorePageNext},
        {ScoreBack, keyEvent(SDL_KEYUP, SDLK_s), -1, ScoreStatisticsKey},
        {ScoreBack, keyEvent(SDL_KEYUP, SDLK_SPACE), -1, ScoreKeep},
        {ScoreBack, keyEvent(SDL_KEYUP, SDLK_a), -1, ScoreKeep},
        // Keys act on release only.
        {ScoreBack, keyEvent(SDL_KEYDOWN, SDLK_RETURN), -1, ScoreKeep},
        {ScoreBack, keyEvent(SDL_KEYDOWN, SDLK_ESCAPE), -1, ScoreKeep},
        {ScoreBack, keyEvent(SDL_KEYDOWN, SDLK_F1), -1, ScoreKeep},
    };
    for (const Case& c : cases) {
        HighScoreInput input;
        input.highlighted = c.highlighted;
        EXPECT_EQ(c.action, highScoreEvent(input, c.event, c.buttonAt))
            << "key " << c.event.key.keysym.sym << " type " << int(c.event.type) << " on " << c.highlighted;
    }
}

TEST(HighScoreScreen, AClickActivatesOnlyWhenPressAndReleaseShareAButton) {
    HighScoreInput input;
    // Press and release over Back: leave.
    EXPECT_EQ(ScoreKeep, highScoreEvent(input, buttonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT), ScoreBack));
    EXPECT_EQ(ScoreLeave, highScoreEvent(input, buttonEvent(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT), ScoreBack));
    // Press over Back, release over Next: nothing, and the press is forgotten.
    highScoreEvent(input, buttonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT), ScoreBack);
    input.highlighted = ScoreNext;
    EXPECT_EQ(ScoreKeep, highScoreEvent(input, buttonEvent(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT), ScoreNext));
    EXPECT_EQ(ScoreKeep, highScoreEvent(input, buttonEvent(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT), ScoreNext));
    // A release with no press seen on this screen (the click that opened it) does nothing.
    HighScoreInput fresh;
    EXPECT_EQ(ScoreKeep, highScoreEvent(fresh, buttonEvent(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT), ScoreBack));
    // A press off the buttons, released on one: nothing.
    highScoreEvent(fresh, buttonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT), -1);
    EXPECT_EQ(ScoreKeep, highScoreEvent(fresh, buttonEvent(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT), ScoreBack));
    // Next clicked: the page turns, and Next is highlighted even if Back was at the frame's start.
    input.highlighted = ScoreBack;
    highScoreEvent(input, buttonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT), ScoreNext);
    EXPECT_EQ(ScorePageNext, highScoreEvent(input, buttonEvent(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT), ScoreNext));
    EXPECT_EQ(ScoreNext, input.highlighted);
    // The wheel is no click.
    input.highlighted = ScoreBack;
    highScoreEvent(input, buttonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_WHEELUP), ScoreBack);
    EXPECT_EQ(ScoreKeep, highScoreEvent(input, buttonEvent(SDL_MOUSEBUTTONUP, SDL_BUTTON_WHEELUP), ScoreBack));
}

TEST(NameEntry, OkButtonBand) {
    // 480 high: the Ok line is 240 + 48 = 288; the pointer is on it strictly between 272 and 304.
    struct Case {
        int y;
        bool on;
    } cases[] = {{272, false}, {273, true}, {288, true}, {303, true}, {304, false}, {0, false}, {479, false}};
    for (const Case& c : cases) EXPECT_EQ(c.on, pointerOnOk(c.y, 480)) << c.y;
    EXPECT_TRUE(pointerOnOk(1024 / 2 + 48, 1024));
}

TEST(NameEntry, ConfirmedOnlyWithANameByReturnOrAClickOnOk) {
    bool changed = false;
    NameEntryInput input;
    // Typing goes through key presses.
    EXPECT_FALSE(nameEntryEvent(input, keyEvent(SDL_KEYDOWN, SDLK_b, 'B'), 0, 480, changed));
    EXPECT_TRUE(changed);
    EXPECT_EQ("B", input.name);
    EXPECT_FALSE(nameEntryEvent(input, keyEvent(SDL_KEYUP, SDLK_b, 'B'), 0, 480, changed));
    EXPECT_FALSE(changed);
    EXPECT_EQ("B", input.name);
    EXPECT_TRUE(nameEntryEvent(input, keyEvent(SDL_KEYUP, SDLK_RETURN), 0, 480, changed));
    EXPECT_TRUE(nameEntryEvent(input, keyEvent(SDL_KEYUP, SDLK_KP_ENTER), 0, 480, changed));
    // The press of Return confirms nothing (and types nothing).
    EXPECT_FALSE(nameEntryEvent(input, keyEvent(SDL_KEYDOWN, SDLK_RETURN, '\r'), 0, 480, changed));
    EXPECT_EQ("B", input.name);
    // Escape has no meaning here.
    EXPECT_FALSE(nameEntryEvent(input, keyEvent(SDL_KEYUP, SDLK_ESCAPE), 0, 480, changed));
    // Emptied, neither Return nor Ok confirms.
    nameEntryEvent(input, keyEvent(SDL_KEYDOWN, SDLK_BACKSPACE, '\b'), 0, 480, changed);
    EXPECT_TRUE(changed);
    EXPECT_EQ("", input.name);
    EXPECT_FALSE(nameEntryEvent(input, keyEvent(SDL_KEYUP, SDLK_RETURN), 0, 480, changed));
    EXPECT_FALSE(nameEntryEvent(input, buttonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT), 288, 480, changed));
    EXPECT_FALSE(nameEntryEvent(input, buttonEvent(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT), 288, 480, changed));
    // With a name: a press and release on Ok confirms; one of them off Ok does not.
    input.name = "ZEV";
    EXPECT_FALSE(nameEntryEvent(input, buttonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT), 288, 480, changed));
    EXPECT_TRUE(nameEntryEvent(input, buttonEvent(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT), 290, 480, changed));
    nameEntryEvent(input, buttonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT), 100, 480, changed);
    EXPECT_FALSE(nameEntryEvent(input, buttonEvent(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT), 288, 480, changed));
    nameEntryEvent(input, buttonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT), 288, 480, changed);
    EXPECT_FALSE(nameEntryEvent(input, buttonEvent(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT), 400, 480, changed));
    // A release alone (the click that won the level) is no click on Ok.
    EXPECT_FALSE(nameEntryEvent(input, buttonEvent(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT), 288, 480, changed));
}

TEST(NameEntry, EveryKeyPressOfAFrameCounts) {
    // Fast typing delivers several presses between two frames: none is lost.
    NameEntryInput input;
    bool changed = false;
    for (char c : std::string("ZEV GAMES"))
        nameEntryEvent(input, keyEvent(SDL_KEYDOWN, static_cast<SDLKey>(c == ' ' ? SDLK_SPACE : SDLK_a), c), 0, 480,
                       changed);
    EXPECT_EQ("ZEV GAMES", input.name);
}

}  // namespace
