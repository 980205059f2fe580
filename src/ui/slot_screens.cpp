// The load and save screens: ten saved-game slots and Back.
#include "ui/slot_screens.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>

#include "app/base/app_state.h"
#include "app/base/frame_clock.h"
#include "app/base/game_texts.h"
#include "app/base/settings.h"
#include "engine/gl_font_truetype.h"
#include "engine/gl_screen.h"
#include "game/progress.h"
#include "scene/board_camera.h"
#include "scene/board_picking.h"
#include "scene/menu_scene.h"
#include "scene/theme.h"
#include "sound/sound_manager.h"
#include "ui/modal_frame.h"
#include "ui/notice.h"
#include "ui/overlay.h"
#include "ui/play_screen.h"
#include "ui/style_fonts.h"

namespace {

const int RowCount = SlotBackRow + 1;
// How dark the board turns behind the list.
const float BoardDimming = 0.55f;
// The panel's margin around the widest text.
const float PanelMargin = 32;

// The rows' pitch on this screen.
int rowPitch() { return scaledPixels(SlotRowPitch); }

int rowTop(int row, int height) { return static_cast<int>(0.2f * height) + row * rowPitch(); }

struct SlotTexts {
    GLFontTrueType big, small;
    int title = -1;
    int rows[RowCount];
    SlotInfo slots[SaveSlots];
};

// The slot labels in the small menu font, Back and the title in the big one.
void buildSlotLabels(SlotTexts& t, bool save) {
    applyScaledStyle(t.big, FontMenuBig);
    applyScaledStyle(t.small, FontMenuSmall);
    readSlotHeaders(t.slots);
    std::vector<WideString> labels = slotLabels(t.slots);
    for (int row = 0; row < RowCount; ++row) t.rows[row] = addText(row == SlotBackRow ? t.big : t.small, labels[row]);
    t.title = addText(t.big, gameText(save ? TextSaveGame : TextLoadGame));
    uploadTexts(t.big);
    uploadTexts(t.small);
}

void freeSlotLabels(SlotTexts& t) {
    releaseFont(t.big);
    releaseFont(t.small);
}

// Behind the list: the running game's board with its HUD, dimmed, or the menu scene.
void drawBackdrop() {
    if (AppState.gameRunning) {
        drawDimmedBoard(BoardDimming);
    } else {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        setMenuCamera();
        drawMenuScene(AppState.animClock, false);
    }
}

// A dark panel under the title and the rows, so that they read over the board's letters and
// the HUD's word list, which lies where the title is.
void drawSlotPanel(const SlotTexts& t, int W, int H) {
    int width = textWidth(t.big, t.title);
    for (int row = 0; row < RowCount; ++row)
        width = std::max(width, textWidth(row == SlotBackRow ? t.big : t.small, t.rows[row]));
    float margin = static_cast<float>(scaledPixels(PanelMargin));
    float x0 = (W - width) / 2.0f - margin, x1 = (W + width) / 2.0f + margin;
    float y0 = rowTop(0, H) / 2.0f - margin, y1 = static_cast<float>(rowTop(SlotBackRow, H) + rowPitch() + scaledPixels(8));
    drawPanel(x0, y0, x1, y1);
}

void drawSlotFrame(SlotTexts& t, bool save, int highlighted) {
    int W = ScreenWidth2D, H = ScreenHeight2D;
    drawBackdrop();
    begin2D();
    drawSlotPanel(t, W, H);
    if (highlighted >= 0 && highlighted < RowCount) {
        // The bar spans the label with a margin on each side, as on the menu pages.
        int width = textWidth(highlighted == SlotBackRow ? t.big : t.small, t.rows[highlighted]);
        if (width <= 0) width = W / 3;
        float y = static_cast<float>(rowTop(highlighted, H));
        float margin = static_cast<float>(scaledPixels(12));
        drawSelection((W - width) / 2.0f - margin, y, (W + width) / 2.0f + margin, y + rowPitch());
    }
    drawText(t.big, t.title, 0, 0, W, rowTop(0, H), 1, 1);
    for (int row = 0; row < SaveSlots; ++row) {
        // On the load screen an empty slot cannot be chosen, and looks it.
        t.small.alpha = slotRowChoosable(t.slots, row, save) ? 1.0f : 0.5f;
        drawText(t.small, t.rows[row], 0, rowTop(row, H), W, rowPitch(), 1, 1);
    }
    t.small.alpha = 1.0f;
    drawText(t.big, t.rows[SlotBackRow], 0, rowTop(SlotBackRow, H), W, rowPitch(), 1, 1);
    // Under Back, the one free band of the screen.
    drawNotice(H - scaledPixels(6));
    drawPointer(AppState.mouseX, AppState.mouseY, 8);
    end2D();
}

// Loads a saved game into play with `load`. From the menus no theme is loaded: it is loaded
// first, and the play music starts once the game is in. false (the running game and the menus
// as they were) when the theme or the game cannot be loaded; the failing step has printed why.
template <typename Load>
bool loadIntoPlay(Load load) {
    bool wasRunning = AppState.gameRunning != 0;
    bool hadTheme = ThemeData.loaded != 0;
    if (!hadTheme && !loadTheme(AppState.currentTheme)) return false;
    if (!load()) {
        if (!hadTheme) unloadTheme();
        return false;
    }
    if (!wasRunning) {
        setMusicLooping(1);
        crossFadeMusic(1);
    }
    return true;
}

// Writes the running game into the slot and says how it went; true when it is saved.
bool saveIntoSlot(int row) {
    // Only a game in progress has a board worth keeping.
    if (!AppState.gameRunning) return false;
    std::string reason;
    if (!saveGame(row, &reason)) {
        showNotice(gameTextFilled(TextMessageSaveFailed, 0, reason), true);
        return false;
    }
    showNotice(gameTextFilled(TextMessageGameSaved, row + 1), false);
    return true;
}

// Why a slot of the load screen cannot be loaded, said when it is chosen.
void refuseSlot(const SlotInfo& slot) {
    TextId why = slot.problem == SlotOfUnknownSet ? TextLoadUnknownSet : TextLoadDamaged;
    showNotice(gameTextFilled(TextMessageLoadFailed, 0, gameText(why).utf8()), true);
}

// Acts on a chosen row; true when the screen closes. A failed save or load keeps it open
// with the reason under the rows.
bool chooseRow(const SlotTexts& t, bool save, int row) {
    if (row == SlotBackRow) return true;
    if (!slotRowChoosable(t.slots, row, save)) {
        if (row >= 0 && row < SaveSlots && t.slots[row].problem != SlotFine) refuseSlot(t.slots[row]);
        return false;
    }
    if (save) return saveIntoSlot(row);
    // A game loaded from a slot is a new attempt at its level.
    if (!loadIntoPlay([row] { return loadGame(row); })) {
        refuseSlot(SlotInfo{row, SlotDamagedFile});
        return false;
    }
    clearNotice();
    progressLevelBegun();
    return true;
}

void runSlotLoop(bool save) {
    SlotTexts texts;
    buildSlotLabels(texts, save);
    SlotInput input;
    bool done = false;
    if (AppState.gameRunning) applyActiveCamera();
    else setMenuLight();
    readModalPointer(false);
    resetFrameClock();
    while (!done && !AppState.quitRequested) {
        modalFrameTick();
        readModalPointer(false);
        int H = ScreenHeight2D;
        int under = slotRowAt(AppState.mouseY, H);
        if (under >= 0) input.highlighted = under;
        drawSlotFrame(texts, save, input.highlighted);
        SDL_GL_SwapBuffers();
        SDL_Event event;
        while (!done && SDL_PollEvent(&event)) {
            if (event.type == SDL_QUIT) AppState.quitRequested = 1;
            bool button = event.type == SDL_MOUSEBUTTONDOWN || event.type == SDL_MOUSEBUTTONUP;
            int at = button ? slotRowAt(event.button.y, H) : under;
            SlotAction action = slotEvent(input, event, at);
            if (action == SlotLeave) done = true;
            if (action == SlotChoose) done = chooseRow(texts, save, input.highlighted);
        }
    }
    freeSlotLabels(texts);
    // Back to the menus (opened from the in-game menu, or no game loaded): their camera and light.
    if (AppState.menuVisible) {
        setMenuCamera();
        setMenuLight();
    }
}

}  // namespace

