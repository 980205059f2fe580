// TrueType fonts (Parts 4.4, 5.6): a theme's letter font opened for extrusion (FreeType) and
// the letters of the level sets extruded into solid meshes, and the same file opened by SDL_ttf
// and a line rendered, as the 2D texts are. An extruded letter holds finite points and valid
// triangles; a refused font leaves the extruder font closed. The SDL_ttf half runs with
// QV_FUZZ_SDL_TTF=1 (it finds a heap overflow inside SDL_ttf 2.0.11, see the README).
#include <SDL/SDL.h>
#include <SDL/SDL_ttf.h>

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "fuzz_support.h"
#include "scene/glyph_extruder.h"

namespace {
bool renderWithSdlTtf = false;  // QV_FUZZ_SDL_TTF=1
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    const char* ttf = std::getenv("QV_FUZZ_SDL_TTF");
    renderWithSdlTtf = ttf && std::strcmp(ttf, "1") == 0;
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

    // SDL_ttf 2.0.11 (Debian's) writes before the surface it renders into for some damaged
    // fonts (found by this target; see the README): until the text renderer guards against it,
    // that half runs only when asked, so that the extrusion half keeps running clean.
    if (!renderWithSdlTtf) return 0;
    SDL_RWops* rw = SDL_RWFromConstMem(data, static_cast<int>(size));
    if (TTF_Font* ttf = TTF_OpenFontRW(rw, 1, 18)) {
        SDL_Color white = {255, 255, 255, 0};
        if (SDL_Surface* s = TTF_RenderUTF8_Blended(ttf, "Quorvane: Niveau 1", white)) SDL_FreeSurface(s);
        int w = 0, h = 0;
        TTF_SizeUTF8(ttf, "ÉTÉ", &w, &h);
        TTF_CloseFont(ttf);
    }
    return 0;
}
