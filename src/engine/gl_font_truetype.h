// 2D text: strings rendered once with SDL_ttf into 256x256 atlas pages, drawn as gradient quads.
#pragma once
#include <GL/gl.h>
#include <SDL/SDL.h>
#include <SDL/SDL_ttf.h>

#include "app/base/settings.h"
#include "app/base/wide_string.h"
#include "app/base/zev_list.h"
#include "engine/gl_name.h"

// Side of an atlas page in texels.
const int FontPageSize = 256;
// Line height assumed for a font that is not open and has no size.
const int DefaultLineHeight = 24;

// One string placed on a page: top-left texel of its first column and its size in pixels.
struct GLFontTrueTypeString {
    int id = -1;
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// One 256x256 atlas page (32 bits; R = G = B = 255 where there is coverage, A = coverage).
struct GLFontTrueTypeBuffer {
    SDL_Surface* surface = nullptr;  // made when the first string is placed
    int cursorX = 0;                 // next free column
    int cursorY = 0;                 // top of the current shelf
    int shelfBottom = 0;             // lowest row used on the current shelf (exclusive)
    GLName glName = NoGLName;        // not uploaded (or uploaded in a context that is gone)
    CList<GLFontTrueTypeString> strings;

    GLFontTrueTypeBuffer() = default;
    GLFontTrueTypeBuffer(const GLFontTrueTypeBuffer&) = delete;
    GLFontTrueTypeBuffer& operator=(const GLFontTrueTypeBuffer&) = delete;
    // Frees the pixels; the GL texture is deleted by releaseFont/releaseTextTextures.
    ~GLFontTrueTypeBuffer();
};

// One font at one size with its own atlas and drawing colours.
class GLFontTrueType {
public:
    TTF_Font* font = nullptr;
    CList<GLFontTrueTypeBuffer> pages;
    int style = TTF_STYLE_NORMAL;
    int size = 0;
    float topColour[3] = {1, 1, 1};
    float bottomColour[3] = {1, 1, 1};
    float alpha = 1.0f;
    float shadowColour[3] = {0, 0, 0};
    int shadowOffset[2] = {0, 0};

    GLFontTrueType() = default;
    GLFontTrueType(const GLFontTrueType&) = delete;
    GLFontTrueType& operator=(const GLFontTrueType&) = delete;
    // Frees the pages' pixels and closes the font (GL textures must go through releaseFont).
    ~GLFontTrueType();
};

// Starts SDL_ttf: 1, or 0 after "Couldn't initialize TTF: ..." on standard error.
int initText();
void quitText();

// Opens a TrueType file (plain or "zip:" path) at `size` points, closing a font opened
// before; 1, or 0 when the file cannot be opened or read as a font (no message).
int openFont(GLFontTrueType& font, const char* path, int size);
// Opens the style's font file at its size and takes its colours and shadow offset (alpha 1,
// black shadow). 1 or 0 as openFont.
int applyFontStyle(GLFontTrueType& font, const FontStyle& style);
void closeFont(GLFontTrueType& font);

// Renders a UTF-16 / UTF-8 string in white and places it in the atlas; its id, or -1 when it
// cannot be rendered or placed even on a new page.
int addText(GLFontTrueType& font, const char16_t* text);
int addText(GLFontTrueType& font, const WideString& text);
int addTextUTF8(GLFontTrueType& font, const char* text);

// Places a rendered image (any SDL surface with alpha) on `page` by shelf packing in column
// order, wrapping a long string onto the next shelves; the new id, or -1 when it does not fit.
int placeTextImage(GLFontTrueTypeBuffer& page, SDL_Surface* image);
// The id the next placed string will get (one counter shared by every font).
int nextTextId();

// Uploads every page of the font (again after the GL context was re-created: a page whose
// texture belonged to the old context gets a fresh one).
void uploadTexts(GLFontTrueType& font);
// Deletes every page's GL texture of the current context, keeping the pixels.
void releaseTextTextures(GLFontTrueType& font);
// Deletes every text of the font (its pages and their textures); the font stays open for new ones.
void clearTexts(GLFontTrueType& font);
// Size in pixels of the string with that id; 0 when unknown.
int textWidth(const GLFontTrueType& font, int id);
int textHeight(const GLFontTrueType& font, int id);
// Draws the string inside the 2D layer at (x, y), centred in the box on the chosen axes
// (integer halves), with the vertical gradient and, when both offsets are non-zero, the shadow.
// Leaves the GL state as it found it, so the caller's next quad draws as it would without the text.
void drawText(const GLFontTrueType& font, int id, int x, int y, int boxWidth, int boxHeight,
              int centreX, int centreY);
// Height in pixels of one line of the font, the pitch its layouts use; for a font that is not open,
// 1.2 x the point size it had (about what SDL_ttf gives), or DefaultLineHeight without one.
int fontLineHeight(const GLFontTrueType& font);
// Frees every page (pixels, GL texture, strings), then closes the font.
void releaseFont(GLFontTrueType& font);
// One glyph rendered white, owned by the caller; null when it cannot be rendered.
SDL_Surface* renderGlyph(GLFontTrueType& font, Uint16 character);