int slotRowAt(int y, int height) {
    // Above the first row is no row (floor, not truncation towards zero).
    int row = static_cast<int>(std::floor((y - 0.2f * height) / rowPitch()));
    return row >= 0 && row < RowCount ? row : -1;
}

std::vector<WideString> slotLabels(const SlotInfo slots[SaveSlots]) {
    std::vector<WideString> labels;
    for (int i = 0; i < SaveSlots; ++i) labels.push_back(slotLabelText(slots[i]));
    labels.push_back(gameText(TextBack));
    return labels;
}

bool slotRowChoosable(const SlotInfo slots[SaveSlots], int row, bool save) {
    if (row == SlotBackRow) return true;
    if (row < 0 || row >= SaveSlots) return false;
    return save || slots[row].slot >= 0;
}

SlotAction slotEvent(SlotInput& input, const SDL_Event& event, int rowAt) {
    switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        if (!leftClickOn(event, rowAt, input.pressed)) return SlotKeep;
        input.highlighted = rowAt;
        return SlotChoose;
    case SDL_KEYUP:
        switch (event.key.keysym.sym) {
        case SDLK_RETURN: case SDLK_KP_ENTER: return SlotChoose;
        case SDLK_ESCAPE: return SlotLeave;
        case SDLK_UP: case SDLK_KP8:
            if (rowAt < 0) input.highlighted = (input.highlighted + RowCount - 1) % RowCount;
            return SlotKeep;
        case SDLK_DOWN: case SDLK_KP2:
            if (rowAt < 0) input.highlighted = (input.highlighted + 1) % RowCount;
            return SlotKeep;
        default: return SlotKeep;
        }
    default: return SlotKeep;
    }
}

void runLoadScreen() { runSlotLoop(false); }

void runSaveScreen() { runSlotLoop(true); }

void runSlotScreen(int save) { runSlotLoop(save != 0); }

bool continueGame() {
    if (!loadIntoPlay(loadAutoSlot)) return false;
    progressResumed();
    return true;
}

void drawSlotScreenOnce(int save, int highlighted) {
    SlotTexts texts;
    buildSlotLabels(texts, save != 0);
    if (!AppState.gameRunning) setMenuLight();
    drawSlotFrame(texts, save != 0, highlighted);
    freeSlotLabels(texts);
}
