// The menu scene: the animated backdrop and title behind every menu page, the mouse pointer
// image, the sparkle emitters, and the two display list names the board fills per level.
#pragma once
#include <GL/gl.h>

#include "engine/gl_name.h"
#include "engine/gl_texture.h"
#include "engine/model3d.h"
#include "engine/particles.h"

const int MenuEmitterCount = 4;

struct MenuScene {
    Modele3D background;        // fondmenu.3do
    Modele3D backgroundTarget;  // fondmenumorph.3do
    Modele3D backgroundMorph;
    Modele3D logo;              // logo.3do, centred in a 0.45-unit box
    Modele3D logoTarget;        // logomorph.3do, placed like the logo
    Modele3D logoMorph;
    GLTexture pointer;
    GLName groundList;  // filled per level by the board scene; none when of a context gone
    GLName borderList;
    ParticleSystem emitters[MenuEmitterCount];
    int loaded = 0;
};

// The menu scene (one global instance).
extern MenuScene MenuData;

// Loads the scene from data/gfx/2d/ (which becomes the model and texture directory). false
// after "Couldn't load 3D Objet %s" when a model is missing.
bool loadMenuScene();
// Frees the models, the pointer, the emitters and the two display lists (GL names are deleted
// only when they belong to the current context).
void unloadMenuScene();
// Draws one frame of the backdrop and, when `withLogo`, the title, at animation time `clock`
// (ticks). The caller has set the menu camera and light.
void drawMenuScene(float clock, bool withLogo);
