// 2D pictures: a 24-bit image cut into tiles, one GL texture each, drawn over the whole window.
#include "engine/gl_bitmap2d.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "engine/gl_saved_state.h"
#include "engine/gl_screen.h"
#include "engine/gl_texture.h"

namespace {

// The masks put each pixel's bytes in R, G, B order on a little-endian machine, which is the order
// uploadBitmap passes to GL as GL_RGB and the order pixelAt's 3-byte stride expects.
const Uint32 RedMask = 0x000000FF, GreenMask = 0x0000FF00, BlueMask = 0x00FF0000;

// SDL allocates this surface's pixels itself, so callers pass owned=false and SDL_FreeSurface
// alone frees the buffer.
SDL_Surface* rgbSurface(int width, int height) {
    return SDL_CreateRGBSurface(SDL_SWSURFACE, width, height, 24, RedMask, GreenMask, BlueMask, 0);
}

// Deletes the tile textures of the current context (those of a context that is gone went with
// it) and the tile array.
void deleteTiles(GLBitmap2D& b) {
    if (b.tiles) {
        for (int i = 0; i < b.tileCount; ++i) deleteTextureName(b.tiles[i]);
        delete[] b.tiles;
    }
    b.tiles = nullptr;
}

// Frees the pixels (and the buffer when the bitmap owns it).
void freeImage(GLBitmap2D& b) {
    // The pixel pointer is read before the surface is freed. A surface made with
    // SDL_CreateRGBSurfaceFrom does not free a buffer it was given, so a malloc'd buffer is freed
    // here when ownsPixels says so.
    if (!b.surface) return;
    void* pixels = b.surface->pixels;
    SDL_FreeSurface(b.surface);
    if (b.ownsPixels) free(pixels);
    b.surface = nullptr;
    b.ownsPixels = 0;
}

// Makes `image` the bitmap's picture, dropping the earlier one and its tiles.
void replaceImage(GLBitmap2D& b, SDL_Surface* image, bool owned) {
    // The tiles go first because they were cut from the old image. drawBitmap draws nothing until
    // uploadBitmap runs on the new picture.
    deleteTiles(b);
    freeImage(b);
    b.surface = image;
    b.ownsPixels = owned ? 1 : 0;
}

const Uint8* pixelAt(const SDL_Surface* s, int x, int y) {
    // Rows step by pitch, not by w * 3, because SDL may pad each row.
    return static_cast<const Uint8*>(s->pixels) + y * s->pitch + x * 3;
}

// Copies the image under a tile into `tile`. Where the tile reaches past the image the nearest
// edge pixel is repeated: that part lies outside the viewport, and repeating the edge keeps
// linear filtering from darkening the image's last row and column.
void fillTile(const SDL_Surface* image, int x0, int y0, int width, int height, Uint8* tile) {
    for (int y = 0; y < height; ++y) {
        // For example, a 300-high image with 256-high tiles: the second tile starts at y0 = 256,
        // so tile rows 44 to 255 all repeat image row 299.
        int sy = y0 + y < image->h ? y0 + y : image->h - 1;
        Uint8* row = tile + static_cast<size_t>(y) * width * 3;
        // With a 300-wide image and x0 = 256, columns = 44, and the remaining 212 columns copy
        // column 43. x0 is always inside the image because uploadBitmap rounds the tile count up.
        int columns = image->w - x0 < width ? image->w - x0 : width;
        memcpy(row, pixelAt(image, x0, sy), static_cast<size_t>(columns) * 3);
        for (int x = columns; x < width; ++x) memcpy(row + x * 3, row + (columns - 1) * 3, 3);
    }
}

}  // namespace

GLBitmap2D::~GLBitmap2D() { releaseBitmap(*this); }

int loadBitmap(GLBitmap2D& bitmap, const char* path) {
    SDL_Surface* image = loadImage(path);
    if (!image) {
        fprintf(stderr, "Couldn't load texture %s\n", path);
        return 0;
    }
    // The original surface is freed whether or not conversion succeeds.
    SDL_Surface* converted = convertImage(image, 24);
    SDL_FreeSurface(image);
    if (!converted) {
        fprintf(stderr, "couldn't convert surface %s\n", path);
        return 0;
    }
    // Every failure returns before this point, so a failed load leaves the image and the name as
    // they were.
    replaceImage(bitmap, converted, false);
    snprintf(bitmap.name, sizeof bitmap.name, "%s", path);
    return 1;
}

