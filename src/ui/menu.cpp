// The menu pages: building them from the language texts, the mouse and the keys, drawing.
#include "ui/menu.h"

#include <GL/gl.h>
#include <SDL/SDL.h>

#include <algorithm>

#include "app/base/app_state.h"
#include "app/base/game_texts.h"
#include "app/base/settings.h"
#include "engine/gl_font_truetype.h"
#include "engine/gl_screen.h"
#include "game/saved_game.h"
#include "scene/menu_scene.h"
#include "ui/notice.h"
#include "ui/overlay.h"
#include "ui/style_fonts.h"

// The four pages are globals, so pointers to them, such as CurrentPage, parent and target, stay
// valid across buildMenus.
MenuPage MainPage, GamePage, OptionsPage, PausePage;
MenuPage* CurrentPage = &MainPage;

namespace {

// The Game page's "Continue", kept here while the page does not show it.
MenuItem ContinueItem;
// The row last reported as MenuMoved, so menuHover reports each row once when the pointer enters
// it.
int LastHovered = -1;
// Row under the pointer when the left button went down; a release only activates on that same row.
int PressedRow = -1;
// After a page change the hover waits for the pointer to leave where it rested (RestX, RestY,
// taken at the first look after the change).
bool HoverWaits = false;
bool RestKnown = false;
int RestX = 0, RestY = 0;
int CopyrightText = -1;
int EditorHintText = -1;  // supervisor mode only: how to reach the level editor

// These values are SDL 1.2's key codes for Return, Escape, 'e', keypad 2/4/6/8, keypad Enter and
// the arrow keys.
enum Key {
    KeyReturn = 13, KeyEscape = 27, KeyE = 101, KeyPad2 = 258, KeyPad4 = 260, KeyPad6 = 262, KeyPad8 = 264,
    KeyPadEnter = 271, KeyUp = 273, KeyDown = 274, KeyRight = 275, KeyLeft = 276
};

MenuItem& addItem(MenuPage& page, int id, int kind, TextId label, MenuPage* target = nullptr) {
    // The returned reference is only good until the next item is added to the same page, since
    // emplace_back may reallocate.
    MenuItem& item = page.items.emplace_back();
    item.id = id;
    item.kind = kind;
    item.label = gameText(label);
    item.target = target;
    return item;
}

void addChoice(MenuItem& item, int id, const WideString& label) {
    MenuChoice& c = item.choices.emplace_back();
    c.id = id;
    c.label = label;
    // Each added choice sets the index back to 0, so an item starts on its first choice until
    // showSettingsInMenus picks one.
    item.choiceIndex = 0;
}

void addChoice(MenuItem& item, int id, TextId label) { addChoice(item, id, gameText(label)); }

void addOption(MenuPage& page, int id, TextId label, std::initializer_list<std::pair<int, TextId>> values) {
    MenuItem& item = addItem(page, id, MenuOption, label);
    for (const auto& v : values) addChoice(item, v.first, v.second);
}

void buildOptionsPage() {
    // Item ids start at 420 and value ids are chosen per option (level sets 100 + i, resolutions
    // 40 + i, and so on). showSettingsInMenus and the code that reads the ids must use the same
    // numbers.
    MenuItem& sets = addItem(OptionsPage, 420, MenuOption, TextLangage);
    for (int i = 0; i < LevelSets.count; ++i) addChoice(sets, 100 + i, LevelSets.names[i]);
    addOption(OptionsPage, 421, TextDifficulty, {{31, TextEasy}, {32, TextNormal}, {33, TextHard}});
    MenuItem& resolution = addItem(OptionsPage, 422, MenuOption, TextResolution);
    const char16_t* sizes[4] = {u"640x480", u"800x600", u"1024x768", u"1280x1024"};
    for (int i = 0; i < 4; ++i) addChoice(resolution, 40 + i, WideString(sizes[i]));
    addOption(OptionsPage, 424, TextReflet, {{50, TextON}, {51, TextOFF}});
    addOption(OptionsPage, 425, TextShadow, {{210, TextShadowNone}, {211, TextShadowFalse}, {212, TextShadowReal}});
    addOption(OptionsPage, 426, TextCartoon, {{220, TextON}, {221, TextOFF}});
    addOption(OptionsPage, 431, TextDetailLettre,
              {{230, TextDetailMin}, {231, TextDetailLow}, {232, TextDetailNormal}, {233, TextDetailHigh}});
    MenuItem& frames = addItem(OptionsPage, 432, MenuOption, TextFrameLimit);
    addChoice(frames, 240, WideString(u"30"));
    addChoice(frames, 241, WideString(u"60"));
    addChoice(frames, 242, WideString(u"120"));
    addChoice(frames, 243, TextOFF);
    addOption(OptionsPage, 427, TextSpeed,
              {{80, TextVerySlow}, {81, TextSlow}, {82, TextMedium}, {83, TextFast}, {84, TextVeryFast}});
    addOption(OptionsPage, 428, TextSound, {{92, TextON}, {93, TextOFF}});
    addOption(OptionsPage, 429, TextMusic, {{90, TextON}, {91, TextOFF}});
    // Each interface language is named in its own language, whatever the current one.
    MenuItem& languages = addItem(OptionsPage, 433, MenuOption, TextInterfaceLanguage);
    // Each language is written in its own tongue, so it reads the same whichever interface
    // language is active.
    const char16_t* languageNames[InterfaceLanguageCount] = {u"English", u"Français", u"Español"};
    for (int i = 0; i < InterfaceLanguageCount; ++i) addChoice(languages, FirstLanguageValue + i, WideString(languageNames[i]));
    addItem(OptionsPage, 430, MenuSubmenu, TextBack, &MainPage);
}

void setOwners(MenuPage& page) {
    // Called again whenever the item list changes, because the stored Continue item is copied in
    // with no owner set.
    for (MenuItem& item : page.items) item.owner = &page;
}

// Row i covers top + i*pitch through top + (i+1)*pitch. A y on a shared border matches both rows
// and the later one wins: with top 300 and pitch 40, y = 340 gives row 1. Outside every row the
// result is -1.
int rowAt(const MenuPage& page, int y) {
    int hit = -1;
    for (int i = 0; i < static_cast<int>(page.items.size()); ++i)
        if (page.top + i * page.pitch <= y && y <= page.top + (i + 1) * page.pitch) hit = i;
    return hit;
}

// False while the pointer has not moved since the page changed.
bool pointerMoved(int x, int y) {
    if (!HoverWaits) return true;
    // The first look after a page change records the pointer's rest spot; hover stays off until
    // the pointer leaves that exact spot.
    if (!RestKnown) {
        RestKnown = true;
        RestX = x;
        RestY = y;
        return false;
    }
    if (x == RestX && y == RestY) return false;
    HoverWaits = false;
    return true;
}

void highlight(MenuPage& page, int index) {
    for (MenuItem& item : page.items) item.highlighted = 0;
    // An index outside the items leaves no row highlighted and keeps page.current as it was.
    if (index < 0 || index >= static_cast<int>(page.items.size())) return;
    page.items[index].highlighted = 1;
    page.current = &page.items[index];
    page.currentIndex = index;
}

int activate(MenuPage& page, int& itemId, int& valueId) {
    MenuItem* item = page.current;
    if (!item) return MenuNone;
    itemId = item->id;
    if (item->kind == MenuOption) {
        // Activating an option moves it to its next choice, wrapping around.
        const MenuChoice* c = nextMenuValue(*item);
        valueId = c ? c->id : -1;
        return MenuOptionChanged;
    }
    // A submenu switches page but still returns MenuActivated with its id.
    if (item->kind == MenuSubmenu) setMenuPage(item->target);
    return MenuActivated;
}

int moveHighlight(MenuPage& page, int step, int& itemId) {
    int n = static_cast<int>(page.items.size());
    if (n == 0) return MenuIgnored;
    // Wraps around both ends: with 5 items at row 0, step -1 gives (0 - 1 + 5) % 5 = 4. A negative
    // currentIndex counts as row 0.
    int index = ((page.currentIndex < 0 ? 0 : page.currentIndex) + step + n) % n;
    highlight(page, index);
    itemId = page.items[index].id;
    return MenuMoved;
}

int stepOption(MenuPage& page, bool forward, int& itemId, int& valueId) {
    MenuItem* item = page.current;
    if (!item || item->kind != MenuOption) return MenuIgnored;
    const MenuChoice* c = forward ? nextMenuValue(*item) : previousMenuValue(*item);
    itemId = item->id;
    valueId = c ? c->id : -1;
    return MenuOptionChanged;
}

int keyReleased(int key, bool pointerOnRow, int& itemId, int& valueId) {
    MenuPage& page = *CurrentPage;
    switch (key) {
    // Up and Down are ignored while the pointer rests on a row, so the keys do not fight the hover
    // highlight.
    case KeyUp: case KeyPad8: return pointerOnRow ? MenuIgnored : moveHighlight(page, -1, itemId);
    case KeyDown: case KeyPad2: return pointerOnRow ? MenuIgnored : moveHighlight(page, 1, itemId);
    case KeyRight: case KeyPad6: return stepOption(page, true, itemId, valueId);
    case KeyLeft: case KeyPad4: return stepOption(page, false, itemId, valueId);
    case KeyReturn: case KeyPadEnter: return activate(page, itemId, valueId);
    case KeyEscape:
        // Escape returns MenuBack even on a page without a parent.
        if (page.parent) setMenuPage(page.parent);
        return MenuBack;
    // E returns MenuEditor only in supervisor mode and only from the main page.
    case KeyE: return AppState.supervisor && &page == &MainPage ? MenuEditor : MenuNone;
    default: return MenuNone;
    }
}

int labelLength(const WideString& label) { return static_cast<int>(label.length()); }

void drawItem(const MenuItem& item, int y, int W, int h) {
    GLFontTrueType& font = styleFont(FontMenuBig);
    int n = labelLength(item.label);
    float charWidth = static_cast<float>(scaledPixels(MenuCharWidth)), margin = static_cast<float>(scaledPixels(12));
    if (item.kind == MenuOption) {
        if (item.highlighted) {
            // The box width is estimated as MenuCharWidth times the label's length, centred on the
            // left half. With W = 800, n = 10 and charWidth 20, x0 = (400 - 200) / 2 = 100.
            float x0 = (W / 2 - charWidth * n) / 2.0f;
            drawSelection(x0 - margin, static_cast<float>(y), x0 + charWidth * n + margin, static_cast<float>(y + h));
        }
        drawText(font, item.labelTexture, 0, y, W / 2, h, 1, 1);
        if (const MenuChoice* c = item.choice()) drawText(font, c->labelTexture, W / 2, y, W / 2, h, 1, 1);
        return;
    }
    if (item.highlighted)
        drawSelection((W - charWidth * n) / 2.0f - margin, static_cast<float>(y), (W + charWidth * n) / 2.0f + margin,
                      static_cast<float>(y + h));
    drawText(font, item.labelTexture, 0, y, W, h, 1, 1);
}

}  // namespace

