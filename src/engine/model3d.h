// Models: the .3do loader, meshes (Objet3D) with their derived geometry, placement and morph.
#pragma once
#include <GL/gl.h>

#include <cstdint>

#include "app/base/zev_list.h"
#include "engine/gl_name.h"
#include "engine/material.h"

// Directory prefixed to every model name given to Modele3D::load, and to every texture name
// found in a model file (1024 bytes each).
extern char ModelDirectory[1024];
extern char TextureDirectory[1024];
void setModelDirectory(const char* path);
void setTextureDirectory(const char* path);

// NormalMode values.
enum NormalMode : int { NormalNone = 0, NormalFlat = 2, NormalSmooth = 4 };

// Value of an adjacency slot or a GL name that holds nothing.
const uint32_t NoIndex = 0xFFFFFFFF;

// Two positions are the same place when they differ by at most this on every axis.
const float CoincidenceTolerance = 1e-6f;

// One triangle mesh. Triangles wind clockwise seen from the front.
class Objet3D {
public:
    char name[1024];
    int visible;              // every draw skips an object whose visible is 0
    char materialName[256];
    Material* material;       // holds one reference of its own in the library
    int normalMode;           // NormalMode
    int morphing;             // 1 when the two morph sources differ
    uint32_t nbPoints;
    uint32_t nbFaces;
    uint32_t (*faces)[3];
    float (*points)[3];
    float (*normals)[3];      // vertex normals
    float (*faceNormals)[3];
    float (*texCoords[2])[2]; // set 0 from the file (or env-map), set 1 free for a caller
    uint32_t (*adjacency)[4]; // neighbour face across edges 0, 1, 2 (NoIndex = none); 4th 0
    uint8_t* creaseFlags;     // bit k set when edge k is an outline edge
    GLName displayList;       // NoIndex = none (or made in a context that is gone)

    Objet3D();
    Objet3D(const Objet3D&) = delete;
    Objet3D& operator=(const Objet3D&) = delete;
    // Deletes the display list (only one of the current context), releases the material, frees
    // the arrays.
    ~Objet3D();

    // Deletes the display list and (re)allocates zeroed geometry for nbp points and nbf
    // triangles (the triangle array is left for the caller to fill). 1, or 0 on failure.
    int allocate(uint32_t nbp, uint32_t nbf);
    // Points the object at a material, taking a reference and releasing the previous one.
    void setMaterial(Material* m);
    // Face normals: the negated normalised cross product of each triangle's two edges.
    void computeFlatNormals();
    // Vertex normals: per point, the normalised, negated sum of the unit normals of every
    // triangle touching the point's position (whatever the indices). 1, or 0 on allocation failure.
    int computeSmoothNormals();
    // Neighbour across each edge, found by position (not by index). 1, or 0 on allocation failure.
    int computeAdjacency();
    // Marks the edges without a neighbour or whose face normals meet at cos < cosLimit.
    // Needs adjacency and face normals. 1, or 0 on allocation failure or without adjacency.
    int computeCreaseEdges(float cosLimit);
    // Draws the marked edges as lines (needs computeCreaseEdges).
    void drawCreaseEdges() const;
    // Axis-aligned bounds of the points (an inverted 1e6 box without points).
    void computeBounds(float min[3], float max[3]) const;
    // Every point p becomes (p - offset) * scale, per component; normals unchanged.
    void transform(const float offset[3], const float scale[3]);
    // Frees every array and zeroes the counts.
    void freeGeometry();
};

// One model file: its meshes (in reverse file order) and references to its materials.
class Modele3D {
public:
    char name[1024];
    uint32_t totalPoints;
    uint32_t totalFaces;
    uint32_t materialCount;
    ZevList<Material*> materials;  // each entry holds one library reference
    uint32_t objectCount;
    ZevList<Objet3D> objects;
    GLName displayList;            // whole-model list; NoIndex = none (or of a context gone)
    Modele3D* morphFrom;
    Modele3D* morphTo;
    float boundsMin[3];
    float boundsMax[3];

    Modele3D();
    Modele3D(const Modele3D&) = delete;
    Modele3D& operator=(const Modele3D&) = delete;
    ~Modele3D();

    // Loads ModelDirectory + name (plain or "zip:" path) and adds its objects and materials.
    // 1, or 0 after a one-line message: missing file, malformed file (nothing added), or a
    // texture that cannot be loaded (what was read stays, released by clear).
    int load(const char* name);
    // Builds this model as a copy of `source` in the same order, sharing its materials.
    int clone(const Modele3D& source);
    // Releases everything; the model can be loaded again.
    void clear();
    // A new empty object at the head of the list.
    Objet3D* addObject();
    // A new reference to the named material (created when absent) at the head of `materials`.
    Material* addMaterial(const char* materialName);
    // The object `index` steps from the head, or null.
    Objet3D* objectAt(uint32_t index);
    // First object of that name ignoring case / exactly; null when none.
    Objet3D* findObject(const char* objectName);
    Objet3D* findObjectExact(const char* objectName);

    // Bounds of all objects, written to min/max and to boundsMin/boundsMax (nothing without objects).
    void computeBounds(float min[3], float max[3]);
    void transform(const float offset[3], const float scale[3]);
    // Moves the reference point (0 centre, 1 min, 2 max, else 0) of the chosen axes (bit 0 x,
    // bit 1 y, bit 2 z) to `target`. The pair forms use the bounds of whichever models have
    // objects; with none at all they do nothing (so does fit).
    void align(int axes, int anchor, const float target[3]);
    void alignPair(Modele3D& other, int axes, int anchor, const float target[3]);
    // Centres on the origin and scales so the largest extent becomes sx, sy, sz per axis.
    void fit(float sx, float sy, float sz);
    void fitPair(Modele3D& other, float sx, float sy, float sz);

    // Pairs the objects with those of `from` and `to` by list position and copies from `from`.
    void setupMorph(Modele3D* from, Modele3D* to);
    // Interpolates the morphing objects' points (and normals) at t in [0, 1].
    void morph(float t);

    void setAlpha(float a);
    void setBlendMode(uint32_t mode);
    void setMaterial(Material* material);
    void computeFlatNormals();
    int computeSmoothNormals();
    int computeAdjacency();
    int computeCreaseEdges(float cosLimit);
    void drawCreaseEdges() const;
    // Uploads both textures of every material of the model again.
    void reuploadTextures();

    // Diagnostics on standard output / as white lines.
    void dumpObjects() const;
    void dumpAdjacency() const;
    void drawBounds() const;

private:
    // Union of the bounds of this model and `other` (may be null), over the models that have
    // objects; false when neither has any (min and max are then left alone).
    bool boundsWith(Modele3D* other, float min[3], float max[3]);
};