// The source rows are packed with no padding: pixel (x, y) sits at (y * width + x) * 4. The name
// is left unchanged.
int bitmapFromRGBA(GLBitmap2D& bitmap, const unsigned char* pixels, int width, int height) {
    if (!pixels || width <= 0 || height <= 0) return 0;
    SDL_Surface* image = rgbSurface(width, height);
    if (!image) return 0;
    for (int y = 0; y < height; ++y) {
        Uint8* row = static_cast<Uint8*>(image->pixels) + y * image->pitch;
        for (int x = 0; x < width; ++x)
            memcpy(row + x * 3, pixels + (static_cast<size_t>(y) * width + x) * 4, 3);
    }
    replaceImage(bitmap, image, false);
    return 1;
}

int grabScreen(GLBitmap2D& bitmap, int width, int height) {
    SDL_Surface* image = grabRegion(0, 0, width, height);
    if (!image) return 0;
    replaceImage(bitmap, image, false);
    return 1;
}

// The new buffer comes from malloc and is wrapped by the surface, so the bitmap owns it
// (owned=true) and freeImage frees it.
int resizeBitmap(GLBitmap2D& bitmap, int width, int height) {
    const SDL_Surface* source = bitmap.surface;
    if (!source || width <= 0 || height <= 0) return 0;
    auto* pixels = static_cast<Uint8*>(malloc(static_cast<size_t>(width) * height * 3));
    if (!pixels) return 0;
    SDL_Surface* image = SDL_CreateRGBSurfaceFrom(pixels, width, height, 24, width * 3, RedMask,
                                                  GreenMask, BlueMask, 0);
    if (!image) {
        free(pixels);
        return 0;
    }
    const int sw = source->w, sh = source->h;
    // For example, 320 wide resized to 640 gives stepX = 0.5, so output column 1 samples fx = 0.5
    // and averages source columns 0 and 1. 640 to 320 gives stepX = 2 with u = 0, which picks
    // exact pixels.
    const float stepX = static_cast<float>(sw) / width, stepY = static_cast<float>(sh) / height;
    float fy = 0.0f;
    for (int j = 0; j < height; ++j, fy += stepY) {
        int y0 = static_cast<int>(fy);
        // The float sum can pass the last row. Clamping it makes the last row its own neighbour
        // (y1 = y0).
        if (y0 > sh - 1) y0 = sh - 1;
        int y1 = y0 < sh - 1 ? y0 + 1 : y0;
        float v = fy - y0;
        float fx = 0.0f;
        for (int i = 0; i < width; ++i, fx += stepX) {
            int x0 = static_cast<int>(fx);
            if (x0 > sw - 1) x0 = sw - 1;
            int x1 = x0 < sw - 1 ? x0 + 1 : x0;
            float u = fx - x0;
            for (int c = 0; c < 3; ++c) {
                // Both blending stages truncate to a byte rather than round.
                Uint8 upper = static_cast<Uint8>(pixelAt(source, x0, y0)[c] * (1 - u) + pixelAt(source, x1, y0)[c] * u);
                Uint8 lower = static_cast<Uint8>(pixelAt(source, x0, y1)[c] * (1 - u) + pixelAt(source, x1, y1)[c] * u);
                pixels[(static_cast<size_t>(j) * width + i) * 3 + c] = static_cast<Uint8>(upper * (1 - v) + lower * v);
            }
        }
    }
    // The old surface is still the source during the loop, so it is replaced only after the loop
    // finishes. Every earlier failure leaves the bitmap untouched.
    replaceImage(bitmap, image, true);
    return 1;
}

