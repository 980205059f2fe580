// Models: the .3do loader, meshes (Objet3D) with their derived geometry, placement and morph.
//
// The .3do file (all integers 32-bit little-endian, reals IEEE single precision):
//   3 + 4 bytes ignored; NO (i32, <= 0 = none); NO object records; NM (i32); NM material records.
//   Object record: name[80], material name[80] (both NUL-terminated inside the field), NBP, NBF,
//     NBP points (x, y, z), NBP texture coordinates (u, v), NBF triangles (3 u32 point indices).
//   Material record (292 bytes): name[80], ambient rgb, diffuse rgb, third colour rgb, opacity,
//     shading (1 flat), unlit (0 lighted), two-sided (1 yes), texture name[80], env texture[80].
#include "engine/model3d.h"

#include <strings.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "app/base/file_access.h"

// Both prefixes are joined to names by plain concatenation, so each must end with its own
// separator.
char ModelDirectory[1024];
char TextureDirectory[1024];

void setModelDirectory(const char* path) {
    // The buffer is zeroed first, and a path of 1024 characters or more is cut to 1023.
    memset(ModelDirectory, 0, sizeof ModelDirectory);
    snprintf(ModelDirectory, sizeof ModelDirectory, "%s", path);
}

void setTextureDirectory(const char* path) {
    memset(TextureDirectory, 0, sizeof TextureDirectory);
    snprintf(TextureDirectory, sizeof TextureDirectory, "%s", path);
}

namespace {

const size_t NameField = 80;
// Two 80-byte names plus NBP and NBF give 168 bytes per object header.
const size_t ObjectHeaderSize = 2 * NameField + 8;
// The record is 80 name bytes, nine colour reals (36), opacity (4), three flags (12) and two
// 80-byte texture names: 80+36+4+12+160 = 292.
const size_t MaterialRecordSize = 292;
// Name given to the material of an object whose material is defined nowhere.
const char* const DefaultMaterialName = "(default)";

template <typename T>
T* allocZeroed(size_t count) {
    // A zero count gives null, which allocate accepts; only a null result for a non-zero count is
    // a failure.
    return count ? static_cast<T*>(calloc(count, sizeof(T))) : nullptr;
}

// Bounds-checked reading of a whole file held in memory.
struct ByteReader {
    const unsigned char* data;
    size_t size;
    size_t pos = 0;

    size_t remaining() const { return size - pos; }
    bool has(uint64_t n) const { return n <= remaining(); }
    // take never checks bounds; every read relies on has() having been checked first, here in
    // checkModelFile.
    const unsigned char* take(size_t n) {
        const unsigned char* p = data + pos;
        pos += n;
        return p;
    }
    int32_t i32() {
        const unsigned char* p = take(4);
        // p[3] is widened before the shift so that bit 31 is set without overflowing int. The
        // bytes 01 00 00 80 give 0x80000001, which is -2147483647.
        return static_cast<int32_t>(p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24));
    }
    uint32_t u32() { return static_cast<uint32_t>(i32()); }
    float f32() {
        uint32_t bits = u32();
        float value;
        // memcpy reinterprets the 32 bits as an IEEE float without an aliasing cast.
        memcpy(&value, &bits, 4);
        return value;
    }
    // An 80-byte name field; false when it holds no NUL.
    bool name(char out[NameField]) {
        // The 80 bytes are consumed even when the field is rejected.
        const unsigned char* p = take(NameField);
        if (!memchr(p, 0, NameField)) return false;
        memcpy(out, p, NameField);
        return true;
    }
};

// Snaps a coordinate to the 0.001 grid the way the model files were authored for.
float snapCoordinate(float v, bool up) {
    const long double step = 0.001f, scale = 1000.0f;
    // The coordinate is shifted one step down (or up) and then truncated toward zero at
    // thousandths. For 1.2345, down gives 1.2335, then 1233.5, then 1233, which is 1.233. Up gives
    // 1.2355, then 1235, which is 1.235.
    long double shifted = up ? (v + step) : (v - step);
    return static_cast<float>(truncl(shifted * scale) * step);
}

