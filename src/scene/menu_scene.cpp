// The menu scene: backdrop and title morphing in time, the pointer, the sparkle emitters.
#include "scene/menu_scene.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "engine/render_paths.h"

// Global menu scene state: `loaded` becomes 1 only at the end of a complete loadMenuScene, and
// unloadMenuScene sets it back to 0.
MenuScene MenuData;

namespace {

const char* const MenuDirectory = "data/gfx/2d/";
// One board cell in world units; eight cells (MenuGridSize) span 8 * 0.0625 = 0.5 units, and
// emitter positions and sizes are multiples of this.
const float CellSize = 0.0625f;
const int MenuGridSize = 8;
const float Pi = 3.14159265f;

// Reports a missing model on stderr; the caller then returns false, and models already loaded stay
// until unloadMenuScene.
bool loadModel(Modele3D& model, const char* file) {
    if (model.load(file)) return true;
    std::fprintf(stderr, "Couldn't load 3D Objet %s\n", file);
    return false;
}

// Centres the logo pair on the origin and stretches it to 0.45 units on every axis.
void placeLogo() {
    float lo[3] = {0, 0, 0}, hi[3] = {0, 0, 0};
    MenuData.logo.computeBounds(lo, hi);
    float centre[3], scale[3];
    for (int k = 0; k < 3; ++k) {
        centre[k] = (lo[k] + hi[k]) / 2;
        float extent = hi[k] - lo[k];
        // A flat axis keeps scale 1, so nothing is divided by zero; an extent of 0.9 gives 0.45 /
        // 0.9 = 0.5.
        scale[k] = extent > 0 ? 0.45f / extent : 1.0f;
    }
    // The target gets the same centre and scale as the logo so the morph blends vertices in the
    // same frame.
    MenuData.logo.transform(centre, scale);
    MenuData.logoTarget.transform(centre, scale);
}

// Warm sparkles rising from a few cells above the board, one emitter after the other.
void startEmitter(ParticleSystem& e, int i) {
    setCapacity(e, 100);
    loadParticleTexture(e, "data/gfx/2d/particule1.png");
    // rand() % 10 gives 0..9, and 50 * i staggers the emitters: emitter 0 gets 0..9, emitter 3
    // gets -150..-141.
    e.startDelay = static_cast<float>(std::rand() % 10 - 50 * i);
    // x and z pick cells 1..6 of the eight, never the outer ring; y is 3 or 4 cells up.
    e.centre[0] = static_cast<float>(1 + std::rand() % (MenuGridSize - 2)) * CellSize;
    e.centre[1] = static_cast<float>(3 + std::rand() % 2) * CellSize;
    e.centre[2] = static_cast<float>(1 + std::rand() % (MenuGridSize - 2)) * CellSize;
    e.startSize = CellSize * 0.25f;
    e.endSize = CellSize * 0.05f;
    e.rate = 1;
    e.lifeStep = 1.0f / 90.0f;
    const float start[4] = {1.0f, 0.9f, 0.6f, 1.0f}, end[4] = {1.0f, 0.45f, 0.15f, 0.0f};
    for (int k = 0; k < 4; ++k) e.startColour[k] = start[k], e.endColour[k] = end[k];
    for (int k = 0; k < 3; ++k) e.spread[k] = CellSize * 0.5f, e.velocitySpread[k] = CellSize * 0.02f;
    e.gravity[1] = CellSize * 0.0004f;
    e.blendMode = ParticleAdditive;
}

}  // namespace

bool loadMenuScene() {
    setModelDirectory(MenuDirectory);
    setTextureDirectory(MenuDirectory);
    // Short-circuits, so the target is not loaded when the background fails, and `loaded` stays 0.
    if (!loadModel(MenuData.background, "fondmenu.3do") || !loadModel(MenuData.backgroundTarget, "fondmenumorph.3do"))
        return false;
    // The clone is made before setupMorph links it to its source and target.
    MenuData.backgroundMorph.clone(MenuData.background);
    MenuData.backgroundMorph.setupMorph(&MenuData.background, &MenuData.backgroundTarget);
    if (!loadModel(MenuData.logo, "logo.3do") || !loadModel(MenuData.logoTarget, "logomorph.3do")) return false;
    // Runs before the logo is cloned, so logoMorph starts from the centred, scaled vertices.
    placeLogo();
    Modele3D& logo = MenuData.logoMorph;
    logo.clone(MenuData.logo);
    logo.setupMorph(&MenuData.logo, &MenuData.logoTarget);
    logo.computeAdjacency();
    logo.computeFlatNormals();
    // cos(pi/4) ≈ 0.707 is passed as the 45-degree crease threshold.
    logo.computeCreaseEdges(std::cos(Pi / 4));
    // A missing pointer image does not fail the load; it is uploaded only when read.
    if (MenuData.pointer.loadFile("data/gfx/2d/pointeur.png")) MenuData.pointer.upload();
    MenuData.groundList = genListName();
    MenuData.borderList = genListName();
    for (int i = 0; i < MenuEmitterCount; ++i) startEmitter(MenuData.emitters[i], i);
    MenuData.loaded = 1;
    return true;
}

void unloadMenuScene() {
    deleteListName(MenuData.groundList);
    deleteListName(MenuData.borderList);
    for (Modele3D* m : {&MenuData.backgroundMorph, &MenuData.background, &MenuData.backgroundTarget,
                        &MenuData.logoMorph, &MenuData.logo, &MenuData.logoTarget})
        m->clear();
    MenuData.pointer.reset();
    for (ParticleSystem& e : MenuData.emitters) releaseParticles(e);
    MenuData.loaded = 0;
}

void drawMenuScene(float clock, bool withLogo) {
    // Only depth is cleared; the colour buffer keeps what is already in it.
    glClear(GL_DEPTH_BUFFER_BIT);
    // The weight (cos + 1) / 2 runs from 1 at clock 0 to 0 at clock 64 and back over 128 ticks.
    MenuData.backgroundMorph.morph((std::cos(Pi * clock / 64) + 1) * 0.5f);
    drawModelArrays(MenuData.backgroundMorph);
    if (!withLogo) return;
    glPushMatrix();
    // Bobs in z over the same 128 ticks; the swing about y is ±16 degrees over 256 ticks, and the
    // logo morph has a 64-tick period.
    glTranslatef(0, 0.15f, 0.05f * std::cos(Pi * clock / 64));
    glRotatef(16 * std::cos(Pi * clock / 128), 0, 1, 0);
    MenuData.logoMorph.morph((std::cos(Pi * clock / 32) + 1) * 0.5f);
    drawModelArrays(MenuData.logoMorph);
    glPopMatrix();
}
