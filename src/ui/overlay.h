// What every screen draws over its scene: the mouse pointer, the highlight bar of menu items
// and panels, and the full-screen picture a new level fades in over.
#pragma once

// Loads data/gfx/2d/selection.png; false after "Couldn't load texture %s".
bool loadSelectionTexture();
void releaseSelectionTexture();
// Uploads the kept pixels again under a fresh name (after the video mode changed).
void reuploadSelectionTexture();
// Draws the highlight bar stretched over the rectangle (2D layer coordinates).
void drawSelection(float x0, float y0, float x1, float y1);
// A dark translucent panel over the rectangle (2D layer), for texts that must read over the board;
// `fade` below 1 makes it fainter (a panel fading out with its text).
void drawPanel(float x0, float y0, float x1, float y1, float fade = 1.0f);
// Draws the pointer image with its tip at (x, y), 4 x size pixels square at 640 x 480 and grown
// with the interface on larger screens (2D layer).
void drawPointer(int x, int y, int size);

// Keeps the frame on screen as the picture the next level fades in over.
void prepareLevelFade();
// Draws that picture over the frame with `alpha` (nothing when none was kept).
void drawLevelFade(float alpha);
void releaseLevelFade();
