// 2D pictures: a 24-bit image cut into tiles, one GL texture each, drawn over the whole window.
#pragma once
#include <GL/gl.h>
#include <SDL/SDL.h>

#include "engine/gl_name.h"

class GLBitmap2D {
public:
    char name[4096] = {};            // source path
    SDL_Surface* surface = nullptr;  // 24 bits, bytes R, G, B
    int tileWidth = 0;
    int tileHeight = 0;
    int tilesX = 0;
    int tilesY = 0;
    int tileCount = 0;
    GLName* tiles = nullptr;         // one texture per tile, row by row; null when not uploaded
    int ownsPixels = 0;              // 1 when the pixel buffer belongs to the bitmap

    GLBitmap2D() = default;
    GLBitmap2D(const GLBitmap2D&) = delete;
    GLBitmap2D& operator=(const GLBitmap2D&) = delete;
    ~GLBitmap2D();
};

// Loads an image (plain or "zip:" path) as 24-bit pixels, replacing the earlier image. 1, or 0
// after "Couldn't load texture ..." or "couldn't convert surface ..." on standard error.
int loadBitmap(GLBitmap2D& bitmap, const char* path);
// The image from a buffer of 4 bytes per pixel (the 4th dropped); 0 for a null buffer or when
// the surface cannot be made.
int bitmapFromRGBA(GLBitmap2D& bitmap, const unsigned char* pixels, int width, int height);
// The image becomes the frame buffer's lower-left width x height pixels, top row first.
int grabScreen(GLBitmap2D& bitmap, int width, int height);
// Bilinear resampling to the new size; deletes the tiles. 0 (bitmap unchanged) on failure.
int resizeBitmap(GLBitmap2D& bitmap, int width, int height);
// Cuts the image into tiles (black beyond its edges) and uploads one texture per tile.
// 0 after "GLBitmap2D : image non chargée" when there is no image.
int uploadBitmap(GLBitmap2D& bitmap, int tileWidth, int tileHeight);
// Draws the image stretched over the whole viewport, blended when alpha is not 1. Nothing
// without tiles, or when they were uploaded in a context that is gone (upload them again).
// Leaves the GL state (switches, texture, colour, matrices) as it found it.
void drawBitmap(const GLBitmap2D& bitmap, float alpha);
// Deletes the tiles and the pixels; zeroes the name and the tile geometry.
void releaseBitmap(GLBitmap2D& bitmap);