// Walks the whole file without changing anything; the reason when it is malformed.
const char* checkModelFile(ByteReader r) {
    // Eleven bytes: the 7 skipped bytes plus the 4-byte object count.
    if (!r.has(11)) return "truncated header";
    r.take(7);
    int32_t no = r.i32();
    // Each object needs at least 168 bytes, so an absurd count fails here before any loop. The
    // product is 64-bit, so it cannot overflow.
    if (no > 0 && static_cast<uint64_t>(no) * ObjectHeaderSize > r.remaining())
        return "object count larger than the file";
    char name[NameField];
    for (int32_t i = 0; i < no; ++i) {
        if (!r.has(ObjectHeaderSize)) return "truncated object record";
        if (!r.name(name) || !r.name(name)) return "object or material name without end";
        int32_t nbp = r.i32(), nbf = r.i32();
        if (nbp < 0 || nbf < 0) return "negative point or face count";
        // Each point takes 20 bytes (12 of position and 8 of texture coordinate), and each
        // triangle takes 12.
        if (!r.has(20ull * static_cast<uint64_t>(nbp) + 12ull * static_cast<uint64_t>(nbf)))
            return "point or face count larger than the file";
        // Checked as the loader will store them: snapping a coordinate near +-FLT_MAX to the
        // grid rounds it to infinity, which the normal computation cannot place.
        for (int32_t p = 0; p < 3 * nbp; ++p)
            if (!std::isfinite(snapCoordinate(r.f32(), p % 3 == 2))) return "a point is not a finite number";
        // Texture coordinates are skipped unchecked, since the loader stores any value.
        r.take(8 * static_cast<size_t>(nbp));
        for (int32_t f = 0; f < 3 * nbf; ++f)
            if (r.u32() >= static_cast<uint32_t>(nbp)) return "a triangle index is not below the point count";
    }
    if (!r.has(4)) return "truncated before the material count";
    int32_t nm = r.i32();
    if (nm > 0 && static_cast<uint64_t>(nm) * MaterialRecordSize > r.remaining())
        return "material count larger than the file";
    for (int32_t i = 0; i < nm; ++i) {
        if (!r.name(name)) return "material name without end";
        // Skips the 52 bytes of colours, opacity and flags, which hold no value the loader
        // refuses.
        r.take(MaterialRecordSize - 3 * NameField);
        if (!r.name(name) || !r.name(name)) return "texture name without end";
    }
    // Bytes after the last material record are accepted.
    return nullptr;
}

// Reads one object record (already checked); false when its arrays cannot be allocated.
bool readObject(ByteReader& r, Objet3D& object) {
    // The record was already checked, so the name results can be ignored.
    r.name(object.name);
    char material[NameField];
    r.name(material);
    snprintf(object.materialName, sizeof object.materialName, "%s", material);
    uint32_t nbp = r.u32(), nbf = r.u32();
    // On failure the object stays in the model with no geometry, and load reports it.
    if (!object.allocate(nbp, nbf)) return false;
    for (uint32_t p = 0; p < nbp; ++p) {
        object.points[p][0] = snapCoordinate(r.f32(), false);
        object.points[p][1] = snapCoordinate(r.f32(), false);
        // The z coordinate is snapped upward, while x and y are snapped downward.
        object.points[p][2] = snapCoordinate(r.f32(), true);
    }
    for (uint32_t p = 0; p < nbp; ++p) {
        // Only the first coordinate set is filled; the second stays zero from calloc.
        object.texCoords[0][p][0] = r.f32();
        object.texCoords[0][p][1] = r.f32();
    }
    for (uint32_t f = 0; f < nbf; ++f)
        for (int k = 0; k < 3; ++k) object.faces[f][k] = r.u32();
    return true;
}

// Loads a texture named in a model file into the material slot; false when it fails.
bool loadRecordTexture(Material& material, const char* textureName, bool environment,
                       uint32_t& flags) {
    std::string path = std::string(TextureDirectory) + textureName;
    GLTexture* texture = environment ? loadEnvTexture(material, path.c_str())
                                     : loadTexture(material, path.c_str());
    if (!texture) return false;
    // The caller sets Lighted before loading textures, so an unlit material's texture replaces the
    // fragment colour instead of modulating it.
    if (!(flags & Lighted)) texture->envMode = GL_REPLACE;
    flags |= environment ? EnvMapping : Mapping;
    if (texture->hasAlpha()) flags |= Transparency;
    return true;
}

