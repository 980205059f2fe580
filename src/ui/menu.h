// The menu pages drawn over the menu scene: their items and values, the mouse and the keys,
// and what the Options values show.
#pragma once
#include <cstdint>
#include <vector>

#include "app/base/wide_string.h"

enum MenuItemKind : int { MenuAction = 0, MenuSubmenu = 1, MenuOption = 2 };
enum MenuResult : int { MenuBack = -1, MenuNone = 0, MenuMoved = 1, MenuActivated = 2, MenuOptionChanged = 3, MenuIgnored = 4,
                        MenuEditor = 5 /* supervisor mode, main page: E opens the level editor */ };

// Width assumed for one label character, and the row pitch, in pixels.
const int MenuCharWidth = 24;
const int MenuLineStep = 36;

struct MenuPage;

struct MenuChoice {
    int32_t id = 0;
    WideString label;
    int labelTexture = -1;
};

struct MenuItem {
    int32_t id = 0;
    int kind = MenuAction;
    WideString label;
    int labelTexture = -1;
    int highlighted = 0;
    MenuPage* owner = nullptr;
    MenuPage* target = nullptr;
    int choiceIndex = -1;
    std::vector<MenuChoice> choices;
    const MenuChoice* choice() const { return choiceIndex >= 0 && choiceIndex < static_cast<int>(choices.size()) ? &choices[choiceIndex] : nullptr; }
};

struct MenuPage {
    std::vector<MenuItem> items;
    MenuItem* current = nullptr;
    int currentIndex = -1;
    int top = 0;
    int pitch = MenuLineStep;  // row pitch on this screen: scaled with it, tighter for long pages
    MenuPage* parent = nullptr;
};

extern MenuPage MainPage, GamePage, OptionsPage, PausePage;
// The page shown (one of the four).
extern MenuPage* CurrentPage;

// Builds the four pages from the language texts and the level-set names, each Option showing
// the value of the current setting. false when a text is missing.
bool buildMenus();
// Frees the pages and their label textures' slots.
void freeMenus();
// Renders every label and value in the menu font (texts are uploaded by uploadMenuTexts).
void createMenuTexts();
void uploadMenuTexts();
// Drops the rendered labels (their atlas), keeping the pages.
void releaseMenuTexts();
// Builds the pages again from the current language texts and level-set names, renders and
// uploads their labels, and stays on the same page and row (after a change of language).
void rebuildMenus();
// Places the rows for a window `height` pixels high (the last row ends one row above the
// bottom): the pitch grows with the screen, and shrinks when a page has too many rows to fit.
void layoutMenus(int height);
// The Game page's first item while the automatic slot holds a game: "Continue".
const int ContinueItemId = 16;
// Shows or hides "Continue" on the Game page (its first item), the page laid out again.
void showContinue(bool shown);
// Makes `page` current with its first item highlighted; null is ignored. The pointer, which
// may rest where a row of the new page now is, highlights nothing until it moves.
void setMenuPage(MenuPage* page);
// Shows the value with that id on the Option item `itemId` of `page` (the last match wins;
// an unknown id leaves it). Returns false when there is no such item.
bool chooseMenuValue(MenuPage& page, int itemId, int valueId);
// Every Option of OptionsPage shown as the current settings say.
void showSettingsInMenus();
// Steps an Option item to its next / previous value (wrapping); the new choice.
const MenuChoice* nextMenuValue(MenuItem& item);
const MenuChoice* previousMenuValue(MenuItem& item);

// Hover, then the queued events, as one result with the item id and value id it concerns.
int pollMenu(int& itemId, int& valueId);
// The hover and event handling behind pollMenu, on a given pointer position and one event
// (for the tests): the result, or MenuNone when the event gives none.
int menuHover(int mouseX, int mouseY, int& itemId);
struct MenuEvent {
    int type;    // 0 key release, 1 left button press, 2 left button release
    int key;     // SDL key number for key releases
};
int menuEvent(const MenuEvent& event, int mouseY, int& itemId, int& valueId);

// One menu frame over the menu scene: backdrop, the title on the main and game pages, the
// copyright line and the rows of the current page. The caller swaps.
void drawMenu(float clock);
