// 2D text: strings rendered once with SDL_ttf into 256x256 atlas pages, drawn as gradient quads.
#include "engine/gl_font_truetype.h"

#include <cstdio>

#include "app/base/file_access.h"
#include "app/base/wide_string.h"
#include "engine/gl_saved_state.h"
#include "engine/gl_screen.h"

namespace {

// The widest line a text may be: it goes on 256 x 256 pages column by column.
const long MaxTextWidth = 16384;

// How far from the pen a glyph of a sound font reaches at `size` points, with room to spare.
int glyphExtentLimit(int size) { return 8 * size + 64; }

// Ids are never reused, across every font of the program.
int TextIdCounter = 0;

SDL_Surface* makePageSurface() {
    return SDL_CreateRGBSurface(SDL_SWSURFACE, FontPageSize, FontPageSize, 32, 0x00FF0000,
                                0x0000FF00, 0x000000FF, 0xFF000000);
}

// Number of extra shelves a w-wide string starting at column x runs onto.
int wrapCount(int x, int w) {
    int overflow = x + w - FontPageSize;
    return overflow <= 0 ? 0 : (overflow + FontPageSize - 1) / FontPageSize;
}

bool fitsOnPage(const GLFontTrueTypeBuffer& page, int w, int h) {
    int x = page.cursorX, y = page.cursorY;
    if (w <= 0 || h <= 0 || y + h >= FontPageSize) return false;
    if (x + w < FontPageSize) return true;
    // A wrapped string continues one height lower per shelf; a taller string earlier on this
    // shelf would push the continuation further down than the drawing assumes.
    if (page.shelfBottom > y + h) return false;
    return y + h * (wrapCount(x, w) + 1) < FontPageSize;
}

// Alpha of the source pixel at (x, y), whatever the surface's layout.
Uint8 coverageAt(SDL_Surface* image, int x, int y) {
    const Uint8* p = static_cast<const Uint8*>(image->pixels) + y * image->pitch +
                     x * image->format->BytesPerPixel;
    Uint32 value = 0;
    switch (image->format->BytesPerPixel) {
        case 1: value = *p; break;
        case 2: value = *reinterpret_cast<const Uint16*>(p); break;
        case 3: value = p[0] | (p[1] << 8) | (p[2] << 16); break;
        default: value = *reinterpret_cast<const Uint32*>(p); break;
    }
    Uint8 r, g, b, a;
    SDL_GetRGBA(value, image->format, &r, &g, &b, &a);
    return a;
}

const GLFontTrueTypeString* findString(const GLFontTrueType& font, int id,
                                       const GLFontTrueTypeBuffer** pageOut) {
    if (id < 0) return nullptr;
    for (const GLFontTrueTypeBuffer& page : font.pages)
        for (const GLFontTrueTypeString& s : page.strings)
            if (s.id == id) {
                if (pageOut) *pageOut = &page;
                return &s;
            }
    return nullptr;
}

// Places a rendered string on the last page, or on a new one; frees the image.
int placeRendered(GLFontTrueType& font, SDL_Surface* image) {
    if (!image) return -1;
    int id = -1;
    if (!font.pages.empty()) id = placeTextImage(*font.pages.last(), image);
    if (id < 0) id = placeTextImage(font.pages.pushBack(), image);
    SDL_FreeSurface(image);
    return id;
}

// The string's pieces as textured quads displaced by (dx, dy); the gradient when `gradient`.
void drawPieces(const GLFontTrueType& font, const GLFontTrueTypeString& s, int x0, int y0,
                bool gradient) {
    const float texel = 1.0f / FontPageSize;
    int drawn = 0;
    for (int k = 0; drawn < s.width; ++k) {
        int sx = k == 0 ? s.x : 0;
        int sy = s.y + k * s.height;
        int columns = FontPageSize - sx;
        if (columns > s.width - drawn) columns = s.width - drawn;
        float u0 = sx * texel, u1 = (sx + columns) * texel;
        float v0 = sy * texel, v1 = (sy + s.height) * texel;
        int left = x0 + drawn, right = left + columns, top = y0, bottom = y0 + s.height;
        glBegin(GL_TRIANGLE_STRIP);
        if (gradient) glColor4f(font.topColour[0], font.topColour[1], font.topColour[2], font.alpha);
        glTexCoord2f(u0, v0);
        glVertex2i(left, top);
        glTexCoord2f(u1, v0);
        glVertex2i(right, top);
        if (gradient)
            glColor4f(font.bottomColour[0], font.bottomColour[1], font.bottomColour[2], font.alpha);
        glTexCoord2f(u0, v1);
        glVertex2i(left, bottom);
        glTexCoord2f(u1, v1);
        glVertex2i(right, bottom);
        glEnd();
        drawn += columns;
    }
}

}  // namespace