// Reads one material record; false when one of its textures cannot be loaded.
bool readMaterial(ByteReader& r, Modele3D& model) {
    char name[NameField];
    r.name(name);
    // This must be read before addMaterial, which creates the material. An existing material keeps
    // its data, but this model still gains a reference, and the record is still read to move the
    // reader past it.
    bool isNew = Materials.find(name) == nullptr;
    Material& m = *model.addMaterial(name);
    float colours[3][3];
    for (auto& colour : colours)
        for (float& c : colour) c = r.f32();
    float opacity = r.f32();
    int32_t shading = r.i32(), unlit = r.i32(), twoSided = r.i32();
    char texture[NameField], envTexture[NameField];
    r.name(texture);
    r.name(envTexture);
    if (!isNew) return true;  // the first definition loaded wins

    memcpy(m.ambient, colours[0], sizeof m.ambient);
    memcpy(m.diffuse, colours[1], sizeof m.diffuse);
    memcpy(m.color3, colours[2], sizeof m.color3);
    uint32_t flags = 0;
    m.alpha = opacity;
    // Only an opacity of exactly 1.0 counts as opaque.
    if (opacity != 1.0f) flags |= Transparency;
    if (unlit == 0) flags |= Lighted;
    if (twoSided == 1) flags |= TwoSided;
    // A shading value of 1 is flat, and any other value is smooth.
    if (shading != 1) flags |= SmoothShaded;
    // A texture that fails to load aborts the whole model load; the material stays in the library
    // with the fields set so far.
    if (texture[0] && !loadRecordTexture(m, texture, false, flags)) return false;
    if (envTexture[0] && !loadRecordTexture(m, envTexture, true, flags)) return false;
    // This overwrites the flags that adoptTexture set, but loadRecordTexture carries Transparency
    // into `flags` for an alpha texture. Because adoptTexture ran after alpha was set, an alpha
    // texture leaves alpha at 1: opacity 0.5 with an RGBA texture ends as 1.0.
    m.flags = flags;
    // This replaces the BlendAlphaNoDepth that adoptTexture may have set, so file materials keep
    // depth writes.
    if (flags & Transparency) m.blendMode = BlendAlpha;
    return true;
}

// Gives the object its material and the normals its flags ask for; false when the smooth
// normals cannot be computed.
bool finishObject(Modele3D& model, Objet3D& object, const char* path) {
    // The lookup covers the whole library, so a material defined by a model loaded earlier also
    // satisfies the name.
    Material* material = Materials.find(object.materialName);
    if (!material) {
        fprintf(stderr, "Modele3D::load: %s: object %s names the missing material '%s'; the default material is used\n",
                path, object.name, object.materialName);
        bool isNew = Materials.find(DefaultMaterialName) == nullptr;
        material = model.addMaterial(DefaultMaterialName);
        // The fallback is shared by every model. It gets its grey lighted values only when
        // created, and each use adds a model reference through addMaterial.
        if (isNew) {
            material->flags = Lighted | SmoothShaded;
            for (int i = 0; i < 3; ++i) material->ambient[i] = 0.2f, material->diffuse[i] = 0.8f;
        }
    }
    object.setMaterial(material);
    uint32_t flags = material->flags;
    // Objects that are neither lighted nor environment-mapped get no normals and keep NormalNone.
    if ((flags & EnvMapping) || ((flags & Lighted) && (flags & SmoothShaded))) {
        object.normalMode = NormalSmooth;
        return object.computeSmoothNormals() != 0;
    }
    if (flags & Lighted) {
        object.normalMode = NormalFlat;
        object.computeFlatNormals();
    }
    return true;
}

bool readWholeFile(const char* path, std::vector<unsigned char>& bytes) {
    FILE* file = fopen(path, "rb");
    if (!file) return false;
    unsigned char chunk[65536];
    size_t n;
    while ((n = fread(chunk, 1, sizeof chunk, file)) > 0) bytes.insert(bytes.end(), chunk, chunk + n);
    bool ok = !ferror(file);
    fclose(file);
    return ok;
}

}  // namespace

Objet3D::Objet3D()
    : visible(1), material(nullptr), normalMode(NormalNone), morphing(0), nbPoints(0), nbFaces(0),
      faces(nullptr), points(nullptr), normals(nullptr), faceNormals(nullptr), texCoords{nullptr, nullptr},
      adjacency(nullptr), creaseFlags(nullptr) {
    memset(name, 0, sizeof name);
    memset(materialName, 0, sizeof materialName);
}

