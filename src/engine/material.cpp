// Materials: the shared, reference-counted surface records of every model, their texture slots
// and the GL state they stand for.
#include "engine/material.h"

#include <cstdio>
#include <cstring>

// The single library that objects, models and the texture helpers below all find, retain and
// release materials through.
MaterialLibrary Materials;

// Runs when the library removes the node, either on the release of its last reference or in
// clearAll, so both owned textures go with it.
Material::~Material() {
    delete texture;
    delete envTexture;
}

// A linear walk from the list head that takes no reference, so a caller that keeps the pointer
// must retain it or use findOrCreate.
Material* MaterialLibrary::find(const char* name) {
    for (Material& m : materials)
        if (strcmp(m.name, name) == 0) return &m;
    return nullptr;
}

// Both paths hand back exactly one reference that the caller must release. A hit increments
// refCount, and a new node starts at 1 from Material's initialiser. Two models naming the same
// material leave it at 2.
Material* MaterialLibrary::findOrCreate(const char* name) {
    if (Material* m = find(name)) {
        ++m->refCount;
        return m;
    }
    Material& m = materials.pushFront();
    // A name longer than 255 characters is cut to fit, so a later lookup with the full name misses
    // and creates another node.
    snprintf(m.name, sizeof m.name, "%s", name);
    return &m;
}

// The walk only confirms that the pointer is a node of this library, so a foreign pointer gains
// nothing. Its cost is linear in the material count.
void MaterialLibrary::retain(Material* material) {
    for (Material& m : materials)
        if (&m == material) {
            ++m.refCount;
            return;
        }
}

// At a count of 1 or less the node is removed, which runs ~Material and deletes both textures. No
// holder may use the pointer after that.
void MaterialLibrary::release(Material* material) {
    for (Material& m : materials) {
        if (&m != material) continue;
        if (m.refCount <= 1)
            materials.remove(m);
        else
            --m.refCount;
        return;
    }
}

// Removes every node whatever its refCount, destroying all textures with them.
void MaterialLibrary::clearAll() { materials.clear(); }

namespace {

const char* textureFile(const GLTexture* texture) { return texture ? texture->path : ""; }

// Counts three bytes per pixel for a texture with pixels and 0 otherwise; a 256x128 image counts
// 98304.
int textureBytes(const GLTexture* texture) {
    return texture && texture->surface ? texture->surface->w * texture->surface->h * 3 : 0;
}

// Binds a texture with its own environment mode when it has a GL name.
void bindTexture(const GLTexture* texture) {
    // A texture that has not been uploaded keeps whatever texture was bound before.
    if (!texture || texture->glName == 0xFFFFFFFF) return;
    glBindTexture(GL_TEXTURE_2D, texture->glName);
    // GL_TEXTURE_ENV_MODE belongs to the texture unit, not to the texture object, so it is set
    // again on each bind.
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, texture->envMode);
}

// Steps 3 to 5 of a texture slot change: alpha makes the material blended; mipmap filters.
int adoptTexture(Material& material, GLTexture* texture) {
    // An alpha channel overwrites the material's blending with BlendAlphaNoDepth and opacity 1,
    // whatever alpha it had before.
    if (texture->hasAlpha()) {
        material.flags |= Transparency;
        material.blendMode = BlendAlphaNoDepth;
        material.alpha = 1.0f;
    }
    // The setting is copied when the texture is adopted, so a later change of MipmapTextures
    // reaches only textures adopted afterwards.
    texture->mipmaps = MipmapTextures;
    if (MipmapTextures) {
        texture->minFilter = GL_LINEAR_MIPMAP_LINEAR;
        texture->magFilter = GL_LINEAR;
        // Only a texture that already has a name can take GL parameters now; a fresh one only has
        // its fields changed.
        if (texture->glName != 0xFFFFFFFF) {
            glBindTexture(GL_TEXTURE_2D, texture->glName);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, texture->minFilter);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, magnificationFilter(texture->magFilter));
        }
    }
    return texture->upload();
}

// The old texture is deleted before loading, so a failed load leaves the slot empty instead of
// keeping the previous image. The material's flags are not cleared.
GLTexture* loadSlot(Material& material, GLTexture*& slot, const char* path) {
    delete slot;
    slot = new GLTexture;
    if (!slot->loadFile(path)) {
        delete slot;
        slot = nullptr;
        return nullptr;
    }
    adoptTexture(material, slot);
    return slot;
}

// Passing the texture already in the slot keeps it and uploads it again. A null texture deletes
// the old one and returns 0.
int setSlot(Material& material, GLTexture*& slot, GLTexture* texture) {
    if (slot != texture) delete slot;
    slot = texture;
    return texture ? adoptTexture(material, texture) : 0;
}

}  // namespace

