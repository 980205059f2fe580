// The high-score screen and the name entry that follows a new record.
#include "ui/score_screens.h"

#include <GL/gl.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "app/base/app_state.h"
#include "app/base/frame_clock.h"
#include "app/base/game_texts.h"
#include "app/base/settings.h"
#include "engine/gl_font_truetype.h"
#include "engine/gl_screen.h"
#include "game/score_table.h"
#include "game/statistics.h"
#include "scene/board_camera.h"
#include "scene/board_picking.h"
#include "scene/menu_scene.h"
#include "sound/sound_manager.h"
#include "ui/modal_frame.h"
#include "ui/overlay.h"
#include "ui/play_screen.h"
#include "ui/statistics_page.h"
#include "ui/style_fonts.h"

namespace {

// Shared by the cosine wave that sways the record names in drawRecords.
const float Pi = 3.14159265f;
// How dark the board turns behind the question, so that it reads over the letters.
const float BoardDimming = 0.35f;

// A stored name is 8-bit text; each byte is taken as the character of that code.
int addByteText(GLFontTrueType& font, const char* text) {
    // Bytes 128 to 255 become the UTF-16 code units of the same value, so each stored byte keeps
    // its 8-bit code as a character, with no UTF-8 decoding.
    std::u16string wide;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p) wide.push_back(*p);
    return addText(font, wide.c_str());
}

// `format` comes from the callers here ("% 2d" for positions, "% 5d" for moves), and snprintf cuts
// anything longer than 23 characters.
int addNumber(GLFontTrueType& font, const char* format, int value) {
    char text[24];
    std::snprintf(text, sizeof text, format, value);
    return addTextUTF8(font, text);
}

// ---- High-score screen ----

struct HighScoreTexts {
    // Both fonts belong to this screen alone: buildHighScoreTexts clears them and fills them
    // again, and closeHighScoreTexts releases them.
    GLFontTrueType big, small;
    int page = 0;              // 0 the records, then the statistics pages
    StatisticsPage statistics;  // open while a statistics page shows
    int title = -1;
    // Indexed like highScoreButtonAt's result: 0 Previous, 1 Back, 2 Next.
    int buttons[3] = {-1, -1, -1};
    int heads[3] = {-1, -1, -1};
    // One text per table row; name and moves stay -1 when there is no ScoreTable.
    int position[ScoreLevels], name[ScoreLevels], moves[ScoreLevels];
};

// Clearing both fonts first lets this run again after a reset or a page turn without adding a
// second set of texts to the atlas.
void buildHighScoreTexts(HighScoreTexts& t) {
    clearTexts(t.big);
    clearTexts(t.small);
    t.title = addText(t.big, gameText(TextHighScores));
    const TextId buttons[3] = {TextPrevious, TextBack, TextNext};
    const TextId heads[3] = {TextLevel, TextName, TextMoves};
    for (int k = 0; k < 3; ++k) {
        t.buttons[k] = addText(t.big, gameText(buttons[k]));
        t.heads[k] = addText(t.small, gameText(heads[k]));
    }
    for (int i = 0; i < ScoreLevels; ++i) {
        const ScoreEntry* entry = ScoreTable ? &ScoreTable[i] : nullptr;
        t.position[i] = addNumber(t.small, "% 2d", i + 1);
        t.name[i] = entry ? addByteText(t.small, entry->name) : -1;
        t.moves[i] = entry ? addNumber(t.small, "% 5d", static_cast<int>(entry->moves)) : -1;
    }
    uploadTexts(t.big);
    uploadTexts(t.small);
}

// Called once per screen; every later rebuild goes through buildHighScoreTexts, which reuses the
// styled fonts.
void openHighScoreTexts(HighScoreTexts& t) {
    applyScaledStyle(t.big, FontMenuBig);
    applyScaledStyle(t.small, FontMenuSmall);
    buildHighScoreTexts(t);
}

void closeHighScoreTexts(HighScoreTexts& t) {
    // A statistics page is open exactly when page is above 0, the same rule showScorePage keeps.
    if (t.page > 0) closeStatisticsPage(t.statistics);
    releaseFont(t.big);
    releaseFont(t.small);
}