int uploadBitmap(GLBitmap2D& bitmap, int tileWidth, int tileHeight) {
    SDL_Surface* image = bitmap.surface;
    if (!image) {
        fprintf(stderr, "GLBitmap2D : image non charg\xe9" "e\n");
        return 0;
    }
    if (tileWidth <= 0 || tileHeight <= 0) return 0;
    deleteTiles(bitmap);
    bitmap.tileWidth = tileWidth;
    bitmap.tileHeight = tileHeight;
    // The counts round up: 640x480 with 256x256 tiles gives 3 x 2 = 6 textures, and the last
    // column holds only 128 real pixels.
    bitmap.tilesX = (image->w + tileWidth - 1) / tileWidth;
    bitmap.tilesY = (image->h + tileHeight - 1) / tileHeight;
    bitmap.tileCount = bitmap.tilesX * bitmap.tilesY;
    bitmap.tiles = new GLName[bitmap.tileCount];
    for (int i = 0; i < bitmap.tileCount; ++i) bitmap.tiles[i] = genTextureName();
    std::vector<Uint8> scratch(static_cast<size_t>(tileWidth) * tileHeight * 3);
    // GL_CLAMP is used when edge clamping is unsupported.
    GLint wrap = EdgeClampSupported ? GL_CLAMP_TO_EDGE : GL_CLAMP;
    GLint alignment = 1;
    // Tile rows are tileWidth * 3 bytes, which is often not a multiple of 4 (255 wide gives 765),
    // so unpacking needs alignment 1. The caller's alignment is saved here and restored at the
    // end.
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (SDL_MUSTLOCK(image)) SDL_LockSurface(image);
    for (int ty = 0; ty < bitmap.tilesY; ++ty)
        for (int tx = 0; tx < bitmap.tilesX; ++tx) {
            fillTile(image, tx * tileWidth, ty * tileHeight, tileWidth, tileHeight, scratch.data());
            glBindTexture(GL_TEXTURE_2D, bitmap.tiles[ty * bitmap.tilesX + tx]);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
            glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
            // Every tile has the full tile size, including those at the image's right and bottom
            // edges.
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB8, tileWidth, tileHeight, 0, GL_RGB, GL_UNSIGNED_BYTE,
                         scratch.data());
        }
    if (SDL_MUSTLOCK(image)) SDL_UnlockSurface(image);
    glPixelStorei(GL_UNPACK_ALIGNMENT, alignment);
    return 1;
}

void drawBitmap(const GLBitmap2D& bitmap, float alpha) {
    // Tiles of a context that is gone read as none: never bind them.
    if (!bitmap.tiles || !bitmap.surface || bitmap.tiles[0] == NoGLName) return;
    GLSavedState saved;
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    // With top = 0 and bottom = h, y grows downward, so surface row 0 lands at the top. The whole
    // w x h image then maps onto the viewport.
    glOrtho(0, bitmap.surface->w, bitmap.surface->h, 0, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glEnable(GL_TEXTURE_2D);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_LIGHTING);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    // With alpha below 1 the quads are blended with whatever blend function is current.
    if (alpha != 1.0f) {
        glEnable(GL_BLEND);
        glColor4f(1, 1, 1, alpha);
    } else {
        glDisable(GL_BLEND);
        glColor4f(1, 1, 1, 1);
    }
    for (int ty = 0; ty < bitmap.tilesY; ++ty)
        for (int tx = 0; tx < bitmap.tilesX; ++tx) {
            // Edge tiles reach past the image's w and h in these coordinates. That overhang is cut
            // off by the viewport, and it is where fillTile's repeated edge pixels lie.
            int x0 = tx * bitmap.tileWidth, y0 = ty * bitmap.tileHeight;
            int x1 = x0 + bitmap.tileWidth, y1 = y0 + bitmap.tileHeight;
            glBindTexture(GL_TEXTURE_2D, bitmap.tiles[ty * bitmap.tilesX + tx]);
            glBegin(GL_TRIANGLE_STRIP);
            glTexCoord2f(0, 0);
            glVertex2i(x0, y0);
            glTexCoord2f(1, 0);
            glVertex2i(x1, y0);
            glTexCoord2f(0, 1);
            glVertex2i(x0, y1);
            glTexCoord2f(1, 1);
            glVertex2i(x1, y1);
            glEnd();
        }
    // The matrices are popped by hand, while GLSavedState restores the switches and texture when
    // it goes out of scope.
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
}

// freeImage also clears ownsPixels, so the bitmap can be loaded again after release.
void releaseBitmap(GLBitmap2D& bitmap) {
    deleteTiles(bitmap);
    freeImage(bitmap);
    memset(bitmap.name, 0, sizeof bitmap.name);
    bitmap.tileWidth = bitmap.tileHeight = bitmap.tilesX = bitmap.tilesY = bitmap.tileCount = 0;
}