Objet3D::~Objet3D() {
    deleteListName(displayList);
    // This drops the reference taken in setMaterial.
    if (material) Materials.release(material);
    freeGeometry();
}

void Objet3D::freeGeometry() {
    free(faces);
    free(points);
    free(normals);
    free(faceNormals);
    free(texCoords[0]);
    free(texCoords[1]);
    free(adjacency);
    free(creaseFlags);
    faces = nullptr;
    points = normals = faceNormals = nullptr;
    texCoords[0] = texCoords[1] = nullptr;
    adjacency = nullptr;
    creaseFlags = nullptr;
    // Counts drop to zero with the arrays, so loops over the object see no elements.
    nbPoints = nbFaces = 0;
}

// The display list is deleted because the geometry it drew is replaced. Counts are stored only
// when every non-empty array was allocated; with nbp = nbf = 0 all pointers stay null and the call
// succeeds.
int Objet3D::allocate(uint32_t nbp, uint32_t nbf) {
    deleteListName(displayList);
    freeGeometry();
    points = allocZeroed<float[3]>(nbp);
    normals = allocZeroed<float[3]>(nbp);
    faceNormals = allocZeroed<float[3]>(nbf);
    texCoords[0] = allocZeroed<float[2]>(nbp);
    texCoords[1] = allocZeroed<float[2]>(nbp);
    faces = allocZeroed<uint32_t[3]>(nbf);
    if ((nbp && (!points || !normals || !texCoords[0] || !texCoords[1])) ||
        (nbf && (!faceNormals || !faces))) {
        freeGeometry();
        return 0;
    }
    nbPoints = nbp;
    nbFaces = nbf;
    return 1;
}

void Objet3D::setMaterial(Material* m) {
    // The same pointer returns early, so the count is not changed for nothing; a null m only drops
    // the current reference.
    if (m == material) return;
    if (m) Materials.retain(m);
    if (material) Materials.release(material);
    material = m;
}

Modele3D::Modele3D()
    : totalPoints(0), totalFaces(0), materialCount(0), objectCount(0),
      morphFrom(nullptr), morphTo(nullptr), boundsMin{0, 0, 0}, boundsMax{0, 0, 0} {
    memset(name, 0, sizeof name);
}

Modele3D::~Modele3D() { clear(); }

// The whole file is checked before anything is stored, so malformed input adds nothing. Objects
// are then read first and materials second. Objects get their materials last, because records name
// materials that come after them in the file.
int Modele3D::load(const char* fileName) {
    std::string requested = std::string(ModelDirectory) + fileName;
    std::string path;
    std::vector<unsigned char> bytes;
    if (!resolveFilePath(requested.c_str(), path) || !readWholeFile(path.c_str(), bytes)) {
        // When resolving fails the resolved path is empty, so the requested path is reported
        // instead.
        fprintf(stderr, "Couldn't load Objet3D %s\n", path.empty() ? requested.c_str() : path.c_str());
        return 0;
    }
    ByteReader reader{bytes.data(), bytes.size()};
    if (const char* problem = checkModelFile(reader)) {
        fprintf(stderr, "Modele3D::load: %s: %s\n", requested.c_str(), problem);
        return 0;
    }
    snprintf(name, sizeof name, "%s", fileName);
    // The reader is still at offset 0, because checkModelFile walked a copy of it.
    reader.take(7);
    int32_t no = reader.i32();
    for (int32_t i = 0; i < no; ++i) {
        // addObject pushes to the front, so the list ends in reverse file order.
        Objet3D& object = *addObject();
        if (!readObject(reader, object)) {
            fprintf(stderr, "Modele3D::load: %s: out of memory for object %s\n", requested.c_str(), object.name);
            return 0;
        }
        totalPoints += object.nbPoints;
        totalFaces += object.nbFaces;
    }
    int32_t nm = reader.i32();
    for (int32_t i = 0; i < nm; ++i)
        if (!readMaterial(reader, *this)) return 0;
    for (Objet3D& object : objects)
        if (!finishObject(*this, object, requested.c_str())) return 0;
    return 1;
}