// Shows `page`: the records are rebuilt from the table, a statistics page is made afresh.
void showScorePage(HighScoreTexts& t, int page) {
    // The old statistics page is closed before `page` changes, because afterwards nothing would
    // record that one was open.
    if (t.page > 0) closeStatisticsPage(t.statistics);
    t.page = page;
    if (page == 0) buildHighScoreTexts(t);
    else openStatisticsPage(t.statistics, scorePageSet(page, LevelSets.count, Config.langLevel));
}

// The position and move columns take the colours of the HUD's numbers.
void drawNumber(GLFontTrueType& font, int id, int x, int y) {
    // The font's own colours are saved and put back after the draw, so the name column, drawn with
    // the same font, keeps its menu colours.
    float top[3], bottom[3];
    std::memcpy(top, font.topColour, sizeof top);
    std::memcpy(bottom, font.bottomColour, sizeof bottom);
    std::memcpy(font.topColour, FontStyles[FontGameSmallNumber].colorTop, sizeof top);
    std::memcpy(font.bottomColour, FontStyles[FontGameSmallNumber].colorBottom, sizeof bottom);
    drawText(font, id, x, y, 0, 0, 0, 0);
    std::memcpy(font.topColour, top, sizeof top);
    std::memcpy(font.bottomColour, bottom, sizeof bottom);
}

void drawRecords(HighScoreTexts& t, float a);

// Draws one frame of the menu scene with the buttons, the highlight and either the records or a
// statistics page, but does not swap buffers: the caller does that.
void drawHighScoreFrame(HighScoreTexts& t, int highlighted, float a) {
    int W = ScreenWidth2D, H = ScreenHeight2D, f = fontLineHeight(t.big);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    setMenuCamera();
    drawMenuScene(AppState.animClock, false);
    begin2D();
    int third = W / 3;
    // The bar, one line of the font high, shares its centre line with the buttons' labels: from
    // the window's bottom edge up it would sit under them whenever the line is not 40 high.
    const int buttonTop = H - scaledPixels(40), buttonHeight = scaledPixels(32);
    // Centres the bar in the button box: with buttonHeight 32 and a 24-pixel line, it starts 4
    // pixels below buttonTop and ends 4 above the box's foot.
    float barTop = buttonTop + (buttonHeight - f) / 2.0f;
    // `highlighted` times a third of the width, the same division highScoreButtonAt uses to
    // hit-test, so the bar always lies over the button the pointer selects.
    drawSelection(static_cast<float>(highlighted * third), barTop, static_cast<float>((highlighted + 1) * third),
                  barTop + f);
    int buttonX[3] = {0, static_cast<int>(0.33f * W), static_cast<int>(0.66f * W)};
    for (int k = 0; k < 3; ++k)
        drawText(t.big, t.buttons[k], buttonX[k], buttonTop, static_cast<int>(0.33f * W), buttonHeight, 1, 1);
    if (t.page > 0) drawStatisticsPage(t.statistics, W, H);
    else drawRecords(t, a);
    drawPointer(AppState.mouseX, AppState.mouseY, 8);
    end2D();
}

void drawRecords(HighScoreTexts& t, float a) {
    int W = ScreenWidth2D, H = ScreenHeight2D, s = fontLineHeight(t.small), line = scaledPixels(32);
    drawText(t.big, t.title, 0, 0, W, line, 1, 1);
    drawText(t.small, t.heads[0], 0, 2 * line, static_cast<int>(0.25f * W), line, 1, 1);
    drawText(t.small, t.heads[1], static_cast<int>(0.25f * W), 2 * line, static_cast<int>(0.5f * W), line, 1, 1);
    drawText(t.small, t.heads[2], static_cast<int>(0.75f * W), 2 * line, static_cast<int>(0.25f * W), line, 1, 1);
    for (int i = 0; i < ScoreLevels; ++i) {
        // Rows are two small lines apart, inside a block twelve lines high centred on the screen.
        // With H 480 and s 20, row 0 sits at 160 and row 1 at 200.
        int y = (H - 12 * s) / 2 + 2 * s + 2 * s * i;
        drawNumber(t.small, t.position[i], static_cast<int>(0.1f * W), y);
        drawNumber(t.small, t.moves[i], static_cast<int>(0.8f * W), y);
        // Each name sways between 0 and 16 scaled pixels right of 0.45 W. The phase shifts by a
        // quarter turn per row, so the column moves as a wave while `a` grows.
        float x = 0.45f * W + scaledPixels(8) * (1 + std::cos((i + a) * Pi / 4));
        drawText(t.small, t.name[i], static_cast<int>(x), y, 0, 0, 0, 0);
    }
}

