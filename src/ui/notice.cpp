// A timed line of news at the foot of the screen.
#include "ui/notice.h"

#include "app/base/app_state.h"
#include "engine/gl_font_truetype.h"
#include "engine/gl_screen.h"
#include "ui/fitted_text.h"
#include "ui/overlay.h"
#include "ui/style_fonts.h"

namespace {

// Shown is the one notice. While built is false, its font is rebuilt lazily at the next draw, so
// showNotice does no GL work.
struct Notice {
    GLFontTrueType font;
    std::string text;
    FittedText lines;
    bool trouble = false;
    bool built = false;
    // Counts down from NoticeTicks + NoticeFadeTicks, which is 270.
    float left = 0;  // ticks before it is gone
} Shown;

// The font is released and styled again each time, so a trouble notice's red does not carry over
// to the next notice.
void build() {
    releaseFont(Shown.font);
    applyScaledStyle(Shown.font, FontMenuSmall);
    if (Shown.trouble) setWarningColours(Shown.font);
    Shown.lines = addFittedTextUTF8(Shown.font, Shown.text, lineRoom(ScreenWidth2D));
    uploadTexts(Shown.font);
    Shown.built = true;
}

}  // namespace

void showNotice(const std::string& text, bool trouble) {
    Shown.text = text;
    Shown.trouble = trouble;
    Shown.left = NoticeTicks + NoticeFadeTicks;
    Shown.built = false;
}

const std::string& noticeText() {
    static const std::string none;
    // A static empty string keeps the returned reference valid after the notice fades.
    return Shown.left > 0 ? Shown.text : none;
}

void clearNotice() { Shown.left = 0; }

int drawFootLines(GLFontTrueType& font, const FittedText& lines, int bottom, float alpha) {
    int W = ScreenWidth2D;
    int height = fittedHeight(font, lines);
    int width = fittedWidth(font, lines), margin = scaledPixels(10);
    // The panel reaches half a margin above and below the text, and a whole margin to each side.
    int top = bottom - height - margin / 2;
    drawPanel((W - width) / 2.0f - margin, static_cast<float>(top), (W + width) / 2.0f + margin,
              static_cast<float>(bottom + margin / 2), alpha);
    font.alpha = alpha;
    drawFittedText(font, lines, 0, bottom - height, W, 0);
    font.alpha = 1;
    return top;
}

void drawNotice(int bottom) {
    if (Shown.left <= 0) return;
    if (!Shown.built) build();
    // Above the foot, where the waiting screens' prompt and the copyright line stand.
    if (bottom < 0) bottom = footLine();
    // The notice is fully opaque until its last 30 ticks. With 15 left, alpha is 15/30 = 0.5.
    drawFootLines(Shown.font, Shown.lines, bottom, Shown.left < NoticeFadeTicks ? Shown.left / NoticeFadeTicks : 1.0f);
    // The countdown comes after drawing, so every shown notice is drawn at least once.
    Shown.left -= AppState.FrameStep;
}

int footLine() { return ScreenHeight2D - scaledPixels(40); }

void closeNoticeFont() {
    releaseFont(Shown.font);
    Shown.built = false;
}
