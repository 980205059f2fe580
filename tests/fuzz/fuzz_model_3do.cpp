// .3do models loaded as a theme loads them, next to a real model whose materials the
// library holds. An accepted model must hold only finite points and valid triangles and take
// the geometry a theme derives (bounds, smooth normals, adjacency, creases); accepted or refused,
// no material that was already in the library changes, and once the model is cleared (as every
// owner does before loading again) the library is exactly as it was.
#include <SDL/SDL.h>

#include <cmath>
#include <cstring>

#include "engine/gl_texture.h"
#include "engine/material.h"
#include "engine/model3d.h"
#include "fuzz_support.h"

namespace {

struct MaterialState {
    std::string name;
    uint32_t refCount, flags, blendMode;
    float values[10];
    const void* texture;
    const void* envTexture;
    bool operator==(const MaterialState& o) const {
        return name == o.name && refCount == o.refCount && flags == o.flags && blendMode == o.blendMode &&
               std::memcmp(values, o.values, sizeof values) == 0 && texture == o.texture && envTexture == o.envTexture;
    }
};

std::vector<MaterialState> library() {
    std::vector<MaterialState> out;
    for (Material& m : Materials.list()) {
        MaterialState s{m.name, m.refCount, m.flags, m.blendMode, {}, m.texture, m.envTexture};
        std::memcpy(s.values, m.ambient, sizeof m.ambient);
        std::memcpy(s.values + 3, m.diffuse, sizeof m.diffuse);
        std::memcpy(s.values + 6, m.color3, sizeof m.color3);
        s.values[9] = m.alpha;
        out.push_back(s);
    }
    return out;
}

// Small stand-ins for every texture the real models name, so that loading stays fast.
void writeStandInTextures(const std::string& from) {
    for (const std::string& name : fuzz::listDirectory(fuzz::gameDirectory() + "/" + from)) {
        if (name.size() < 4 || name.substr(name.size() - 4) != ".png") continue;
        SDL_Surface* s = SDL_CreateRGBSurface(SDL_SWSURFACE, 4, 4, 24, 0xFF, 0xFF00, 0xFF0000, 0);
        if (!s || SDL_SaveBMP(s, ("texture/" + name).c_str()) != 0) std::abort();  // SDL_image reads it by content
        SDL_FreeSurface(s);
    }
}

Modele3D* resident = nullptr;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::enterScratch();
    fuzz::makeDirectories("3d");
    fuzz::makeDirectories("texture");
    writeStandInTextures("data/gfx/theme1/texture");
    writeStandInTextures("data/gfx/2d");
    setModelDirectory("3d/");
    setTextureDirectory("texture/");
    MipmapTextures = 0;
    // A model of the running theme: its materials are what a fuzzed file must not disturb.
    fuzz::copyGameFile("data/gfx/theme1/3d/mur_Blocf.3do", "3d/resident.3do");
    resident = new Modele3D;
    if (!resident->load("resident.3do") || Materials.count() == 0) {
        std::printf("fuzz_model_3do: the real model does not load\n");
        std::abort();
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::writeFile("3d/fuzzed.3do", data, size);
    std::vector<MaterialState> before = library();
    {
        Modele3D model;
        if (model.load("fuzzed.3do")) {
            uint32_t points = 0, faces = 0;
            for (Objet3D& o : model.objects) {
                points += o.nbPoints;
                faces += o.nbFaces;
                for (uint32_t p = 0; p < o.nbPoints; ++p)
                    for (int k = 0; k < 3; ++k) QV_CHECK(std::isfinite(o.points[p][k]), "points are finite");
                for (uint32_t f = 0; f < o.nbFaces; ++f)
                    for (int k = 0; k < 3; ++k) QV_CHECK(o.faces[f][k] < o.nbPoints, "triangles index points");
                QV_CHECK(o.material != nullptr, "every object has a material");
            }
            QV_CHECK(points == model.totalPoints && faces == model.totalFaces, "totals");
            float lo[3], hi[3];
            model.computeBounds(lo, hi);
            model.computeFlatNormals();
            QV_CHECK(model.computeSmoothNormals(), "smooth normals");
            QV_CHECK(model.computeAdjacency(), "adjacency");
            QV_CHECK(model.computeCreaseEdges(0.7071f), "crease edges");
        }
        // Materials that were there keep their values and references beyond the model's own.
        std::vector<MaterialState> during = library();
        for (const MaterialState& was : before) {
            bool found = false;
            for (const MaterialState& now : during)
                if (now.name == was.name) {
                    found = true;
                    MaterialState expected = was;
                    expected.refCount = now.refCount;
                    QV_CHECK(now == expected && now.refCount >= was.refCount, "an existing material is unchanged: " + was.name);
                }
            QV_CHECK(found, "an existing material stays: " + was.name);
        }
        model.clear();
    }
    QV_CHECK(library() == before, "once the model is cleared the library is as it was");
    return 0;
}