GLFontTrueTypeBuffer::~GLFontTrueTypeBuffer() {
    if (surface) SDL_FreeSurface(surface);
}

GLFontTrueType::~GLFontTrueType() {
    if (font && TTF_WasInit()) TTF_CloseFont(font);
}

int initText() {
    if (TTF_Init() < 0) {
        fprintf(stderr, "Couldn't initialize TTF: %s\n", SDL_GetError());
        return 0;
    }
    return 1;
}

void quitText() { TTF_Quit(); }

int openFont(GLFontTrueType& font, const char* path, int size) {
    closeFont(font);
    SDL_RWops* stream = openReadStream(path);
    if (!stream) return 0;
    font.font = TTF_OpenFontRW(stream, 1, size);
    if (!font.font) return 0;
    font.size = size;
    font.style = TTF_STYLE_NORMAL;
    TTF_SetFontStyle(font.font, font.style);
    // Without kerning a string's layout follows from its glyphs' metrics alone, which is what
    // lets safeToRender tell a string SDL_ttf would draw outside its own surface.
    TTF_SetFontKerning(font.font, 0);
    // A line is as high as the font says: a damaged height would ask for a huge surface.
    int height = TTF_FontHeight(font.font);
    if (height <= 0 || height > glyphExtentLimit(size)) {
        std::fprintf(stderr, "Couldn't use font %s: damaged metrics\n", path);
        closeFont(font);
        return 0;
    }
    return 1;
}

int applyFontStyle(GLFontTrueType& font, const FontStyle& style) {
    for (int i = 0; i < 3; ++i) {
        font.topColour[i] = style.colorTop[i];
        font.bottomColour[i] = style.colorBottom[i];
        font.shadowColour[i] = 0.0f;
    }
    font.shadowOffset[0] = style.shadowOffset[0];
    font.shadowOffset[1] = style.shadowOffset[1];
    font.alpha = 1.0f;
    return openFont(font, style.font.c_str(), style.size);
}

void closeFont(GLFontTrueType& font) {
    if (font.font) TTF_CloseFont(font.font);
    font.font = nullptr;
}

int nextTextId() { return TextIdCounter; }

int placeTextImage(GLFontTrueTypeBuffer& page, SDL_Surface* image) {
    if (!image || !fitsOnPage(page, image->w, image->h)) return -1;
    if (!page.surface) page.surface = makePageSurface();
    if (!page.surface) return -1;
    int w = image->w, h = image->h;
    int id = TextIdCounter++;
    page.strings.pushBack(GLFontTrueTypeString{id, page.cursorX, page.cursorY, w, h});

    if (SDL_MUSTLOCK(image)) SDL_LockSurface(image);
    auto* texels = static_cast<Uint8*>(page.surface->pixels);
    for (int column = 0; column < w; ++column) {
        if (page.shelfBottom < page.cursorY + h) page.shelfBottom = page.cursorY + h;
        for (int row = 0; row < h; ++row) {
            Uint8 a = coverageAt(image, column, row);
            Uint32 white = a ? 0x00FFFFFFu : 0u;
            auto* texel = reinterpret_cast<Uint32*>(texels + (page.cursorY + row) * page.surface->pitch) +
                          page.cursorX;
            *texel = white | (static_cast<Uint32>(a) << 24);
        }
        if (++page.cursorX == FontPageSize) {
            page.cursorX = 0;
            page.cursorY = page.shelfBottom;
        }
    }
    if (SDL_MUSTLOCK(image)) SDL_UnlockSurface(image);
    page.cursorX += 8;
    if (page.cursorX >= FontPageSize) page.cursorX = FontPageSize - 1;
    return id;
}