// ---- Name entry ----

struct NameEntryTexts {
    // Keeping the typed name in a font of its own means each keystroke rebuilds only that one
    // text.
    GLFontTrueType big, small, typed;  // `typed` holds only the name, remade after each change
    int prompt = -1, detail = -1, ok = -1, name = -1;
};

void setTypedName(NameEntryTexts& t, const std::string& name) {
    clearTexts(t.typed);
    // The trailing underscore is drawn as the cursor after the name.
    t.name = addByteText(t.typed, (name + "_").c_str());
    uploadTexts(t.typed);
}

void openNameEntryTexts(NameEntryTexts& t, const std::string& name) {
    applyScaledStyle(t.big, FontMenuBig);
    applyScaledStyle(t.small, FontMenuSmall);
    applyScaledStyle(t.typed, FontMenuSmall);
    t.prompt = addText(t.big, gameText(TextHighScores1));
    t.detail = addText(t.small, gameText(TextHighScores2));
    t.ok = addText(t.small, gameText(TextOk));
    uploadTexts(t.big);
    uploadTexts(t.small);
    setTypedName(t, name);
}

void closeNameEntryTexts(NameEntryTexts& t) {
    releaseFont(t.big);
    releaseFont(t.small);
    releaseFont(t.typed);
}

// The OK label's centre row, 48 scaled pixels below the middle. drawNameEntryFrame and pointerOnOk
// both measure from it.
int okLine(int height) { return height / 2 + scaledPixels(48); }

// The board stays in view behind the question; nothing is picked, so the view is culled here.
void drawNameEntryFrame(NameEntryTexts& t, bool onOk) {
    int W = ScreenWidth2D, H = ScreenHeight2D, k = okLine(H);
    // drawDimmedBoard closes its own 2D layer to darken the frame, so begin2D has to open a new
    // one for the texts.
    drawDimmedBoard(BoardDimming);
    begin2D();
    float bar = static_cast<float>(scaledPixels(32));
    // The bar reaches half its height above the OK row and three quarters below it.
    if (onOk) drawSelection(W / 2.0f - bar, k - bar / 2, W / 2.0f + bar, k + bar * 3 / 4);
    drawText(t.big, t.prompt, 0, 0, W, H - scaledPixels(72), 1, 1);
    drawText(t.small, t.detail, 0, 0, W, H - scaledPixels(16), 1, 1);
    drawText(t.typed, t.name, 0, scaledPixels(16), W, H, 1, 1);
    drawText(t.small, t.ok, 0, scaledPixels(48), W, H, 1, 1);
    drawPointer(AppState.mouseX, AppState.mouseY, 8);
    end2D();
}

}  // namespace

int highScoreButtonAt(int x, int y, int width, int height, int lineHeight) {
    // The buttons' band is the bottom two font lines. The width check keeps width / 3 from being
    // zero. With width 640, each button is 213 wide, and x 639 gives 3, which is refused.
    if (y < height - 2 * lineHeight || width < 3 || x < 0) return -1;
    int button = x / (width / 3);
    return button < 3 ? button : -1;
}

HighScoreAction highScoreEvent(HighScoreInput& input, const SDL_Event& event, int buttonAt) {
    // Back leaves; Previous turns back; any other highlight, Next included, turns forward.
    auto activate = [&input]() {
        if (input.highlighted == ScoreBack) return ScoreLeave;
        return input.highlighted == ScorePrevious ? ScorePagePrevious : ScorePageNext;
    };
    switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        if (!leftClickOn(event, buttonAt, input.pressed)) return ScoreKeep;
        // The click's own button, even when the pointer reached it since the frame began.
        input.highlighted = buttonAt;
        return activate();
    case SDL_KEYUP:
        switch (event.key.keysym.sym) {
        case SDLK_RETURN: case SDLK_KP_ENTER: return activate();
        case SDLK_ESCAPE: return ScoreLeave;
        case SDLK_F1: return ScoreReset;
        case SDLK_LEFT: return ScorePagePrevious;
        case SDLK_RIGHT: return ScorePageNext;
        case SDLK_s: return ScoreStatisticsKey;
        default: return ScoreKeep;
        }
    default: return ScoreKeep;
    }
}