int Modele3D::clone(const Modele3D& source) {
    // The source is recorded as the morph start and must outlive this model's use of it.
    morphFrom = const_cast<Modele3D*>(&source);
    // Each material is added by name, taking one more library reference per entry.
    for (Material* m : source.materials) addMaterial(m->name);
    std::vector<const Objet3D*> order;
    for (const Objet3D& o : source.objects) order.push_back(&o);
    // Walking the source in reverse while pushing to the front rebuilds the same order. Adjacency,
    // crease flags and the second coordinate set are not copied.
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        const Objet3D& from = **it;
        Objet3D& to = *addObject();
        memcpy(to.name, from.name, sizeof to.name);
        memcpy(to.materialName, from.materialName, sizeof to.materialName);
        to.setMaterial(from.material);
        to.normalMode = from.normalMode;
        if (!to.allocate(from.nbPoints, from.nbFaces)) return 0;
        size_t p = from.nbPoints, f = from.nbFaces;
        if (p) {
            memcpy(to.points, from.points, p * sizeof *to.points);
            memcpy(to.normals, from.normals, p * sizeof *to.normals);
            memcpy(to.texCoords[0], from.texCoords[0], p * sizeof *to.texCoords[0]);
        }
        if (f) {
            memcpy(to.faces, from.faces, f * sizeof *to.faces);
            memcpy(to.faceNormals, from.faceNormals, f * sizeof *to.faceNormals);
        }
    }
    computeBounds(boundsMin, boundsMax);
    return 1;
}

void Modele3D::clear() {
    deleteListName(displayList);
    // Each object's destructor releases its own material reference. The loop then drops the
    // model's references, one per addMaterial call.
    objects.clear();
    for (Material* m : materials) Materials.release(m);
    materials.clear();
    totalPoints = totalFaces = materialCount = objectCount = 0;
    memset(name, 0, sizeof name);
    // With both pointers null, morph does nothing.
    morphFrom = morphTo = nullptr;
}

Objet3D* Modele3D::addObject() {
    // This count must track the list length, because objectAt bounds its index with it.
    ++objectCount;
    return &objects.pushFront();
}

Material* Modele3D::addMaterial(const char* materialName) {
    Material* m = Materials.findOrCreate(materialName);
    // Adding the same name twice lists the material twice with two references, and clear releases
    // both.
    materials.pushFront(m);
    ++materialCount;
    return m;
}

// Index 0 is the head, which is the object read last from the file.
Objet3D* Modele3D::objectAt(uint32_t index) { return index < objectCount ? objects.at(index) : nullptr; }

// The match ignores case and is taken from the head, so among duplicate names the object read last
// wins.
Objet3D* Modele3D::findObject(const char* objectName) {
    for (Objet3D& o : objects)
        if (strcasecmp(o.name, objectName) == 0) return &o;
    return nullptr;
}

Objet3D* Modele3D::findObjectExact(const char* objectName) {
    for (Objet3D& o : objects)
        if (strcmp(o.name, objectName) == 0) return &o;
    return nullptr;
}

void Modele3D::computeBounds(float min[3], float max[3]) {
    // An empty model leaves both the outputs and the cached bounds untouched.
    if (objects.empty()) return;
    float lo[3] = {1e6f, 1e6f, 1e6f}, hi[3] = {-1e6f, -1e6f, -1e6f};
    for (const Objet3D& o : objects) {
        float a[3], b[3];
        // An object without points returns the 1e6 and -1e6 sentinels, which widen nothing.
        o.computeBounds(a, b);
        for (int i = 0; i < 3; ++i) {
            if (a[i] < lo[i]) lo[i] = a[i];
            if (b[i] > hi[i]) hi[i] = b[i];
        }
    }
    for (int i = 0; i < 3; ++i) {
        boundsMin[i] = min[i] = lo[i];
        boundsMax[i] = max[i] = hi[i];
    }
}

void Modele3D::transform(const float offset[3], const float scale[3]) {
    for (Objet3D& o : objects) o.transform(offset, scale);
}

// Returns false, leaving min and max unset, when neither model has objects.
bool Modele3D::boundsWith(Modele3D* other, float min[3], float max[3]) {
    // A model without objects has no bounds: it must not widen its partner's.
    bool found = false;
    for (Modele3D* model : {this, other}) {
        if (!model || model->objects.empty()) continue;
        float a[3], b[3];
        model->computeBounds(a, b);
        for (int i = 0; i < 3; ++i) {
            if (!found || a[i] < min[i]) min[i] = a[i];
            if (!found || b[i] > max[i]) max[i] = b[i];
        }
        found = true;
    }
    return found;
}

