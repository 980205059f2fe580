// The credits and the level-code entry.
#include "ui/menu_screens.h"

#include <GL/gl.h>
#include <SDL/SDL.h>

#include <cstdio>
#include <string>
#include <vector>

#include "app/base/app_state.h"
#include "app/base/frame_clock.h"
#include "app/base/game_texts.h"
#include "app/base/language_table.h"
#include "app/base/settings.h"
#include "engine/gl_font_truetype.h"
#include "engine/gl_screen.h"
#include "game/level_file.h"
#include "scene/board_camera.h"
#include "scene/menu_scene.h"
#include "sound/sound_manager.h"
#include "ui/menu.h"
#include "ui/modal_frame.h"
#include "ui/overlay.h"
#include "ui/style_fonts.h"

namespace {

// Lines beyond this count in the credits file are not read.
const int MaxCreditLines = 200;
// Height of an empty credits line before scaledPixels scales it to the screen.
const int GapLine = 32;

// One line of the credits file: an empty line is a gap that only takes height, a line starting
// with '*' is a heading in the big font, and any other line is in the small font. text is the
// index addText gave in that font, or -1.
struct CreditLine {
    bool heading = false;
    bool gap = false;
    int text = -1;
};

// The texts are only added to the fonts here; the caller uploads them. A missing file gives an
// empty list, so the screen shows the scene alone until a key or a click.
std::vector<CreditLine> readCredits(GLFontTrueType& big, GLFontTrueType& small) {
    std::vector<CreditLine> lines;
    std::string path = "data/credit_" + Config.lang + ".txt";
    UnicodeTextFile file;
    if (!openUnicodeFile(file, path.c_str())) {
        std::fprintf(stderr, "Credit file not found !!!\n");
        return lines;
    }
    std::u16string text;
    while (static_cast<int>(lines.size()) < MaxCreditLines && readUnicodeLine(file, text)) {
        CreditLine line;
        if (text.empty()) {
            line.gap = true;
        } else if (text[0] == u'*') {
            line.heading = true;
            // The asterisk is dropped. A lone '*' keeps text -1 but still takes a heading's line
            // height.
            line.text = text.size() > 1 ? addText(big, text.c_str() + 1) : -1;
        } else {
            line.text = addText(small, text.c_str());
        }
        lines.push_back(line);
    }
    closeUnicodeFile(file);
    return lines;
}

// Alpha ramps over the top and bottom 64 pixels: a line at y = 32 gets 32/63, about 0.51. Lines
// partly off screen give values below 0 (y = -10 gives about -0.16), which the caller clamps to 0.
float fadeAt(float y, int height, int H) {
    if (y < 64) return y / 63.0f;
    if (y + height > H - 64) return (H - (y + height)) / 63.0f;
    return 1.0f;
}

// Lines are stacked down from `top`, each advancing y by its own height, so a gap shifts every
// later line down.
void drawCredits(const std::vector<CreditLine>& lines, GLFontTrueType& big, GLFontTrueType& small, float top) {
    int W = ScreenWidth2D, H = ScreenHeight2D;
    float y = top;
    for (const CreditLine& line : lines) {
        GLFontTrueType& font = line.heading ? big : small;
        int height = line.gap ? scaledPixels(GapLine) : fontLineHeight(font);
        // Only lines overlapping the window are drawn; gaps never draw.
        if (!line.gap && y < H && y + height > 0) {
            float alpha = fadeAt(y, height, H);
            font.alpha = alpha < 0 ? 0 : alpha > 1 ? 1 : alpha;
            drawText(font, line.text, 0, static_cast<int>(y), W, height, 1, 0);
        }
        y += height;
    }
    // Both fonts are left opaque for whatever draws with them next.
    big.alpha = small.alpha = 1;
}

// Drains the queue: true on a key release, or a button release after a press seen here.
bool endRequested(bool& pressed) {
    SDL_Event e;
    bool end = false;
    while (SDL_PollEvent(&e)) {
        if (e.type == SDL_KEYUP) end = true;
        // `pressed` lives in the caller across frames, so a press in one frame and its release in
        // a later one still end the screen. A release with no press seen here, such as the end of
        // the click that opened the screen, is ignored.
        if (e.type == SDL_MOUSEBUTTONDOWN) pressed = true;
        if (e.type == SDL_MOUSEBUTTONUP && pressed) end = true;
    }
    return end || AppState.quitRequested;
}

// Searches every level set in order for the code; the set that holds it stays loaded.
int findCodeInLevelSets(const char code[5]) {
    // Each set is loaded in turn through Config.langLevel. A set that fails to load is skipped. On
    // a miss, the set chosen before is loaded again.
    int previous = Config.langLevel;
    for (int set = 0; set < LevelSets.count; ++set) {
        Config.langLevel = set;
        int index;
        if (loadConfiguredLevelSet() && findLevelByCode(code, index)) return index;
    }
    Config.langLevel = previous;
    loadConfiguredLevelSet();
    return -1;
}

}  // namespace

