// The won level's figures, the prompt to go on and the demo's line.
#include "ui/level_summary.h"

#include <GL/gl.h>

#include <algorithm>
#include <cstdio>

#include "app/base/app_state.h"
#include "app/base/game_texts.h"
#include "engine/gl_font_truetype.h"
#include "engine/gl_screen.h"
#include "ui/overlay.h"
#include "ui/style_fonts.h"

namespace {

// Ticks a waiting screen stays quiet before it says how to go on, and how long the prompt
// takes to fade in: a player who knows presses before it shows.
const float PromptDelay = 90;
// The prompt's alpha goes from 0 to 1 over these ticks. For example, waited = 105 gives (105 - 90)
// / 30 = 0.5.
const float PromptFade = 30;

struct SummaryLine {
    // A value of -1 marks a line with only a label, drawn centred across the screen.
    int label = -1, value = -1;
};

struct WaitingTexts {
    GLFontTrueType label, value, prompt;
    bool open = false;
    SummaryLine lines[MaxSummaryLines];
    int count = 0;
    // Created on first use by buildWaitPrompt and drawDemoLine and reset by endWaitingTexts; -1
    // means "not made yet".
    int continueText = -1, demoText = -1;
} Waiting;

bool openFonts() {
    if (Waiting.open) return true;
    // Opened once and kept open; the && stops at the first style that fails, and false means every
    // later call tries again.
    Waiting.open = applyScaledStyle(Waiting.label, FontGameSmall) && applyScaledStyle(Waiting.value, FontGameSmallNumber) &&
                   applyScaledStyle(Waiting.prompt, FontMenuSmall);
    return Waiting.open;
}

// Both columns share one row height: the taller of the two fonts plus 4 scaled pixels.
int lineHeight() { return std::max(fontLineHeight(Waiting.label), fontLineHeight(Waiting.value)) + scaledPixels(4); }

// Draws a text so that it ends at x = right.
void drawRightAligned(GLFontTrueType& font, int id, int right, int y, int height) {
    // The box starts at right minus the text's width and is exactly that wide, so the text ends at
    // `right`.
    drawText(font, id, right - textWidth(font, id), y, textWidth(font, id), height, 0, 1);
}

int addPromptText(TextId id) {
    if (!openFonts()) return -1;
    int text = addText(Waiting.prompt, gameText(id));
    // The prompt font is uploaded after each new prompt text.
    uploadTexts(Waiting.prompt);
    return text;
}

// The prompt's line at the bottom of the screen, with the given opacity.
void drawBottomLine(int text, float alpha) {
    Waiting.prompt.alpha = alpha;
    int height = fontLineHeight(Waiting.prompt);
    drawText(Waiting.prompt, text, 0, ScreenHeight2D - height - scaledPixels(12), ScreenWidth2D, height, 1, 1);
    // The alpha is set back to 1 so later users of the prompt font draw opaque.
    Waiting.prompt.alpha = 1;
}

}  // namespace

std::string formatPlayTime(float seconds) {
    // Negative times show as 0:00, and fractions are dropped: 125.7 gives "2:05".
    long whole = seconds > 0 ? static_cast<long>(seconds) : 0;
    char text[32];
    std::snprintf(text, sizeof text, "%ld:%02ld", whole / 60, whole % 60);
    return text;
}

void buildLevelSummary() {
    addSummaryLine(gameText(TextMoves), std::to_string(AppState.moves));
    addSummaryLine(gameText(TextUndos), std::to_string(AppState.undos));
    addSummaryLine(gameText(TextTime), formatPlayTime(AppState.playSeconds));
}

void addSummaryLine(const WideString& label, const std::string& value) {
    // Lines past MaxSummaryLines, or any line when the fonts cannot open, are dropped without a
    // word.
    if (Waiting.count >= MaxSummaryLines || !openFonts()) return;
    SummaryLine& line = Waiting.lines[Waiting.count++];
    line.label = addText(Waiting.label, label);
    line.value = value.empty() ? -1 : addTextUTF8(Waiting.value, value.c_str());
    uploadTexts(Waiting.label);
    uploadTexts(Waiting.value);
}

int levelSummaryHeight() { return Waiting.count > 0 ? Waiting.count * lineHeight() + 2 * scaledPixels(8) : 0; }

void drawLevelSummary(int y) {
    if (Waiting.count == 0) return;
    int half = ScreenWidth2D / 2, gap = scaledPixels(12), margin = scaledPixels(16);
    // A line without a value is centred; the panel is as wide as its widest half.
    int labels = 0, values = 0;
    for (int i = 0; i < Waiting.count; ++i) {
        const SummaryLine& line = Waiting.lines[i];
        int width = textWidth(Waiting.label, line.label);
        if (line.value < 0) {
            // A centred line's width is split across the two columns, less the gap that sets each
            // column off the middle. A width of 300 with gap 12 gives 138 a side, so the panel is
            // 300 plus both margins wide.
            labels = std::max(labels, width / 2 - gap);
            values = std::max(values, width / 2 - gap);
            continue;
        }
        labels = std::max(labels, width);
        values = std::max(values, textWidth(Waiting.value, line.value));
    }
    drawPanel(static_cast<float>(half - gap - labels - margin), static_cast<float>(y),
              static_cast<float>(half + gap + values + margin), static_cast<float>(y + levelSummaryHeight()));
    // The rows start 8 scaled pixels below the panel's top, the same padding levelSummaryHeight
    // adds at the bottom.
    int h = lineHeight(), top = y + scaledPixels(8);
    for (int i = 0; i < Waiting.count; ++i) {
        const SummaryLine& line = Waiting.lines[i];
        if (line.value < 0) {
            drawText(Waiting.label, line.label, 0, top + i * h, ScreenWidth2D, h, 1, 1);
            continue;
        }
        drawRightAligned(Waiting.label, line.label, half - gap, top + i * h, h);
        drawText(Waiting.value, line.value, half + gap, top + i * h, ScreenWidth2D, h, 0, 1);
    }
}

void buildWaitPrompt() {
    if (Waiting.continueText < 0) Waiting.continueText = addPromptText(TextPromptContinue);
}

void drawWaitPrompt(float waited) {
    // Nothing shows before PromptDelay or when buildWaitPrompt has not been called.
    if (waited < PromptDelay || Waiting.continueText < 0) return;
    drawBottomLine(Waiting.continueText, std::min(1.0f, (waited - PromptDelay) / PromptFade));
}

void drawDemoLine() {
    if (Waiting.demoText < 0) Waiting.demoText = addPromptText(TextMessageDemo);
    drawBottomLine(Waiting.demoText, 0.7f);
}

void endWaitingTexts() {
    // Only the texts go; the fonts stay open for the next waiting screen.
    if (!Waiting.open) return;
    clearTexts(Waiting.label);
    clearTexts(Waiting.value);
    clearTexts(Waiting.prompt);
    Waiting.count = 0;
    Waiting.continueText = Waiting.demoText = -1;
}

void closeWaitingFonts() {
    if (!Waiting.open) return;
    // The fonts are released and the line count and prompt ids reset, so a later openFonts starts
    // from empty.
    for (GLFontTrueType* f : {&Waiting.label, &Waiting.value, &Waiting.prompt}) releaseFont(*f);
    Waiting.open = false;
    Waiting.count = 0;
    Waiting.continueText = Waiting.demoText = -1;
}
