// Glyph extrusion: TrueType outlines flattened into contours and extruded into solid 3D letters.
#pragma once
#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdint>

#include "app/base/zev_list.h"
#include "engine/model3d.h"

struct SDL_RWops;

// One outline point in em units (1.0 = one em).
struct VertexT {
    float x = 0;
    float y = 0;
    uint32_t flags = 0;
};

// One closed outline with its bounding box and the group (outer shape with its holes) it joins.
struct Contour {
    int32_t assigned = 0;
    int32_t group = 0;
    float minX = 0, minY = 0, maxX = 0, maxY = 0;
    CList<VertexT> points;
};

// One extruded character: its glyph index, flattened contours and solid model.
struct LetterMesh {
    uint32_t glyphIndex = 0;
    CList<Contour> contours;
    Material* capMaterial = nullptr;   // given to the cap objects (not referenced)
    Material* sideMaterial = nullptr;  // given to the side-wall objects
    Modele3D model;
};

// One open font for extrusion: a FreeType face read through a stream over a data file.
struct ExtruderFont {
    SDL_RWops* file = nullptr;
    FT_Open_Args openArgs = {};
    FT_StreamRec* stream = nullptr;
    int32_t loaded = 0;
    FT_Face face = nullptr;
    int32_t steps = 2;   // curve subdivisions; 0 and 1 draw each curve as one straight edge
    int32_t size = 256;  // pixel size the outlines are scaled from
};

// The work arrays of one triangulated group hold at most this many vertices and triangles.
const int ExtruderMaxVertices = 1024;
const int ExtruderMaxTriangles = 1024;

// Starts / ends the FreeType library used by every extruder font. true on success.
bool initFreeType();
void doneFreeType();

// Opens a font file (plain or "zip:" path) at font.size pixels with the Unicode charmap,
// closing the font first. false when the file cannot be read, after "Couldn't load Font %s"
// when FreeType refuses it, or "Font %s is not scalable".
bool openExtruderFont(ExtruderFont& font, const char* fileName);
void closeExtruderFont(ExtruderFont& font);

// Extrudes `character` to a solid of thickness `depth` into `mesh` (contours in em units,
// caps at y = +-depth/2, z = -glyph y). A character without an outline leaves the model empty.
void buildGlyph(ExtruderFont& font, uint16_t character, float depth, LetterMesh& mesh);
// Frees the contours and clears the model.
void freeGlyph(LetterMesh& mesh);