namespace {

// Axes bits 0 to 2 select x, y and z. Anchor 0 is the centre, 1 the minimum, 2 the maximum, and
// any other value 0. With x from 2 to 6, anchor 0 and target 0, the offset is 4, and x - 4 spans
// -2 to 2.
void alignOffset(const float min[3], const float max[3], int axes, int anchor,
                 const float target[3], float offset[3]) {
    for (int i = 0; i < 3; ++i) {
        offset[i] = 0.0f;
        if (!(axes & (1 << i))) continue;
        float reference = anchor == 0 ? min[i] + (max[i] - min[i]) * 0.5f
                          : anchor == 1 ? min[i]
                          : anchor == 2 ? max[i]
                                        : 0.0f;
        offset[i] = reference - target[i];
    }
}

// Centre and scale that bring the largest extent of the box to (sx, sy, sz); a box without
// extent is only centred.
void fitTransform(const float min[3], const float max[3], float sx, float sy, float sz,
                  float centre[3], float scale[3]) {
    float extent[3];
    float largest = 0.0f;
    for (int i = 0; i < 3; ++i) {
        extent[i] = max[i] - min[i];
        if (i == 0 || extent[i] > largest) largest = extent[i];
        centre[i] = min[i] + extent[i] * 0.5f;
    }
    const float sizes[3] = {sx, sy, sz};
    // An extent of 4, 2, 1 with all sizes 2 gives a scale of 0.5 on every axis, so the box keeps
    // its proportions when the sizes are equal.
    for (int i = 0; i < 3; ++i) scale[i] = largest > 0.0f ? sizes[i] / largest : 1.0f;
}

const float Unit[3] = {1, 1, 1};

}  // namespace

void Modele3D::align(int axes, int anchor, const float target[3]) {
    alignPair(*this, axes, anchor, target);
}

void Modele3D::alignPair(Modele3D& other, int axes, int anchor, const float target[3]) {
    float min[3], max[3], offset[3];
    // When other is this it is passed as null, so its bounds are not counted twice and it is not
    // moved twice.
    if (!boundsWith(&other == this ? nullptr : &other, min, max)) return;
    alignOffset(min, max, axes, anchor, target, offset);
    transform(offset, Unit);
    if (&other != this) other.transform(offset, Unit);
}

void Modele3D::fit(float sx, float sy, float sz) { fitPair(*this, sx, sy, sz); }

void Modele3D::fitPair(Modele3D& other, float sx, float sy, float sz) {
    float min[3], max[3], centre[3], scale[3];
    if (!boundsWith(&other == this ? nullptr : &other, min, max)) return;
    fitTransform(min, max, sx, sy, sz, centre, scale);
    transform(centre, scale);
    if (&other != this) other.transform(centre, scale);
}

void Modele3D::setupMorph(Modele3D* from, Modele3D* to) {
    // Objects are paired by list position, not by name. Any mismatch returns before the morph
    // pointers or any geometry change.
    if (!from || !to || from->objectCount != to->objectCount || objectCount != from->objectCount)
        return;
    // Every triple must share the topology, or the copies would run past the arrays.
    auto a = from->objects.begin(), b = to->objects.begin();
    for (auto o = objects.begin(); o != objects.end(); ++o, ++a, ++b)
        if (a->nbPoints != o->nbPoints || b->nbPoints != o->nbPoints || a->nbFaces != o->nbFaces ||
            b->nbFaces != o->nbFaces)
            return;
    morphFrom = from;
    morphTo = to;
    a = from->objects.begin();
    b = to->objects.begin();
    for (auto o = objects.begin(); o != objects.end(); ++o, ++a, ++b) {
        size_t p = o->nbPoints, f = o->nbFaces;
        if (p) {
            // The model starts at the `from` pose, which is morph at t = 0.
            memcpy(o->points, a->points, p * sizeof *o->points);
            memcpy(o->normals, a->normals, p * sizeof *o->normals);
            memcpy(o->texCoords[0], a->texCoords[0], p * sizeof *o->texCoords[0]);
        }
        if (f) memcpy(o->faceNormals, a->faceNormals, f * sizeof *o->faceNormals);
        o->morphing = 0;
        // Objects with no point moving beyond the tolerance are skipped by morph.
        for (size_t i = 0; i < p && !o->morphing; ++i)
            for (int k = 0; k < 3; ++k)
                if (std::fabs(a->points[i][k] - b->points[i][k]) > CoincidenceTolerance) o->morphing = 1;
    }
}

