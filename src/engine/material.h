// Materials: the shared, reference-counted surface records of every model, their texture slots
// and the GL state they stand for.
#pragma once
#include <cstdint>

#include "app/base/zev_list.h"
#include "engine/gl_texture.h"

// MaterialFlags bits (0x01 is not used).
enum MaterialFlags : uint32_t {
    Mapping = 0x02,       // texture present
    EnvMapping = 0x04,    // environment texture present
    TwoSided = 0x08,
    Lighted = 0x10,
    Transparency = 0x20,
    SmoothShaded = 0x40,  // clear = flat-shaded
};

// BlendMode values: how a material with Transparency is blended.
enum BlendMode : uint32_t {
    BlendAlphaNoDepth = 1,     // SRC_ALPHA, ONE_MINUS_SRC_ALPHA, depth writes off
    BlendAddNoDepth = 2,       // SRC_ALPHA, ONE, depth writes off
    BlendAlpha = 5,            // SRC_ALPHA, ONE_MINUS_SRC_ALPHA, depth writes kept
    BlendAdd = 6,              // SRC_ALPHA, ONE, depth writes kept
};

// One material, unique by name in the program; lives in the MaterialLibrary.
class Material {
public:
    char name[256] = {};
    uint32_t refCount = 1;
    uint32_t flags = 0;
    float alpha = 0.0f;       // opacity used when the material blends
    uint32_t blendMode = BlendAlphaNoDepth;
    float ambient[3] = {};
    float diffuse[3] = {};
    float color3[3] = {};     // third colour of the file record, kept but never sent
    GLTexture* texture = nullptr;     // owned
    GLTexture* envTexture = nullptr;  // owned

    Material() = default;
    Material(const Material&) = delete;
    Material& operator=(const Material&) = delete;
    // Destroys both textures.
    ~Material();
    // Materials are identities: the library finds a node by its address.
    bool operator==(const Material& other) const { return this == &other; }
};

// The program's materials, created, found and released only here.
class MaterialLibrary {
public:
    // The material of that name (exact comparison), or null; no reference taken.
    Material* find(const char* name);
    // The material of that name with one more reference, or a new one (all zero, refCount 1,
    // blendMode 1) at the head of the list.
    Material* findOrCreate(const char* name);
    // One more reference to a material of the library (nothing for a pointer it does not hold).
    void retain(Material* material);
    // Drops one reference; the last one destroys the material and its textures. A pointer
    // that is not in the library is ignored.
    void release(Material* material);
    // Destroys every material (program end).
    void clearAll();
    uint32_t count() const { return static_cast<uint32_t>(materials.size()); }
    // Prints every material, its colours, textures and flags, and the texture memory (stdout).
    void dump();
    ZevList<Material>& list() { return materials; }

private:
    ZevList<Material> materials;
};

// The one material library of the program.
extern MaterialLibrary Materials;

// Replaces the material's texture (environment texture) by one loaded from `path`; an alpha
// channel makes the material blended (Transparency, blendMode 1, alpha 1). Mipmapped when
// MipmapTextures is set. The new texture, or null (slot emptied) when it cannot be loaded.
GLTexture* loadTexture(Material& material, const char* path);
GLTexture* loadEnvTexture(Material& material, const char* path);
// Hands an already loaded texture to the material, which owns it from now on; the result of
// its upload.
int setTexture(Material& material, GLTexture* texture);
int setEnvTexture(Material& material, GLTexture* texture);
// Uploads both textures again (after the GL context was re-created).
void reuploadTextures(Material& material);

// Sets the GL state for drawing with the material: texture, blending and depth writes,
// culling and two-sided lighting, lighting and colours. A null material draws as plain
// lit-less white, and a Mapping material without a texture draws untextured.
void apply(const Material* material);
// Undoes what apply left that would disturb later drawing (blending, depth writes, two-sided
// lighting).
void unapply(const Material* material);