bool buildMenus() {
    // Clearing first means a rebuild never adds items twice.
    freeMenus();
    addItem(MainPage, 0, MenuSubmenu, TextGame, &GamePage);
    addItem(MainPage, 1, MenuSubmenu, TextOptions, &OptionsPage);
    addItem(MainPage, 2, MenuAction, TextHighScores);
    addItem(MainPage, 4, MenuAction, TextAbout);
    addItem(MainPage, 5, MenuAction, TextQuit);
    // Continue is kept aside; showContinue adds it to the Game page only when autoSlotReady
    // reports a saved game.
    ContinueItem = MenuItem();
    ContinueItem.id = ContinueItemId;
    ContinueItem.label = gameText(TextContinue);
    addItem(GamePage, 10, MenuAction, TextPlay);
    addItem(GamePage, 12, MenuAction, TextCode);
    addItem(GamePage, 11, MenuAction, TextLoad);
    addItem(GamePage, 15, MenuSubmenu, TextBack, &MainPage);
    buildOptionsPage();
    addItem(PausePage, 60, MenuAction, TextPlay);
    addItem(PausePage, 62, MenuAction, TextLoad);
    addItem(PausePage, 63, MenuAction, TextSave);
    addItem(PausePage, 65, MenuAction, TextHint);
    addItem(PausePage, 64, MenuSubmenu, TextQuit, &MainPage);
    GamePage.parent = &MainPage;
    OptionsPage.parent = &MainPage;
    for (MenuPage* page : {&MainPage, &GamePage, &OptionsPage, &PausePage}) setOwners(*page);
    showContinue(autoSlotReady());
    showSettingsInMenus();
    // Texts are not made here; createMenuTexts and uploadMenuTexts must follow, as rebuildMenus
    // does.
    layoutMenus(ScreenHeight2D);
    setMenuPage(&MainPage);
    return true;
}

