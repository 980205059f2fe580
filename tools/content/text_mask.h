// Text rasterised with FreeType into coverage masks, for the pictures the content tool paints.
#pragma once
#include <ft2build.h>
#include FT_FREETYPE_H

#include <string>
#include <vector>

// Coverage per pixel in 0..1, rows top first.
struct Mask {
    int width, height;
    std::vector<float> values;

    Mask(int w, int h) : width(w), height(h), values(static_cast<size_t>(w) * h, 0.0f) {}
    float& at(int x, int y) { return values[static_cast<size_t>(y) * width + x]; }
    // The coverage at (x, y), 0 outside the mask.
    float sample(int x, int y) const {
        return x < 0 || y < 0 || x >= width || y >= height ? 0.0f : values[static_cast<size_t>(y) * width + x];
    }
};

// One TrueType font file, drawn at any pixel size.
class TextFont {
public:
    TextFont() = default;
    TextFont(const TextFont&) = delete;
    TextFont& operator=(const TextFont&) = delete;
    ~TextFont();

    // Opens the font; false after a one-line message naming the file.
    bool open(const std::string& path);
    // Advance width in pixels of `text` (ASCII) at `pixelSize`, with `tracking` pixels added
    // between letters and the font's kerning applied.
    float width(const char* text, int pixelSize, float tracking);
    // Height in pixels of the capital H at `pixelSize`.
    float capHeight(int pixelSize);
    // Draws the coverage of `text` into `mask` (keeping the larger value), the pen starting at
    // `x` on the baseline `baseline`.
    void draw(Mask& mask, const char* text, int pixelSize, float x, float baseline, float tracking);
    // The same, centred on the column `centreX`.
    void drawCentred(Mask& mask, const char* text, int pixelSize, float centreX, float baseline, float tracking);

private:
    // The font's kerning in pixels between two glyphs (0 for the first letter).
    float kerning(FT_UInt previous, FT_UInt index);

    FT_Library library_ = nullptr;
    FT_Face face_ = nullptr;
};
