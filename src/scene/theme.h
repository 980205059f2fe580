// Themes: the numbered directories of models, textures, settings and letter font that give the
// board its look; exactly one is loaded at a time.
#pragma once
#include "engine/gl_texture.h"
#include "engine/material.h"
#include "engine/model3d.h"

// Number of wall pieces, one per WallPieceCode.
const int WallPieceCount = 16;
// Theme numbers probed at start-up.
const int MaxThemes = 1;

// File names of the wall pieces, indexed by WallPieceCode.
extern const char* const WallPieceFiles[WallPieceCount];

// What a loaded theme owns.
struct ThemeAssets {
    Modele3D wallPieces[WallPieceCount];  // placed in world units, each with its display list
    Modele3D arrow;                       // fleche.3do
    Modele3D arrowTarget;                 // flechemorph.3do
    Modele3D arrowMorph;                  // pulses between the two
    Modele3D background;                  // fond.3do, with its display list
    Modele3D ground;                      // sol.3do: source of the ground material
    Material* blockMaterial = nullptr;    // one reference each
    Material* blockSelectedMaterial = nullptr;
    Material* blockTrailMaterial = nullptr;
    Material* letterFxMaterial = nullptr;
    Material* arrowOnMaterial = nullptr;
    Material* arrowOffMaterial = nullptr;
    Material* groundMaterial = nullptr;   // the ground model's own material (no extra reference)
    GLTexture* groundTexture = nullptr;   // the ground material's texture (not owned here)
    GLTexture halo;
    GLTexture halo2;
    GLTexture border;
    int loaded = 0;
};

// The loaded theme (one global instance).
extern ThemeAssets ThemeData;
// Themes found at start-up.
extern int ThemeCount;

// Counts the themes data/gfx/theme1 .. theme<MaxThemes> that have a theme.ini. false after
// "Erreur, les themes doivent avoir des numéros qui se suivent !" when the numbers have a gap,
// or after one line when there is no theme at all.
bool enumerateThemes();
// The same count over theme numbers 1 .. maxThemes under `root` (a path prefix such as
// "data/gfx/theme").
bool enumerateThemesUnder(const char* root, int maxThemes);
// Loads theme `index` (0-based) after unloading the current one. false when the index is
// beyond ThemeCount or a model fails ("Couldn't load 3D Objet %s"); what loaded stays loaded.
bool loadTheme(int index);
// Releases everything the theme owns; nothing when no theme is loaded.
void unloadTheme();
// Makes the theme of level `level` (one theme every four levels) the current one, loading it
// when it changes or when the loaded one's letters were built for another level set.
// false when that load failed: the caller ends the program.
bool selectThemeForLevel(int level);
// Makes the material of the ground model's first object the blended ground material (alpha
// blending with depth writes) and returns it; null without objects. An object on the shared
// default material gets a material of its own first.
Material* takeGroundMaterial(Modele3D& ground);
// The theme index of level `level` with `themeCount` themes.
int themeIndexForLevel(int level, int themeCount);