void freeMenus() {
    for (MenuPage* page : {&MainPage, &GamePage, &OptionsPage, &PausePage}) *page = MenuPage();
    ContinueItem = MenuItem();
    CurrentPage = &MainPage;
    LastHovered = PressedRow = -1;
}

void createMenuTexts() {
    GLFontTrueType& font = styleFont(FontMenuBig);
    for (MenuPage* page : {&MainPage, &GamePage, &OptionsPage, &PausePage})
        for (MenuItem& item : page->items) {
            item.labelTexture = addText(font, item.label);
            for (MenuChoice& c : item.choices) c.labelTexture = addText(font, c.label);
        }
    ContinueItem.labelTexture = addText(font, ContinueItem.label);
    CopyrightText = addText(styleFont(FontCopyright), gameText(TextCopyright));
    // The editor hint exists only in supervisor mode; -1 keeps drawMenu from drawing it.
    EditorHintText = AppState.supervisor ? addTextUTF8(styleFont(FontCopyright), "Supervisor: E opens the level editor") : -1;
}

void uploadMenuTexts() {
    uploadTexts(styleFont(FontMenuBig));
    uploadTexts(styleFont(FontCopyright));
}

void releaseMenuTexts() {
    for (FontStyleId id : {FontMenuBig, FontCopyright}) clearTexts(styleFont(id));
}

