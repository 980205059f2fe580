// The pointer, the highlight bar and the level fade picture.
#include "ui/overlay.h"

#include <GL/gl.h>

#include <cstdio>

#include "engine/gl_bitmap2d.h"
#include "engine/gl_screen.h"
#include "engine/gl_texture.h"
#include "scene/menu_scene.h"
#include "ui/style_fonts.h"

namespace {

const char* const SelectionPath = "data/gfx/2d/selection.png";
GLTexture Selection;
GLBitmap2D LevelFade;
// How dark a panel under texts is.
const float PanelOpacity = 0.7f;

// Does nothing for a texture whose glName is 0xFFFFFFFF. The whole texture maps onto the
// rectangle, modulated by white so its own colours show.
void texturedQuad(const GLTexture& texture, float x0, float y0, float x1, float y1) {
    if (texture.glName == 0xFFFFFFFF) return;
    glDisable(GL_LIGHTING);  // text drawn before may have left it on
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glBindTexture(GL_TEXTURE_2D, texture.glName);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glColor4f(1, 1, 1, 1);
    glBegin(GL_QUADS);
    glTexCoord2f(0, 0);
    glVertex2f(x0, y0);
    glTexCoord2f(1, 0);
    glVertex2f(x1, y0);
    glTexCoord2f(1, 1);
    glVertex2f(x1, y1);
    glTexCoord2f(0, 1);
    glVertex2f(x0, y1);
    glEnd();
}

}  // namespace

bool loadSelectionTexture() {
    if (!Selection.loadFile(SelectionPath)) {
        std::fprintf(stderr, "Couldn't load texture %s\n", SelectionPath);
        return false;
    }
    // Edge clamping, where available, keeps the scaled bar's borders from sampling texels of the
    // opposite side.
    Selection.wrapS = Selection.wrapT = EdgeClampSupported ? GL_CLAMP_TO_EDGE : GL_CLAMP;
    Selection.upload();
    return true;
}

void releaseSelectionTexture() { Selection.reset(); }

void reuploadSelectionTexture() { Selection.upload(); }

void drawSelection(float x0, float y0, float x1, float y1) { texturedQuad(Selection, x0, y0, x1, y1); }

// Black at 0.7 × fade opacity: a fade of 0.5 gives 0.35. Texturing and a white colour are restored
// afterwards for the texts drawn over the panel.
void drawPanel(float x0, float y0, float x1, float y1, float fade) {
    glDisable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glColor4f(0, 0, 0, PanelOpacity * fade);
    glBegin(GL_TRIANGLE_STRIP);
    glVertex2f(x0, y0);
    glVertex2f(x1, y0);
    glVertex2f(x0, y1);
    glVertex2f(x1, y1);
    glEnd();
    glColor4f(1, 1, 1, 1);
    glEnable(GL_TEXTURE_2D);
}

void drawPointer(int x, int y, int size) {
    // The pointer grows with the interface, so that it keeps its size beside the texts.
    float side = 4.0f * size * interfaceScale();
    // At size 8 and an interface scale of 1, the pointer is 32 pixels square, with its top-left
    // corner at the pointer position.
    texturedQuad(MenuData.pointer, static_cast<float>(x), static_cast<float>(y), x + side, y + side);
}

// Grabs the front buffer, the frame last shown, into LevelFade, and points reads back at the back
// buffer. The old picture is freed first. Without a ready screen nothing is grabbed, and
// drawLevelFade then draws nothing.
void prepareLevelFade() {
    releaseBitmap(LevelFade);
    if (!Screen.ready) return;
    glReadBuffer(GL_FRONT);
    int grabbed = grabScreen(LevelFade, Screen.width, Screen.height);
    glReadBuffer(GL_BACK);
    if (grabbed) uploadBitmap(LevelFade, 256, 256);
}

void drawLevelFade(float alpha) {
    if (LevelFade.tiles) drawBitmap(LevelFade, alpha);
}

void releaseLevelFade() { releaseBitmap(LevelFade); }