namespace {

// SDL_ttf's blended renderer places each glyph at its pen position plus its left bearing and
// moves only the first glyph right when that is negative: a damaged font whose later glyph
// reaches left of the pen's start (bearings below minus the advances so far) makes it write
// before its surface, and one with absurd metrics makes it ask for a surface of gigabytes (or
// of a negative size). Such a string is not rendered; neither is one with a glyph the font
// cannot load (the renderer refuses those itself).
bool safeToRender(const GLFontTrueType& font, const char16_t* text) {
    const int extent = glyphExtentLimit(font.size);
    long pen = 0;
    for (const char16_t* c = text; *c; ++c) {
        int minX, maxX, minY, maxY, advance;
        if (TTF_GlyphMetrics(font.font, *c, &minX, &maxX, &minY, &maxY, &advance) != 0) return false;
        for (int v : {minX, maxX, minY, maxY})
            if (v < -extent || v > extent) return false;
        if (advance < 0 || advance > extent || maxX < minX || maxY < minY) return false;
        if (c == text && minX < 0) pen -= minX;
        if (pen + minX < 0) return false;
        pen += advance;
        if (pen > MaxTextWidth) return false;
    }
    return true;
}

}  // namespace

int addText(GLFontTrueType& font, const char16_t* text) {
    if (!font.font || !text || !*text) return -1;
    if (!safeToRender(font, text)) {
        std::fprintf(stderr, "A text cannot be drawn with this font (damaged glyph metrics)\n");
        return -1;
    }
    SDL_Color white = {255, 255, 255, 0};
    return placeRendered(font, TTF_RenderUNICODE_Blended(font.font, reinterpret_cast<const Uint16*>(text), white));
}

int addText(GLFontTrueType& font, const WideString& text) { return addText(font, text.text()); }

int addTextUTF8(GLFontTrueType& font, const char* text) {
    if (!text) return -1;
    return addText(font, utf8ToUtf16(text).c_str());
}

void uploadTexts(GLFontTrueType& font) {
    GLint wrap = EdgeClampSupported ? GL_CLAMP_TO_EDGE : GL_CLAMP;
    for (GLFontTrueTypeBuffer& page : font.pages) {
        if (!page.surface) continue;
        deleteTextureName(page.glName);
        page.glName = genTextureName();
        glBindTexture(GL_TEXTURE_2D, page.glName);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, FontPageSize, FontPageSize, 0, GL_RGBA,
                     GL_UNSIGNED_BYTE, page.surface->pixels);
    }
}

void releaseTextTextures(GLFontTrueType& font) {
    for (GLFontTrueTypeBuffer& page : font.pages) deleteTextureName(page.glName);
}

void clearTexts(GLFontTrueType& font) {
    releaseTextTextures(font);
    font.pages.clear();
}

int textWidth(const GLFontTrueType& font, int id) {
    const GLFontTrueTypeString* s = findString(font, id, nullptr);
    return s ? s->width : 0;
}

int textHeight(const GLFontTrueType& font, int id) {
    const GLFontTrueTypeString* s = findString(font, id, nullptr);
    return s ? s->height : 0;
}

void drawText(const GLFontTrueType& font, int id, int x, int y, int boxWidth, int boxHeight,
              int centreX, int centreY) {
    const GLFontTrueTypeBuffer* page = nullptr;
    const GLFontTrueTypeString* s = findString(font, id, &page);
    if (!s || page->glName == NoGLName) return;
    GLSavedState saved;
    int x0 = centreX ? x + (boxWidth - s->width) / 2 : x;
    int y0 = centreY ? y + (boxHeight - s->height) / 2 : y;
    glEnable(GL_TEXTURE_2D);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_LIGHTING);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glEnable(GL_BLEND);
    glShadeModel(GL_SMOOTH);  // the gradient needs the vertex colours interpolated
    glBindTexture(GL_TEXTURE_2D, page->glName);
    // Texels map to pixels one to one while drawing; the page keeps its linear filters otherwise.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    if (font.shadowOffset[0] != 0 && font.shadowOffset[1] != 0) {
        glColor4f(font.shadowColour[0], font.shadowColour[1], font.shadowColour[2], font.alpha);
        drawPieces(font, *s, x0 + font.shadowOffset[0], y0 + font.shadowOffset[1], false);
    }
    drawPieces(font, *s, x0, y0, true);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
}

int fontLineHeight(const GLFontTrueType& font) {
    if (font.font) return TTF_FontHeight(font.font);
    return font.size > 0 ? (font.size * 6 + 4) / 5 : DefaultLineHeight;
}

void releaseFont(GLFontTrueType& font) {
    releaseTextTextures(font);
    font.pages.clear();
    closeFont(font);
}

SDL_Surface* renderGlyph(GLFontTrueType& font, Uint16 character) {
    if (!font.font) return nullptr;
    SDL_Color white = {255, 255, 255, 0};
    return TTF_RenderGlyph_Blended(font.font, character, white);
}