void rebuildMenus() {
    MenuPage* page = CurrentPage;
    // The page and row are saved because buildMenus ends on the main page with row 0 highlighted.
    int row = page->currentIndex;
    releaseMenuTexts();
    buildMenus();
    createMenuTexts();
    uploadMenuTexts();
    setMenuPage(page);
    highlight(*page, row);
}

void layoutMenus(int height) {
    // The rows and the free row under the last one keep clear of a small top margin.
    int room = height - scaledPixels(8);
    for (MenuPage* page : {&MainPage, &GamePage, &OptionsPage, &PausePage}) {
        // One row more than there are items, leaving a free row under the last one.
        int rows = static_cast<int>(page->items.size()) + 1;
        // The pitch is the scaled MenuLineStep, shrunk when the rows would not fit. With height
        // 600, room is 592; 13 items make 14 rows and 592 / 14 = 42, so top = 600 - 14*42 = 12.
        page->pitch = std::min(scaledPixels(MenuLineStep), room / rows);
        page->top = height - rows * page->pitch;
    }
}

void showContinue(bool shown) {
    std::vector<MenuItem>& items = GamePage.items;
    bool showing = !items.empty() && items.front().id == ContinueItemId;
    // Nothing happens when Continue is already in the wanted state, so repeated calls are
    // harmless.
    if (shown == showing) return;
    if (shown) items.insert(items.begin(), ContinueItem);
    else items.erase(items.begin());
    setOwners(GamePage);
    layoutMenus(ScreenHeight2D);
    // The highlight pointed into the items as they were.
    highlight(GamePage, 0);
    LastHovered = PressedRow = -1;
}

void setMenuPage(MenuPage* page) {
    if (!page) return;
    CurrentPage = page;
    // A new page starts on its first row, and hover waits until the pointer moves.
    highlight(*page, 0);
    LastHovered = -1;
    HoverWaits = true;
    RestKnown = false;
}

bool chooseMenuValue(MenuPage& page, int itemId, int valueId) {
    for (MenuItem& item : page.items) {
        if (item.id != itemId) continue;
        for (int i = 0; i < static_cast<int>(item.choices.size()); ++i)
            if (item.choices[i].id == valueId) item.choiceIndex = i;
        return true;
    }
    return false;
}

void showSettingsInMenus() {
    MenuPage& p = OptionsPage;
    chooseMenuValue(p, 420, Config.langLevel + 100);
    chooseMenuValue(p, 433, interfaceLanguageValue());
    chooseMenuValue(p, 421, 31 + Config.difficulty);
    const int sizes[4][2] = {{640, 480}, {800, 600}, {1024, 768}, {1280, 1024}};
    for (int i = 0; i < 4; ++i)
        if (Config.width == sizes[i][0] && Config.height == sizes[i][1]) chooseMenuValue(p, 422, 40 + i);
    // Speeds map from slowest to fastest: 16 selects 80 (very slow) and 2 selects 84. A value
    // outside this list, like an unlisted resolution, leaves the current choice.
    const int speeds[5] = {16, 12, 8, 4, 2};
    for (int i = 0; i < 5; ++i)
        if (Config.speed == speeds[i]) chooseMenuValue(p, 427, 80 + i);
    chooseMenuValue(p, 424, Config.reflect == 1 ? 50 : 51);
    chooseMenuValue(p, 425, 210 + Config.shadow);
    chooseMenuValue(p, 426, Config.cartoon == 1 ? 220 : 221);
    chooseMenuValue(p, 431, 230 + Config.detailLetter);
    const int frameLimits[4] = {30, 60, 120, 0};
    for (int i = 0; i < 4; ++i)
        if (Config.frameLimit == frameLimits[i]) chooseMenuValue(p, 432, 240 + i);
    chooseMenuValue(p, 428, Config.sound ? 92 : 93);
    chooseMenuValue(p, 429, Config.music ? 90 : 91);
}

