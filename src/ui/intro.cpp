// The intro: the spinning 3D logo built at run time, then the title pictures with cross-fades.
#include "ui/intro.h"

#include <GL/gl.h>
#include <SDL/SDL.h>

#include <cstdio>
#include <string>

#include "app/base/app_state.h"
#include "app/base/file_access.h"
#include "app/base/frame_clock.h"
#include "app/base/settings.h"
#include "engine/gl_bitmap2d.h"
#include "engine/gl_screen.h"
#include "engine/material.h"
#include "engine/model3d.h"
#include "engine/render_paths.h"
#include "ui/intro_logo.h"

namespace {

const char* const LogoMaterialNames[LogoGroupCount] = {"LOGO1", "LOGO2", "LOGO3"};
const char* const LogoPictures[3] = {"data/gfx/2d/logo1.png", "data/gfx/2d/logo2.png", "data/gfx/2d/logo3.png"};
const int PictureTile = 128;

// Reads every waiting event; true when a key was released. A request to quit (turned into
// quitRequested by the application's event filter) counts as one, so the program can leave.
bool keyReleased() {
    bool released = false;
    SDL_Event event;
    while (SDL_PollEvent(&event))
        if (event.type == SDL_KEYUP) released = true;
    return released || AppState.quitRequested;
}

// The spot texture of colour `colour`, handed to the material `name` as its environment.
Material* makeLogoMaterial(const char* name, const float colour[3]) {
    Material* material = Materials.findOrCreate(name);
    material->flags = EnvMapping;
    for (int c = 0; c < 3; ++c) {
        material->ambient[c] = 0.2f;
        material->diffuse[c] = 1.0f;
    }
    GLTexture* texture = new GLTexture;
    if (texture->createBlank(LogoTextureSize, LogoTextureSize, 24)) {
        SDL_Surface* s = texture->surface;
        for (int y = 0; y < LogoTextureSize; ++y)
            for (int x = 0; x < LogoTextureSize; ++x)
                logoTexel(x, y, colour, static_cast<unsigned char*>(s->pixels) + y * s->pitch + x * 3);
    }
    setEnvTexture(*material, texture);
    return material;
}

// The three logo objects and their materials, alive for phase 1.
struct Logo {
    Objet3D objects[LogoGroupCount];
    Material* materials[LogoGroupCount] = {};
    bool built = false;

    Logo() {
        LogoMesh mesh;
        if (!buildLogoMesh(FontStyles[FontMenuBig].font.c_str(), mesh)) return;
        built = true;
        for (int i = 0; i < LogoGroupCount; ++i) {
            materials[i] = makeLogoMaterial(LogoMaterialNames[i], LogoColours[i]);
            if (!logoObject(mesh, i, objects[i])) objects[i].visible = 0;
            objects[i].setMaterial(materials[i]);
            snprintf(objects[i].materialName, sizeof objects[i].materialName, "%s", LogoMaterialNames[i]);
        }
    }
    // The objects drop their references and the textures go; the library entries stay.
    ~Logo() {
        for (int i = 0; i < LogoGroupCount; ++i) {
            objects[i].setMaterial(nullptr);
            if (!materials[i]) continue;
            setEnvTexture(*materials[i], nullptr);
            materials[i]->flags &= ~static_cast<uint32_t>(EnvMapping);
        }
    }
    Logo(const Logo&) = delete;
    Logo& operator=(const Logo&) = delete;