// t is not clamped: at t = 0.25 a point at x 1 in `from` and 3 in `to` lands at 1.5, and t = 2
// gives 5. Interpolated normals are not renormalised.
void Modele3D::morph(float t) {
    if (!morphFrom || !morphTo) return;
    auto a = morphFrom->objects.begin(), b = morphTo->objects.begin();
    auto lerp = [t](float (*out)[3], const float (*x)[3], const float (*y)[3], size_t n) {
        for (size_t i = 0; i < n; ++i)
            for (int k = 0; k < 3; ++k) out[i][k] = x[i][k] + (y[i][k] - x[i][k]) * t;
    };
    for (auto o = objects.begin(); o != objects.end(); ++o, ++a, ++b) {
        if (!o->morphing) continue;
        lerp(o->points, a->points, b->points, o->nbPoints);
        if (o->normalMode & NormalSmooth)
            lerp(o->normals, a->normals, b->normals, o->nbPoints);
        else if (o->normalMode & NormalFlat)
            lerp(o->faceNormals, a->faceNormals, b->faceNormals, o->nbFaces);
    }
}

void Modele3D::setAlpha(float a) {
    for (Material* m : materials) {
        // Materials are shared through the library, so this also changes every other model that
        // uses them.
        m->alpha = a;
        if (a == 1.0f)
            m->flags &= ~Transparency;
        else
            m->flags |= Transparency;
    }
}

void Modele3D::setBlendMode(uint32_t mode) {
    // The mode is only read by apply when Transparency is set, and it is shared like alpha.
    for (Material* m : materials) m->blendMode = mode;
}

void Modele3D::setMaterial(Material* material) {
    // The model's own material list is left as it was.
    for (Objet3D& o : objects) o.setMaterial(material);
}

void Modele3D::computeFlatNormals() {
    for (Objet3D& o : objects) o.computeFlatNormals();
}

int Modele3D::computeSmoothNormals() {
    // Stops at the first failure; earlier objects keep their new normals.
    for (Objet3D& o : objects)
        if (!o.computeSmoothNormals()) return 0;
    return 1;
}

// This must run before computeCreaseEdges, which fails for an object with faces but no adjacency;
// its crease test reads faceNormals.
int Modele3D::computeAdjacency() {
    for (Objet3D& o : objects)
        if (!o.computeAdjacency()) return 0;
    return 1;
}

int Modele3D::computeCreaseEdges(float cosLimit) {
    for (Objet3D& o : objects)
        if (!o.computeCreaseEdges(cosLimit)) return 0;
    return 1;
}

void Modele3D::drawCreaseEdges() const {
    for (const Objet3D& o : objects) o.drawCreaseEdges();
}

void Modele3D::reuploadTextures() {
    // The qualified name calls the free function per material, not this method.
    for (Material* m : materials) ::reuploadTextures(*m);
}

void Modele3D::dumpObjects() const {
    printf("---------------------------------\n");
    printf("Nombre d'objets = %d\n", static_cast<int>(objectCount));
    for (const Objet3D& o : objects)
        printf("Objet %s : NBP = %d  NBF = %d  Material = %s\n", o.name, static_cast<int>(o.nbPoints),
               static_cast<int>(o.nbFaces), o.materialName);
}

void Modele3D::dumpAdjacency() const {
    // Unjoined edges print as -1.
    auto slot = [](uint32_t v) { return v == NoIndex ? -1 : static_cast<int>(v); };
    for (const Objet3D& o : objects) {
        printf("Objet %s :\n", o.name);
        // Objects without adjacency print only their name.
        for (uint32_t f = 0; f < o.nbFaces && o.adjacency; ++f)
            printf("Face %d : e0 --> face %d , e1 --> face %d , e2 --> face %d\n", static_cast<int>(f),
                   slot(o.adjacency[f][0]), slot(o.adjacency[f][1]), slot(o.adjacency[f][2]));
        printf("\n");
    }
}
