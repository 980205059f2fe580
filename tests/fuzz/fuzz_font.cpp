// TrueType fonts: a theme's letter font opened for extrusion (FreeType) and the letters of the
// level sets extruded into solid meshes, and the same file opened by the text renderer and
// lines made into atlas texts, as the 2D texts are. An extruded letter holds finite points and
// valid triangles; a refused font leaves the extruder font closed; a text is either refused or
// placed whole on a page.
#include <SDL/SDL.h>
#include <SDL/SDL_ttf.h>

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "fuzz_support.h"
#include "engine/gl_font_truetype.h"
#include "scene/glyph_extruder.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::enterScratch();
    if (!initFreeType() || TTF_Init() != 0) std::abort();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::writeFile("fuzzed.ttf", data, size);
    ExtruderFont font;
    font.size = 64;
    if (openExtruderFont(font, "fuzzed.ttf")) {
        for (uint16_t c : {u'A', u'W', u'É', u'ß', u'0', u'?'}) {
            LetterMesh mesh;
            buildGlyph(font, c, 0.25f, mesh);
            for (Objet3D& o : mesh.model.objects) {
                for (uint32_t p = 0; p < o.nbPoints; ++p)
                    for (int k = 0; k < 3; ++k) QV_CHECK(std::isfinite(o.points[p][k]), "extruded points are finite");
                for (uint32_t f = 0; f < o.nbFaces; ++f)
                    for (int k = 0; k < 3; ++k) QV_CHECK(o.faces[f][k] < o.nbPoints, "triangles index points");
            }
            freeGlyph(mesh);
        }
        closeExtruderFont(font);
    } else {
        QV_CHECK(font.face == nullptr && font.loaded == 0, "a refused font leaves the extruder font closed");
    }

    // SDL_ttf 2.0.11 writes before the surface it renders into for strings whose glyphs reach
    // left of the line's start (found by this target); the text renderer refuses those.
    GLFontTrueType text;
    if (openFont(text, "fuzzed.ttf", 18)) {
        for (const char* line : {"Quorvane: Niveau 1", "ÉTÉ", "Ajax", "W"}) {
            int id = addTextUTF8(text, line);
            QV_CHECK(id < 0 || (textWidth(text, id) > 0 && textHeight(text, id) > 0), "a placed text has a size");
        }
        releaseFont(text);
    }
    return 0;
}
