// A timed line of news at the foot of the screen.
#include "ui/notice.h"

#include "app/base/app_state.h"
#include "engine/gl_font_truetype.h"
#include "engine/gl_screen.h"
#include "ui/fitted_text.h"
#include "ui/overlay.h"
#include "ui/style_fonts.h"

namespace {

struct Notice {
    GLFontTrueType font;
    std::string text;
    FittedText lines;
    bool trouble = false;
    bool built = false;
    float left = 0;  // ticks before it is gone
} Shown;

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
    return Shown.left > 0 ? Shown.text : none;
}

void clearNotice() { Shown.left = 0; }

void drawNotice(int bottom) {
    if (Shown.left <= 0) return;
    if (!Shown.built) build();
    int W = ScreenWidth2D, H = ScreenHeight2D;
    // Above the foot, where the waiting screens' prompt and the copyright line stand.
    if (bottom < 0) bottom = H - scaledPixels(40);
    int height = fittedHeight(Shown.font, Shown.lines);
    int width = fittedWidth(Shown.font, Shown.lines), margin = scaledPixels(10);
    float alpha = Shown.left < NoticeFadeTicks ? Shown.left / NoticeFadeTicks : 1.0f;
    drawPanel((W - width) / 2.0f - margin, static_cast<float>(bottom - height - margin / 2), (W + width) / 2.0f + margin,
              static_cast<float>(bottom + margin / 2), alpha);
    Shown.font.alpha = alpha;
    drawFittedText(Shown.font, Shown.lines, 0, bottom - height, W, 0);
    Shown.font.alpha = 1;
    Shown.left -= AppState.FrameStep;
}

void closeNoticeFont() {
    releaseFont(Shown.font);
    Shown.built = false;
}