const MenuChoice* nextMenuValue(MenuItem& item) {
    int n = static_cast<int>(item.choices.size());
    if (n == 0) return nullptr;
    item.choiceIndex = (item.choiceIndex + 1) % n;
    return &item.choices[item.choiceIndex];
}

const MenuChoice* previousMenuValue(MenuItem& item) {
    int n = static_cast<int>(item.choices.size());
    if (n == 0) return nullptr;
    item.choiceIndex = (item.choiceIndex - 1 + n) % n;
    return &item.choices[item.choiceIndex];
}

int menuHover(int mouseX, int mouseY, int& itemId) {
    itemId = -1;
    // A pointer that has not left its rest spot since the page change reports nothing.
    if (!pointerMoved(mouseX, mouseY)) return MenuNone;
    int row = rowAt(*CurrentPage, mouseY);
    if (row < 0) return MenuNone;
    highlight(*CurrentPage, row);
    // The highlight is set every call, but MenuMoved is returned only when the pointer enters a
    // different row.
    if (row == LastHovered) return MenuNone;
    LastHovered = row;
    return MenuMoved;
}

int menuEvent(const MenuEvent& event, int mouseY, int& itemId, int& valueId) {
    int row = rowAt(*CurrentPage, mouseY);
    switch (event.type) {
    // Event type 0 is a key release, 1 a left press and 2 a left release.
    case 0: return keyReleased(event.key, row >= 0 && !HoverWaits, itemId, valueId);
    case 1:
        // A click that comes with its own pointer motion (a quick tap) arrives before any hover
        // saw the pointer on that row: the pressed row is the one to highlight and activate.
        if (row >= 0) {
            HoverWaits = false;
            PressedRow = row;
            highlight(*CurrentPage, row);
        }
        return MenuNone;
    case 2:
        if (row < 0 || row != PressedRow) return MenuNone;
        PressedRow = -1;
        return activate(*CurrentPage, itemId, valueId);
    default: return MenuNone;
    }
}

int pollMenu(int& itemId, int& valueId) {
    itemId = valueId = -1;
    int x, y;
    SDL_GetMouseState(&x, &y);
    // When the hover moved, pending events stay queued for the next call.
    if (menuHover(x, y, itemId) == MenuMoved) return MenuMoved;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        MenuEvent event{-1, 0};
        if (e.type == SDL_KEYUP) event = {0, e.key.keysym.sym};
        if (e.type == SDL_MOUSEBUTTONDOWN && e.button.button == SDL_BUTTON_LEFT) event = {1, 0};
        if (e.type == SDL_MOUSEBUTTONUP && e.button.button == SDL_BUTTON_LEFT) event = {2, 0};
        // Mouse events use their own y, which can differ from the state read above for a quick
        // tap.
        if (e.type == SDL_MOUSEBUTTONDOWN || e.type == SDL_MOUSEBUTTONUP) y = e.button.y;
        int result = menuEvent(event, y, itemId, valueId);
        if (result != MenuNone) return result;
    }
    return MenuNone;
}

void drawMenu(float clock) {
    // The flag passed to drawMenuScene is true only on the main and game pages.
    drawMenuScene(clock, CurrentPage == &MainPage || CurrentPage == &GamePage);
    int W = ScreenWidth2D, H = ScreenHeight2D, h = fontLineHeight(styleFont(FontMenuBig)), line = scaledPixels(24);
    begin2D();
    drawText(styleFont(FontCopyright), CopyrightText, 0, H - line, W, line, 1, 1);
    if (EditorHintText >= 0 && CurrentPage == &MainPage)
        drawText(styleFont(FontCopyright), EditorHintText, 0, scaledPixels(4), W, line, 1, 1);
    // A row is drawn as tall as the font's line, never taller than its pitch.
    for (int i = 0; i < static_cast<int>(CurrentPage->items.size()); ++i)
        drawItem(CurrentPage->items[i], CurrentPage->top + i * CurrentPage->pitch, W, std::min(h, CurrentPage->pitch));
    // The notice is drawn last in the 2D pass, so it sits over the menu rows.
    drawNotice();
    end2D();
}
