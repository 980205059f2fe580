// Texture images: a PNG (or any image SDL_image knows by its content) decoded and
// converted the way a material's texture is, without GL. An accepted image has a surface in one
// of the three layouts whose size, pitch and format agree; a refused one leaves no pixels; and a
// material whose texture fails to load has its slot emptied, and nothing else.
#include <SDL/SDL.h>

#include <cstring>

#include "engine/gl_texture.h"
#include "engine/material.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::enterScratch();
    MipmapTextures = 0;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::writeFile("fuzzed.png", data, size);
    GLTexture texture;
    if (texture.loadFile("fuzzed.png")) {
        SDL_Surface* s = texture.surface;
        QV_CHECK(s && s->pixels && s->w > 0 && s->h > 0, "an accepted image has pixels");
        int bytes = s->format->BytesPerPixel;
        QV_CHECK(bytes == 2 || bytes == 3 || bytes == 4, "one of the three layouts");
        QV_CHECK(s->pitch >= s->w * bytes, "pitch holds a row");
        QV_CHECK(texture.hasAlpha() == (bytes == 4), "alpha exactly for 4-byte pixels");
        // Every byte of the pixels is readable (the sanitizer checks the reads).
        const uint8_t* p = static_cast<const uint8_t*>(s->pixels);
        unsigned sum = 0;
        for (int y = 0; y < s->h; ++y) sum += p[static_cast<size_t>(y) * s->pitch + s->w * bytes - 1];
        (void)sum;
    } else {
        QV_CHECK(texture.surface == nullptr, "a refused image leaves no pixels");
    }

    Material* m = Materials.findOrCreate("fuzzed");
    m->flags = Lighted;
    m->ambient[0] = 0.25f;
    GLTexture* loaded = loadTexture(*m, "fuzzed.png");
    if (!loaded) {
        QV_CHECK(m->texture == nullptr, "a texture that fails empties the slot");
        QV_CHECK(m->flags == Lighted && m->ambient[0] == 0.25f, "and changes nothing else");
    }
    Materials.release(m);
    QV_CHECK(Materials.count() == 0, "the material goes with its last reference");
    return 0;
}
