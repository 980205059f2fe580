// Style fonts: one GLFontTrueType per font.ini section.
#include "ui/style_fonts.h"

#include <algorithm>
#include <cstdio>

#include "engine/gl_font_truetype.h"
#include "engine/gl_screen.h"

namespace {
// Indexed by FontStyleId; the fonts stay open from openStyleFonts until closeStyleFonts, and
// styleFont hands out references into this array.
GLFontTrueType StyleFonts[FontStyleCount];
}

bool openStyleFonts() {
    for (int i = 0; i < FontStyleCount; ++i) {
        const FontStyle& style = FontStyles[i];
        // A failure returns at once, so the fonts opened before it stay open until closeStyleFonts
        // releases them.
        if (!applyScaledStyle(StyleFonts[i], static_cast<FontStyleId>(i))) {
            std::fprintf(stderr, "openStyleFonts: %s: cannot open font file '%s' at size %d\n",
                         fontStyleSection(static_cast<FontStyleId>(i)), style.font.c_str(), style.size);
            return false;
        }
    }
    return true;
}

void closeStyleFonts() {
    for (GLFontTrueType& font : StyleFonts) releaseFont(font);
}

GLFontTrueType& styleFont(FontStyleId id) { return StyleFonts[id]; }

float interfaceScale() {
    // At 1280x720 the ratios are 2.0 and 1.5, giving 1.5; at 800x400 they are 1.25 and 0.83, and
    // the result is clamped up to 1.
    float scale = std::min(ScreenWidth2D / 640.0f, ScreenHeight2D / 480.0f);
    return scale > 1.0f ? scale : 1.0f;
}

// Rounds to the nearest pixel: 7 pixels at scale 1.5 is 10.5, plus 0.5 gives 11.
int scaledPixels(float pixels) { return static_cast<int>(pixels * interfaceScale() + 0.5f); }

namespace {
const float BigMessageGrowth = 1.5f;
}  // namespace

int applyScaledStyle(GLFontTrueType& font, FontStyleId id, float factor) {
    FontStyle style = FontStyles[id];
    // The big messages grow less: a line of them must still fit one page of the font's atlas.
    float scale = id == FontGameBig ? std::min(interfaceScale(), BigMessageGrowth) : interfaceScale();
    style.size = static_cast<int>(style.size * scale * factor + 0.5f);
    // Shadow offsets follow the screen scale but not `factor`, so a smaller font keeps the shadow
    // distance of its screen.
    for (int& offset : style.shadowOffset) offset = static_cast<int>(offset * scale + 0.5f);
    return applyFontStyle(font, style);
}

void setWarningColours(GLFontTrueType& font) {
    const float top[3] = {1.0f, 0.72f, 0.62f}, bottom[3] = {0.95f, 0.38f, 0.3f};
    for (int i = 0; i < 3; ++i) {
        font.topColour[i] = top[i];
        font.bottomColour[i] = bottom[i];
    }
}
