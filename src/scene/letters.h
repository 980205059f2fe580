// The letters of the loaded theme: one extruded mesh, outline, ground texture and shadow texture
// per character of the level set's LetterSet, and the arrow shadow.
#pragma once
#include <GL/gl.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/gl_name.h"
#include "scene/glyph_extruder.h"

// The thickness of an extruded letter, in em units before scaling.
const float LetterDepth = 0.15f;
// Side of the ground and shadow textures, in texels.
const int LetterTextureSize = 64;

struct OutlinePoint {
    float x, y, z;
};

// The flattened contours of one letter, placed like its mesh, on its top face.
struct LetterOutline {
    std::vector<std::vector<OutlinePoint>> contours;
    // What the outline draws, as one array for the line strips: each contour closed (its first
    // point again at its end) on the top face, then the same on the bottom face.
    std::vector<OutlinePoint> strips;
    std::vector<int> stripStarts;  // where each strip begins in `strips`, and the array's end
};

struct LetterResources {
    int count = 0;                          // entries of the LetterSet the resources were built for
    std::vector<uint16_t> letterSet;        // that LetterSet, to tell when another set is loaded
    float scale = 0;                        // em units to world units: the M is one cell wide
    float middle = 0.5f;                    // em height placed on the cell's middle (the M's)
    std::unique_ptr<LetterMesh[]> meshes;   // count records
    std::vector<LetterOutline> outlines;    // count entries
    std::vector<GLName> groundTextures;     // count names, or empty when the textures were not built
    std::vector<GLName> shadowTextures;     // (a name of a context that is gone reads as none)
    GLName arrowShadowTexture;
};

// The letters of the loaded theme (one global instance).
extern LetterResources Letters;

// Extrudes every character of the LetterSet with the font named in the theme settings (file in
// `themeDirectory`) at the DetailLetter setting, scaled so that an M is one cell wide, with the
// cap and side materials set to `blockMaterial`. false after the font's message, or when the
// outline edges cannot be computed (everything built is released).
bool buildLetterMeshes(const char* themeDirectory, Material* blockMaterial);
// Builds the ground and shadow textures of every letter and the arrow shadow. false when the
// font or the floor tile cannot be used (no letter texture built), or after "Couldn't load
// texture %s" when the arrow shadow is missing (the letter textures stay).
bool buildLetterTextures(const char* themeDirectory);
void freeLetterMeshes();
// True when the letters were built for the LetterSet now loaded (a saved game of another level
// set changes it without changing the theme).
bool lettersMatchLevelSet();
// Deletes the letter and arrow shadow textures of the current context and forgets them all.
void deleteLetterTextures();

// The ground texture of letter `index`: the floor tile with the letter blended into it,
// given the 64 x 64 RGB tile, the glyph coverage (`glyphWidth` x `glyphHeight` bytes) and the
// letter colour. Writes the shadow alpha (64 x 64) and the ground pixels (64 x 64 x 3).
void composeLetterTiles(const unsigned char* tile, const unsigned char* coverage, int glyphWidth, int glyphHeight,
                        const float letterColour[3], unsigned char* shadowAlpha, unsigned char* ground);
// The two filter passes over a 64 x 64 alpha image: the 7 x 7 ring that widens the glyph into a
// soft band, then a light 3 x 3 blur; taps outside the image count as 0.
void filterShadowAlpha(unsigned char* alpha);
// Fills `strips` and `stripStarts` from the contours.
void buildOutlineStrips(LetterOutline& outline);