// A lowercase letter becomes its capital by offset: 'c' - 'a' + 'A' gives 'C'. At cell 4 the cell
// stays put, so further letters overwrite the fifth.
bool typeCodeLetter(char code[5], int& cell, int unicode) {
    char letter;
    if (unicode >= 'a' && unicode <= 'z') letter = static_cast<char>(unicode - 'a' + 'A');
    else if (unicode >= 'A' && unicode <= 'Z') letter = static_cast<char>(unicode);
    else return false;
    code[cell] = letter;
    if (cell < 4) ++cell;
    return true;
}

void creditsScreen() {
    GLFontTrueType big, small;
    applyScaledStyle(big, FontCreditBig);
    applyScaledStyle(small, FontCreditSmall);
    std::vector<CreditLine> lines = readCredits(big, small);
    uploadTexts(big);
    uploadTexts(small);
    int total = 0;
    // total is the full height of the text: the distance it scrolls before starting over.
    for (const CreditLine& line : lines) total += line.gap ? scaledPixels(GapLine) : fontLineHeight(line.heading ? big : small);
    // The text starts 16 pixels below the window, so the first line enters from below.
    float top = static_cast<float>(Config.height + 16);
    bool pressed = false;
    resetFrameClock();
    while (!endRequested(pressed)) {
        modalFrameTick();
        // The scroll is 0.45 pixels per tick, scaled by this frame's step, so the speed does not
        // depend on the frame rate.
        top -= 0.45f * AppState.FrameStep;
        // Once the last line has passed above the top, the text starts again from below.
        if (top <= -static_cast<float>(total)) top = static_cast<float>(Config.height + 16);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        setMenuCamera();
        // Without the title object: the lines scroll through the whole window, and golden
        // headings passing over the golden title could not be read.
        drawMenuScene(AppState.animClock, false);
        begin2D();
        drawCredits(lines, big, small, top);
        int x, y;
        SDL_GetMouseState(&x, &y);
        drawPointer(x, y, 8);
        end2D();
        SDL_GL_SwapBuffers();
    }
    releaseFont(big);
    releaseFont(small);
}