    // Env-map coordinates from the view turned 30 degrees about the vertical axis and 30 about
    // the view axis, so the bright spot sits up and to the left of the faces; then the objects.
    void draw() {
        double view[16];
        glPushMatrix();
        glRotatef(30, 0, 1, 0);
        glRotatef(30, 0, 0, 1);
        glGetDoublev(GL_MODELVIEW_MATRIX, view);
        glPopMatrix();
        for (Objet3D& o : objects) {
            computeEnvMapCoords(o, 0, view);
            drawArrays(o);
        }
    }
};

enum class LogoState { Spin, Rest, Fade };

// Phase 1: the logo flies in spinning two turns, rests, then fades to black.
void playLogo(Logo& logo) {
    glClearColor(0, 0, 0, 1);
    LogoState state = LogoState::Spin;
    float angle = 720, distance = 2, f = 1;
    resetFrameClock();
    for (bool last = false; !last;) {
        last = keyReleased();
        tickFrameClock();
        float s = AppState.FrameStep;
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glTranslatef(0, 0, -3);
        glTranslatef(0, 0, distance);
        if (state == LogoState::Spin) glRotatef(angle, 0, 1, 0);
        logo.draw();
        if (state == LogoState::Spin) {
            angle -= 5 * s;
            distance -= 5 * s / 360;
            if (angle <= 0) state = LogoState::Rest, f = 1;
        } else if (state == LogoState::Rest) {
            f -= 0.005f * s;
            if (f <= 0) state = LogoState::Fade, f = 1;
        } else {
            f -= 0.01f * s;
            drawFade(Screen, 0, 0, 0, f > 0 ? 1 - f : 1);
            if (f <= 0) last = true;
        }
        SDL_GL_SwapBuffers();
    }
    glLoadIdentity();
}

// True when the picture's file can be opened for reading.
bool pictureExists(const char* path) {
    std::string file;
    if (!resolveFilePath(path, file)) return false;
    FILE* f = fopen(file.c_str(), "rb");
    if (f) fclose(f);
    return f != nullptr;
}

bool loadPicture(GLBitmap2D& picture, const char* path) {
    return loadBitmap(picture, path) && uploadBitmap(picture, PictureTile, PictureTile);
}

// Phase 2: the pictures in turn. false when one that exists cannot be loaded or uploaded.
bool playPictures() {
    bool exists[3];
    for (int i = 0; i < 3; ++i) exists[i] = pictureExists(LogoPictures[i]);
    if (!exists[0]) return true;
    GLBitmap2D a, b;
    if (!loadPicture(a, LogoPictures[0])) return false;
    if (!crossFade(nullptr, &a, 100) || !crossFade(&a, &a, 200)) return true;
    if (!exists[1]) {
        crossFade(&a, nullptr, 100);
        return true;
    }
    if (!loadPicture(b, LogoPictures[1])) return false;
    if (!crossFade(&a, &b, 100) || !crossFade(&b, &b, 200)) return true;
    if (!exists[2]) {
        crossFade(&b, nullptr, 100);
        return true;
    }
    releaseBitmap(a);
    if (!loadPicture(a, LogoPictures[2])) return false;
    if (crossFade(&b, &a, 100) && crossFade(&a, &a, 200)) crossFade(&a, nullptr, 100);
    return true;
}

}  // namespace

bool crossFade(GLBitmap2D* from, GLBitmap2D* to, float duration) {
    resetFrameClock();
    float t = 0, k = 1 / duration;
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    for (bool last = false; !last;) {
        tickFrameClock();
        t += AppState.FrameStep;
        if (keyReleased()) return false;
        if (t >= duration) t = duration, last = true;
        float p = t * k;
        if (from == to) {
            glClear(GL_COLOR_BUFFER_BIT);
            if (to) drawBitmap(*to, 1);
        } else if (!from) {
            glClear(GL_COLOR_BUFFER_BIT);
            drawBitmap(*to, p);
        } else if (!to) {
            glClear(GL_COLOR_BUFFER_BIT);
            drawBitmap(*from, 1 - p);
        } else {
            drawBitmap(*from, 1);
            drawBitmap(*to, p);
        }
        SDL_GL_SwapBuffers();
    }
    return true;
}

bool playIntro() {
    {
        Logo logo;
        if (logo.built) playLogo(logo);
    }
    return playPictures();
}
