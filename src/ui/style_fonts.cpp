// Style fonts: one GLFontTrueType per font.ini section.
#include "ui/style_fonts.h"

#include <cstdio>

#include "engine/gl_font_truetype.h"

namespace {
GLFontTrueType StyleFonts[FontStyleCount];
}

bool openStyleFonts() {
    for (int i = 0; i < FontStyleCount; ++i) {
        const FontStyle& style = FontStyles[i];
        if (!applyFontStyle(StyleFonts[i], style)) {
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