namespace {

// letters[k] is the index of capital letter k in the big font. unknown stays -1 while no refusal
// is shown.
struct CodeTexts {
    GLFontTrueType big, small, warning;
    int message = -1, unknown = -1;
    int letters[26];
};

void buildCodeTexts(CodeTexts& t) {
    applyScaledStyle(t.big, FontMenuBig);
    applyScaledStyle(t.small, FontMenuSmall);
    // The warning font is not uploaded here: it has no text until showUnknownCode.
    applyScaledStyle(t.warning, FontMenuSmall);
    // The refusal reads in a warm red, apart from the blue of the instruction.
    setWarningColours(t.warning);
    t.message = addText(t.small, gameText(TextMessageCode));
    for (int k = 0; k < 26; ++k) {
        char16_t text[2] = {static_cast<char16_t>(u'A' + k), 0};
        t.letters[k] = addText(t.big, text);
    }
    uploadTexts(t.big);
    uploadTexts(t.small);
}

// "No level has the code ABCDE": the language's line with the typed code in place of its %s.
void showUnknownCode(CodeTexts& t, const char code[5]) {
    // typed is the five code characters widened to char16_t.
    std::u16string line = gameText(TextMessageCodeUnknown).str(), typed(code, code + 5);
    size_t at = line.find(u"%s");
    if (at != std::u16string::npos) line.replace(at, 2, typed);
    else line += u" " + typed;
    // Clearing first keeps only the latest refusal, so repeated misses do not pile up texts in the
    // font.
    clearTexts(t.warning);
    t.unknown = addText(t.warning, line.c_str());
    uploadTexts(t.warning);
}

void drawCodeFrame(CodeTexts& t, const char code[5], int cell) {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    setMenuCamera();
    drawMenuScene(AppState.animClock, false);
    // w, the big font's line height, is the width of one code cell.
    int W = ScreenWidth2D, H = ScreenHeight2D, w = fontLineHeight(t.big), box = scaledPixels(24);
    begin2D();
    drawText(t.small, t.message, 0, 0, W, H - scaledPixels(64), 1, 1);
    // The five cells are centred: with W = 1280 and w = 60, left is (1280 - 300) / 2 = 490.
    float left = (W - 5.0f * w) / 2;
    // The bar reaches half a cell past each side of the current cell, and from 1.5 w above the
    // centre to 2.5 w below it. For cell 0 with the numbers above, x runs from 460 to 580.
    drawSelection(left + cell * w - w / 2.0f, H / 2.0f - w / 2.0f - w, left + (cell + 1) * w + w / 2.0f,
                  H / 2.0f + w / 2.0f + 2 * w);
    // code[i] - 'A' stays in 0..25 because the code starts as "AAAAA" and only typeCodeLetter
    // writes capitals into it.
    for (int i = 0; i < 5; ++i) drawText(t.big, t.letters[code[i] - 'A'], static_cast<int>(left) + i * w, H / 2, box, box, 1, 1);
    if (t.unknown >= 0) drawText(t.warning, t.unknown, 0, H / 2 + 3 * w, W, w, 1, 1);
    end2D();
    SDL_GL_SwapBuffers();
}

}  // namespace

// Keys are read as unicode only while SDL_EnableUNICODE is on, so it is switched off again before
// returning.
int codeEntryScreen() {
    CodeTexts t;
    buildCodeTexts(t);
    char code[5] = {'A', 'A', 'A', 'A', 'A'};
    int cell = 0, result = -1;
    bool done = false;
    SDL_EnableUNICODE(1);
    resetFrameClock();
    while (!done && !AppState.quitRequested) {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            // Typing again takes the refusal of the last code away.
            if (e.type == SDL_KEYDOWN && typeCodeLetter(code, cell, e.key.keysym.unicode)) t.unknown = -1;
            if (e.type != SDL_KEYUP) continue;
            SDLKey key = e.key.keysym.sym;
            // Backspace only moves left; the letter stays.
            if ((key == SDLK_BACKSPACE || key == SDLK_LEFT) && cell > 0) --cell;
            if (key == SDLK_RIGHT && cell < 4) ++cell;
            if (key == SDLK_ESCAPE) done = true;
            if (key == SDLK_RETURN || key == SDLK_KP_ENTER) {
                result = findCodeInLevelSets(code);
                // A code no level has is said so here, and the player may try another.
                if (result < 0) showUnknownCode(t, code);
                // On a miss the loop goes on, with the refusal shown.
                done = result >= 0;
            }
        }
        modalFrameTick();
        drawCodeFrame(t, code, cell);
    }
    SDL_EnableUNICODE(0);
    // Item 420 of OptionsPage gets the value id Config.langLevel + 100. The Options page then
    // shows whichever set is configured now: the set found, or the one restored.
    chooseMenuValue(OptionsPage, 420, Config.langLevel + 100);
    for (GLFontTrueType* font : {&t.big, &t.small, &t.warning}) releaseFont(*font);
    return result;
}
