// The high-score screen and the name entry that follows a new record.
#pragma once
#include <SDL/SDL.h>

#include <string>

// The table of records over the menu scene: Previous, Back and Next along the bottom, Left and
// Right as Previous and Next, which lead on to the statistics pages (S goes there at once),
// F1 on the records resets the table, Escape or Back leaves. Returns when left or
// when the program is asked to quit. Fonts and texts are its own and freed on leaving.
void runHighScoreScreen();
// Asks the player who set the record of `level` for a name, over the board, starting from
// LastPlayerName; confirmed by Return or Ok once the name is not empty, then stored with
// setRecordName. A quit request ends it at once, storing the name as typed so far.
void runNameEntry(int level);

// One frame of each screen as its loop draws it (texts built and freed around it, no buffer
// swap): pictures and rendering tests. The name entry draws the board as it stands.
void drawHighScoreScreenOnce(int highlighted, int page = 0);
void drawNameEntryOnce(const std::string& name, bool pointerOnOk);

// The rules behind the two screens, free of the window.

// Buttons of the high-score screen, left to right.
enum HighScoreButton { ScorePrevious = 0, ScoreBack = 1, ScoreNext = 2 };
// The button under the pointer at (x, y) on a `width` x `height` screen whose big font line is
// `lineHeight` pixels: x / (width / 3) when y >= height - 2 x lineHeight and that is below 3,
// otherwise -1.
int highScoreButtonAt(int x, int y, int width, int height, int lineHeight);

enum HighScoreAction { ScoreKeep, ScoreLeave, ScoreReset, ScorePagePrevious, ScorePageNext, ScoreStatisticsKey };
// The highlighted button (Back at first) and the button a left press went down on (-1 none).
struct HighScoreInput {
    int highlighted = ScoreBack;
    int pressed = -1;
};
// What one event does on the high-score screen; `buttonAt` is the button under the pointer
// (highScoreButtonAt) when the event happened. Presses of the left button are remembered;
// a release over the same button highlights and activates it; Return and keypad Enter
// activate the highlighted button; Escape leaves; F1 resets; Left and Right turn the page;
// S asks for the statistics (or back to the records).
HighScoreAction highScoreEvent(HighScoreInput& input, const SDL_Event& event, int buttonAt);
// The screen's pages: 0 the records (they fit on one page), then the statistics of each of the
// `setCount` level sets, the set being played first. The page `action` leads to from `page`:
// Next and Previous go round them all, S goes from the records to the set being played and
// from any statistics back to the records; other actions keep the page.
int turnScorePage(int page, HighScoreAction action, int setCount);
// The level-set slot whose statistics page `page` (1..setCount) shows, `currentSet` being the
// set being played.
int scorePageSet(int page, int setCount, int currentSet);

// Characters a record name keeps.
const int NameEntryLength = 20;
// One key press on the name being typed: Backspace (`key` SDLK_BACKSPACE) removes the last
// character; otherwise a `unicode` value 'A'..'Z', 'a'..'z', '0'..'9' or space is appended
// while the name is shorter than 20. true when the name changed.
bool editName(std::string& name, int key, int unicode);
// True when the pointer's y lies on the Ok button of a screen `height` pixels high.
bool pointerOnOk(int y, int height);

// The name typed so far and whether a left press went down on Ok.
struct NameEntryInput {
    std::string name;
    bool pressedOnOk = false;
};
// One event of the name entry with the pointer's y at the time: key presses edit the name,
// the release of Return (or keypad Enter), or a left press and release on Ok, confirm it when
// it is not empty. true when the entry is confirmed; `changed` tells whether the name changed.
bool nameEntryEvent(NameEntryInput& input, const SDL_Event& event, int pointerY, int height, bool& changed);