void MaterialLibrary::dump() {
    printf("---------------------------------\n");
    printf("NbMaterial = %d\n", static_cast<int>(materials.size()));
    int index = 0, memory = 0;
    // Indices count from the list head, so the newest material prints as number 0.
    for (Material& m : materials) {
        printf("* Material %d : '%s'\n", index++, m.name);
        printf("Color Ambient = (%f,%f,%f)\n", m.ambient[0], m.ambient[1], m.ambient[2]);
        printf("Color Diffuse = (%f,%f,%f)\n", m.diffuse[0], m.diffuse[1], m.diffuse[2]);
        printf("Transparency = %f\n", m.alpha);
        printf("Texture = '%s'\n", textureFile(m.texture));
        printf("Texture Environnement = '%s'\n", textureFile(m.envTexture));
        printf("Rendu : ");
        if (m.flags & Mapping) printf("mapping, ");
        if (m.flags & EnvMapping) printf("env-mapping, ");
        if (m.flags & TwoSided) printf("2-Sided, ");
        if (m.flags & Lighted) printf("lighted, ");
        if (m.flags & Transparency) printf("transparency, ");
        printf(m.flags & SmoothShaded ? "smooth-shaded.\n" : "flat-shaded.\n");
        printf("\n");
        memory += textureBytes(m.texture) + textureBytes(m.envTexture);
    }
    printf("Total Memory used = %d byte\n", memory);
}

GLTexture* loadTexture(Material& material, const char* path) {
    return loadSlot(material, material.texture, path);
}

GLTexture* loadEnvTexture(Material& material, const char* path) {
    return loadSlot(material, material.envTexture, path);
}

int setTexture(Material& material, GLTexture* texture) {
    return setSlot(material, material.texture, texture);
}

int setEnvTexture(Material& material, GLTexture* texture) {
    return setSlot(material, material.envTexture, texture);
}

// Textures whose name reads as none get a fresh GL name from upload.
void reuploadTextures(Material& material) {
    if (material.texture) material.texture->upload();
    if (material.envTexture) material.envTexture->upload();
}

void apply(const Material* material) {
    // With no flags set, alpha is never read and every branch below takes its disabling side.
    static const Material plain;  // no flags: untextured, opaque, one-sided, unlit
    const Material& m = material ? *material : plain;
    float a = 1.0f;
    // A Mapping material whose texture has no GL name draws untextured instead of with a stale
    // binding.
    bool textured = (m.flags & Mapping) && m.texture && m.texture->glName != 0xFFFFFFFF;
    if (textured) {
        glEnable(GL_TEXTURE_2D);
        bindTexture(m.texture);
    } else {
        glDisable(GL_TEXTURE_2D);
    }

    if (m.flags & Transparency) {
        glEnable(GL_BLEND);
        // Only the NoDepth modes turn depth writes off, and unapply turns them back on; any other
        // value enables blending with the previous blend function.
        switch (m.blendMode) {
            case BlendAlphaNoDepth: glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA); glDepthMask(GL_FALSE); break;
            case BlendAddNoDepth: glBlendFunc(GL_SRC_ALPHA, GL_ONE); glDepthMask(GL_FALSE); break;
            case BlendAlpha: glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA); break;
            case BlendAdd: glBlendFunc(GL_SRC_ALPHA, GL_ONE); break;
            default: break;
        }
        // Opaque materials always send alpha 1 to the colour and the material.
        a = m.alpha;
    } else {
        glDisable(GL_BLEND);
    }

    // This uses the same texture unit as the base texture, so when both are present the
    // environment texture replaces the base binding. Texturing is enabled here even without
    // Mapping.
    if ((m.flags & EnvMapping) && m.envTexture && m.envTexture->glName != 0xFFFFFFFF) {
        glEnable(GL_TEXTURE_2D);
        bindTexture(m.envTexture);
    }

    GLenum face = GL_FRONT;
    if (m.flags & TwoSided) {
        glDisable(GL_CULL_FACE);
        face = GL_FRONT_AND_BACK;
    } else {
        glEnable(GL_CULL_FACE);
    }
    glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, (m.flags & TwoSided) ? 1 : 0);

    // EnvMapping turns lighting off even for a Lighted material, and the colours then fall to
    // white with alpha a.
    if ((m.flags & Lighted) && !(m.flags & EnvMapping)) {
        glEnable(GL_LIGHTING);
        glColor4f(1, 1, 1, a);
        const float ambient[4] = {m.ambient[0], m.ambient[1], m.ambient[2], a};
        const float diffuse[4] = {m.diffuse[0], m.diffuse[1], m.diffuse[2], a};
        glMaterialfv(face, GL_AMBIENT, ambient);
        glMaterialfv(face, GL_DIFFUSE, diffuse);
    } else {
        glDisable(GL_LIGHTING);
        const float white[4] = {1, 1, 1, a};
        glMaterialfv(face, GL_AMBIENT, white);
        glMaterialfv(face, GL_DIFFUSE, white);
        glColor4f(1, 1, 1, a);
    }
}

void unapply(const Material* material) {
    // Nothing was left to undo by a null material, since apply then disables blending. Culling and
    // lighting are left for the next apply to set.
    if (!material) return;
    if (material->flags & Transparency) {
        glDisable(GL_BLEND);
        glDepthMask(GL_TRUE);
    }
    if (material->flags & TwoSided) glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, 0);
}