int turnScorePage(int page, HighScoreAction action, int setCount) {
    // One records page plus one per level set. With 3 sets there are 4 pages, and Previous from
    // page 0 gives (0 + 4 - 1) % 4, which is 3.
    int pages = setCount > 0 ? setCount + 1 : 1;
    switch (action) {
    case ScorePageNext: return (page + 1) % pages;
    case ScorePagePrevious: return (page + pages - 1) % pages;
    // S toggles: from the records it goes to the first statistics page (if there is a set), and
    // from any statistics page it goes back to the records.
    case ScoreStatisticsKey: return page == 0 && setCount > 0 ? 1 : 0;
    default: return page;
    }
}

int scorePageSet(int page, int setCount, int currentSet) {
    if (setCount <= 0) return -1;
    // Page 1 shows the current set and the following pages wrap onward from it. With 3 sets and
    // current set 2, page 2 gives (2 + 2 - 1 + 3) % 3, which is 0. A current set out of range
    // counts as set 0.
    int first = currentSet >= 0 && currentSet < setCount ? currentSet : 0;
    return (first + page - 1 + setCount) % setCount;
}

void runHighScoreScreen() {
    // Another copy of the game may have written its statistics since they were read.
    refreshStatistics();
    HighScoreTexts texts;
    openHighScoreTexts(texts);
    HighScoreInput input;
    float a = 0;
    bool leave = false;
    setMenuLight();
    readModalPointer(false);
    resetFrameClock();
    while (!leave && !AppState.quitRequested) {
        modalFrameTick();
        a += 0.1f * AppState.FrameStep;
        readModalPointer(false);
        int W = ScreenWidth2D, H = ScreenHeight2D, f = fontLineHeight(texts.big);
        // The highlight follows the pointer only while it is over a button, so it stays put when
        // the pointer leaves the band.
        int under = highScoreButtonAt(AppState.mouseX, AppState.mouseY, W, H, f);
        if (under >= 0) input.highlighted = under;
        drawHighScoreFrame(texts, input.highlighted, a);
        SDL_GL_SwapBuffers();
        SDL_Event event;
        // Once leave is set, any events left over stay in the queue for the next screen.
        while (!leave && SDL_PollEvent(&event)) {
            if (event.type == SDL_QUIT) AppState.quitRequested = 1;
            // Clicks are hit-tested where they happened. Keys use the button under the pointer at
            // the start of the frame.
            int at = event.type == SDL_MOUSEBUTTONDOWN || event.type == SDL_MOUSEBUTTONUP
                         ? highScoreButtonAt(event.button.x, event.button.y, W, H, f)
                         : under;
            HighScoreAction action = highScoreEvent(input, event, at);
            if (action == ScoreLeave) leave = true;
            // F1 belongs to the records; the statistics are not the table's to reset.
            if (action == ScoreReset && texts.page == 0) {
                resetScores();
                storeScores();
                buildHighScoreTexts(texts);
            }
            // The records fit on one page: turning to it shows the six rows afresh.
            if (action == ScorePagePrevious || action == ScorePageNext || action == ScoreStatisticsKey)
                showScorePage(texts, turnScorePage(texts.page, action, LevelSets.count));
        }
    }
    closeHighScoreTexts(texts);
}

bool editName(std::string& name, int key, int unicode) {
    if (key == SDLK_BACKSPACE) {
        // Backspace on an empty name reports no change, so the name's text is not rebuilt.
        if (name.empty()) return false;
        name.pop_back();
        return true;
    }
    // Only ASCII letters, digits and space are accepted. Other keys, and keys that give no
    // character (unicode 0), are ignored.
    bool allowed = (unicode >= 'A' && unicode <= 'Z') || (unicode >= 'a' && unicode <= 'z') ||
                   (unicode >= '0' && unicode <= '9') || unicode == ' ';
    if (!allowed || static_cast<int>(name.size()) >= NameEntryLength) return false;
    name.push_back(static_cast<char>(unicode));
    return true;
}

