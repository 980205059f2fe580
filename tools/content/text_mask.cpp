// Text rasterised with FreeType into coverage masks.
#include "text_mask.h"

#include <cmath>
#include <cstdio>

// The face belongs to the library, so it is released first.
TextFont::~TextFont() {
    if (face_) FT_Done_Face(face_);
    if (library_) FT_Done_FreeType(library_);
}

// The library is created on the first call and reused. Opening again drops the previous face
// first, so after a failed open face_ is null.
bool TextFont::open(const std::string& path) {
    if (!library_ && FT_Init_FreeType(&library_) != 0) {
        // Reset to null so the next open tries to start FreeType again.
        library_ = nullptr;
        fprintf(stderr, "TextFont: cannot start FreeType\n");
        return false;
    }
    if (face_) FT_Done_Face(face_);
    face_ = nullptr;
    if (FT_New_Face(library_, path.c_str(), 0, &face_) != 0) {
        face_ = nullptr;
        fprintf(stderr, "TextFont: %s: cannot open the font\n", path.c_str());
        return false;
    }
    return true;
}

float TextFont::kerning(FT_UInt previous, FT_UInt index) {
    if (!previous || !FT_HAS_KERNING(face_)) return 0;
    FT_Vector kern;
    FT_Get_Kerning(face_, previous, index, FT_KERNING_DEFAULT, &kern);
    // FreeType gives kerning in 26.6 fixed point; /64 converts it to pixels.
    return kern.x / 64.0f;
}

// Follows draw's pen steps, so drawCentred centres on the drawn text. Tracking goes only between
// letters: two glyphs with advance 10 and tracking 2 give 22. A glyph that fails to load adds its
// kerning and tracking but no advance.
float TextFont::width(const char* text, int pixelSize, float tracking) {
    FT_Set_Pixel_Sizes(face_, 0, static_cast<FT_UInt>(pixelSize));
    float pen = 0;
    FT_UInt previous = 0;
    for (const char* c = text; *c; ++c) {
        FT_UInt index = FT_Get_Char_Index(face_, static_cast<unsigned char>(*c));
        pen += kerning(previous, index);
        if (FT_Load_Glyph(face_, index, FT_LOAD_NO_HINTING) == 0) pen += face_->glyph->advance.x / 64.0f;
        if (c[1]) pen += tracking;
        previous = index;
    }
    return pen;
}

float TextFont::capHeight(int pixelSize) {
    FT_Set_Pixel_Sizes(face_, 0, static_cast<FT_UInt>(pixelSize));
    // Falls back to a fixed fraction of the size when H cannot be loaded.
    if (FT_Load_Char(face_, 'H', FT_LOAD_NO_HINTING) != 0) return 0.73f * pixelSize;
    // The top of the H above the baseline, in 26.6 units, converted to pixels.
    return face_->glyph->metrics.horiBearingY / 64.0f;
}

// For each glyph: add the kerning, shift the outline by the pen's fraction, render it, and merge
// its bitmap into the mask at the whole-pixel pen position.
void TextFont::draw(Mask& mask, const char* text, int pixelSize, float x, float baseline, float tracking) {
    FT_Set_Pixel_Sizes(face_, 0, static_cast<FT_UInt>(pixelSize));
    float pen = x;
    FT_UInt previous = 0;
    for (const char* c = text; *c; ++c) {
        FT_UInt index = FT_Get_Char_Index(face_, static_cast<unsigned char>(*c));
        pen += kerning(previous, index);
        previous = index;
        // The outline is moved by the pen's fraction so letters keep their exact spacing.
        float whole = std::floor(pen);
        // The shift is in 1/64 pixel. Example: pen 10.3 gives whole 10 and shift lround(19.2) =
        // 19.
        FT_Vector shift = {static_cast<FT_Pos>(std::lround((pen - whole) * 64)), 0};
        FT_Set_Transform(face_, nullptr, &shift);
        // A glyph that fails to load is skipped with no advance and no tracking.
        if (FT_Load_Glyph(face_, index, FT_LOAD_RENDER | FT_LOAD_NO_HINTING) != 0) continue;
        const FT_GlyphSlot g = face_->glyph;
        const FT_Bitmap& b = g->bitmap;
        // bitmap_top is the height from the baseline up to the bitmap's top row, and mask rows run
        // top first, so it is subtracted.
        int left = static_cast<int>(whole) + g->bitmap_left, top = static_cast<int>(std::lround(baseline)) - g->bitmap_top;
        for (unsigned row = 0; row < b.rows; ++row)
            for (unsigned col = 0; col < b.width; ++col) {
                int px = left + static_cast<int>(col), py = top + static_cast<int>(row);
                // Pixels outside the mask are dropped.
                if (px < 0 || py < 0 || px >= mask.width || py >= mask.height) continue;
                // Rows are `pitch` bytes apart, which can be more than `width`.
                float coverage = b.buffer[row * b.pitch + col] / 255.0f;
                float& a = mask.at(px, py);
                // Taking the larger value keeps overlapping glyphs at most fully covered instead
                // of summing.
                if (coverage > a) a = coverage;
            }
        pen += g->advance.x / 64.0f;
        if (c[1]) pen += tracking;
    }
    // The shift is cleared so later loads, such as those in width and capHeight, are not offset.
    FT_Set_Transform(face_, nullptr, nullptr);
}

void TextFont::drawCentred(Mask& mask, const char* text, int pixelSize, float centreX, float baseline, float tracking) {
    // Measured at the same size and tracking, then started half the width to the left.
    draw(mask, text, pixelSize, centreX - width(text, pixelSize, tracking) / 2, baseline, tracking);
}