bool pointerOnOk(int y, int height) {
    int k = okLine(height);
    // The band is 16 scaled pixels either side of the OK row, with both edges excluded.
    return k - scaledPixels(16) < y && y < k + scaledPixels(16);
}

bool nameEntryEvent(NameEntryInput& input, const SDL_Event& event, int pointerY, int height, bool& changed) {
    changed = false;
    switch (event.type) {
    case SDL_KEYDOWN:
        changed = editName(input.name, event.key.keysym.sym, event.key.keysym.unicode);
        return false;
    case SDL_KEYUP:
        // Enter confirms on release and only with a non-empty name, so an empty record name is
        // never stored.
        return (event.key.keysym.sym == SDLK_RETURN || event.key.keysym.sym == SDLK_KP_ENTER) && !input.name.empty();
    case SDL_MOUSEBUTTONDOWN:
        if (event.button.button == SDL_BUTTON_LEFT) input.pressedOnOk = pointerOnOk(pointerY, height);
        return false;
    case SDL_MOUSEBUTTONUP: {
        if (event.button.button != SDL_BUTTON_LEFT) return false;
        // Both the press and the release must fall in the OK band. The press flag is cleared on
        // every left release, so an old press never confirms a later click.
        bool click = input.pressedOnOk && pointerOnOk(pointerY, height);
        input.pressedOnOk = false;
        return click && !input.name.empty();
    }
    default: return false;
    }
}

void runNameEntry(int level) {
    NameEntryInput input;
    // Starts from the last name entered, reading at most NameEntryLength bytes even when
    // LastPlayerName has no terminator within them.
    input.name.assign(LastPlayerName, strnlen(LastPlayerName, NameEntryLength));
    NameEntryTexts texts;
    openNameEntryTexts(texts, input.name);
    bool confirmed = false;
    applyActiveCamera();
    // Unicode translation has to be on for keysym.unicode to carry typed characters. It is
    // switched off again once the name is confirmed.
    SDL_EnableUNICODE(1);
    readModalPointer(false);
    resetFrameClock();
    while (!confirmed && !AppState.quitRequested) {
        modalFrameTick();
        readModalPointer(false);
        drawNameEntryFrame(texts, pointerOnOk(AppState.mouseY, ScreenHeight2D));
        SDL_GL_SwapBuffers();
        SDL_Event event;
        // Every key press counts, in order, so that fast typing loses no character.
        while (!confirmed && SDL_PollEvent(&event)) {
            if (event.type == SDL_QUIT) AppState.quitRequested = 1;
            int y = event.type == SDL_MOUSEBUTTONDOWN || event.type == SDL_MOUSEBUTTONUP ? event.button.y : AppState.mouseY;
            bool changed = false;
            confirmed = nameEntryEvent(input, event, y, ScreenHeight2D, changed);
            if (changed) setTypedName(texts, input.name);
        }
    }
    SDL_EnableUNICODE(0);
    closeNameEntryTexts(texts);
    // The record belongs to whoever typed now, even when the program is closing meanwhile.
    setRecordName(level, input.name.c_str());
}

// Opens the textures, draws one frame (including the page to show, when one is given) and releases
// them again. The buffers are left for the caller to swap.
void drawHighScoreScreenOnce(int highlighted, int page) {
    HighScoreTexts texts;
    openHighScoreTexts(texts);
    if (page > 0) showScorePage(texts, page);
    setMenuLight();
    drawHighScoreFrame(texts, highlighted, 0);
    closeHighScoreTexts(texts);
}

// Like drawHighScoreScreenOnce, this draws a single frame with fonts made and released around it,
// and never swaps buffers.
void drawNameEntryOnce(const std::string& name, bool onOk) {
    NameEntryTexts texts;
    openNameEntryTexts(texts, name);
    drawNameEntryFrame(texts, onOk);
    closeNameEntryTexts(texts);
}
