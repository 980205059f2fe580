// Render paths: meshes and models drawn in immediate mode, through vertex arrays, or from
// per-object and per-model display lists. Every path skips an invisible object.
#include "engine/render_paths.h"

namespace {

// False when the object has no material.
bool hasFlag(const Objet3D& object, uint32_t flag) {
    return object.material && (object.material->flags & flag);
}

// Sets the shade model an object's normals call for (left alone without normals).
void setShadeModel(const Objet3D& object) {
    // An object with neither normal flag leaves the current shade model as it was.
    int mode = drawModeOf(object);
    if (mode == DrawSmooth) glShadeModel(GL_SMOOTH);
    if (mode == DrawFlat) glShadeModel(GL_FLAT);
}

// The triangles of drawRaw, whatever the object's visibility (a display list must hold the
// geometry even when it is recorded while the object is hidden).
void emitTriangles(const Objet3D& object, int textured, int mode) {
    // An out-of-range mode or an object with no faces emits nothing, not even an empty
    // glBegin/glEnd pair.
    if (mode < DrawPositions || mode > DrawSmooth || !object.nbFaces) return;
    // Texture coordinates always come from set 0.
    const float (*uv)[2] = object.texCoords[0];
    glBegin(GL_TRIANGLES);
    for (uint32_t f = 0; f < object.nbFaces; ++f) {
        if (mode == DrawFlat) glNormal3fv(object.faceNormals[f]);
        for (int k = 0; k < 3; ++k) {
            uint32_t p = object.faces[f][k];
            if (mode == DrawSmooth) glNormal3fv(object.normals[p]);
            // In flat and smooth modes texture coordinates are sent whatever `textured` says; only
            // mode 0 asks for `textured`.
            if (mode != DrawPositions || textured) glTexCoord2fv(uv[p]);
            glVertex3fv(object.points[p]);
        }
    }
    glEnd();
}

// Opaque objects are drawn before transparent ones so blended surfaces cover what is already
// drawn; within each pass the order of model.objects is kept.
template <typename Draw>
void drawInTwoPasses(const Modele3D& model, Draw draw) {
    for (const Objet3D& o : model.objects)
        if (!hasFlag(o, Transparency)) draw(o);
    for (const Objet3D& o : model.objects)
        if (hasFlag(o, Transparency)) draw(o);
}

}  // namespace

int drawModeOf(const Objet3D& object) {
    if (object.normalMode & NormalSmooth) return DrawSmooth;
    if (object.normalMode & NormalFlat) return DrawFlat;
    return DrawPositions;
}

bool isTextured(const Objet3D& object) { return hasFlag(object, Mapping | EnvMapping); }

void drawRaw(const Objet3D& object, int textured, int mode) {
    if (object.visible) emitTriangles(object, textured, mode);
}

void drawImmediate(const Objet3D& object) {
    if (!object.visible) return;
    // Every apply is matched by an unapply on each return path, including the early flat return in
    // drawArrays.
    apply(object.material);
    setShadeModel(object);
    drawRaw(object, isTextured(object), drawModeOf(object));
    unapply(object.material);
}

void drawArrays(const Objet3D& object) {
    if (!object.visible) return;
    apply(object.material);
    bool textured = isTextured(object);
    bool smooth = false;
    // An env-mapped object skips the shade-model step and never gets a normal array: it is drawn
    // through the arrays with positions and set-0 texture coordinates only.
    if (!hasFlag(object, EnvMapping)) {
        int mode = drawModeOf(object);
        setShadeModel(object);
        if (mode == DrawFlat) {  // arrays cannot give one normal per triangle
            drawRaw(object, textured, DrawFlat);
            unapply(object.material);
            return;
        }
        smooth = mode == DrawSmooth;
    }
    // With no faces the material is still applied and removed, but nothing is drawn.
    if (object.nbFaces) {
        glEnableClientState(GL_VERTEX_ARRAY);
        glVertexPointer(3, GL_FLOAT, 0, object.points);
        if (smooth) {
            glEnableClientState(GL_NORMAL_ARRAY);
            glNormalPointer(GL_FLOAT, 0, object.normals);
        }
        if (textured) {
            glEnableClientState(GL_TEXTURE_COORD_ARRAY);
            glTexCoordPointer(2, GL_FLOAT, 0, object.texCoords[0]);
        }
        // faces holds three indices per face, back to back: 10 faces give 30 indices.
        glDrawElements(GL_TRIANGLES, 3 * object.nbFaces, GL_UNSIGNED_INT, object.faces);
        // Each client state enabled above is disabled again so a later path does not read stale
        // array pointers.
        glDisableClientState(GL_VERTEX_ARRAY);
        if (smooth) glDisableClientState(GL_NORMAL_ARRAY);
        if (textured) glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    }
    unapply(object.material);
}

void buildList(Objet3D& object) {
    // The previous list name is deleted first so rebuilding does not keep the old one alive.
    deleteListName(object.displayList);
    object.displayList = genListName();
    // With no list name, drawList falls back to drawImmediate.
    if (object.displayList == NoIndex) return;
    // glShadeModel is called before glNewList, so it is not recorded; drawList sets it again each
    // time.
    setShadeModel(object);
    glNewList(object.displayList, GL_COMPILE);
    // Only Mapping counts as textured here, so in mode 0 an env-mapped object records no texture
    // coordinates.
    emitTriangles(object, hasFlag(object, Mapping), drawModeOf(object));
    glEndList();
}

void drawList(const Objet3D& object) {
    if (!object.visible) return;
    if (object.displayList == NoIndex) {
        drawImmediate(object);
        return;
    }
    apply(object.material);
    setShadeModel(object);  // not recorded in the list
    glCallList(object.displayList);
    unapply(object.material);
}

// m[0], m[4], m[8] and m[1], m[5], m[9] are the first two rows of the rotation part, giving the
// eye-space x and y of each normal; with the identity matrix, normal (0, 0, 1) maps to (0.5, 0.5),
// and normal (1, 0, 0) to (1, 0.5).
void computeEnvMapCoords(Objet3D& object, int set, const double m[16]) {
    // Only sets 0 and 1 that exist are written, and only for env-mapped materials.
    if (!hasFlag(object, EnvMapping) || set < 0 || set > 1 || !object.texCoords[set]) return;
    for (uint32_t p = 0; p < object.nbPoints; ++p) {
        const float* n = object.normals[p];
        object.texCoords[set][p][0] = static_cast<float>(0.5 + 0.5 * (m[0] * n[0] + m[4] * n[1] + m[8] * n[2]));
        object.texCoords[set][p][1] = static_cast<float>(0.5 - 0.5 * (m[1] * n[0] + m[5] * n[1] + m[9] * n[2]));
    }
}

void drawModelImmediate(const Modele3D& model) { drawInTwoPasses(model, drawImmediate); }

void drawModelArrays(const Modele3D& model) { drawInTwoPasses(model, drawArrays); }

void buildModelList(Modele3D& model) {
    // A list of a context that is gone reads as none: a fresh one is made.
    if (model.displayList == NoIndex) model.displayList = genListName();
    if (model.displayList == NoIndex) return;
    // GL_COMPILE records the draw without drawing it; the material calls of drawImmediate are
    // recorded as well.
    glNewList(model.displayList, GL_COMPILE);
    drawModelImmediate(model);
    glEndList();
}

void drawModelRaw(const Modele3D& model, int textured, int mode) {
    for (const Objet3D& o : model.objects) drawRaw(o, textured, mode);
}

// The vertex array is enabled once for every object and only its pointer changes per object; no
// material, normals or texture coordinates are sent.
void drawModelPositions(const Modele3D& model) {
    glEnableClientState(GL_VERTEX_ARRAY);
    for (const Objet3D& o : model.objects) {
        if (!o.visible || !o.nbFaces) continue;
        glVertexPointer(3, GL_FLOAT, 0, o.points);
        glDrawElements(GL_TRIANGLES, 3 * o.nbFaces, GL_UNSIGNED_INT, o.faces);
    }
    glDisableClientState(GL_VERTEX_ARRAY);
}

void computeModelEnvMapCoords(Modele3D& model, const double modelview[16]) {
    // Only set 0 is filled; objects that are not env-mapped are skipped inside
    // computeEnvMapCoords.
    for (Objet3D& o : model.objects) computeEnvMapCoords(o, 0, modelview);
}

void Objet3D::drawCreaseEdges() const {
    if (!visible || !creaseFlags) return;
    // In line mode, a vertex's edge flag decides whether the edge starting at that corner is
    // drawn.
    glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
    glBegin(GL_TRIANGLES);
    for (uint32_t f = 0; f < nbFaces; ++f)
        for (int k = 0; k < 3; ++k) {
            // Bit k of creaseFlags[f] marks the edge from corner k: a value of 5 draws the edges
            // from corners 0 and 2.
            glEdgeFlag((creaseFlags[f] >> k) & 1 ? GL_TRUE : GL_FALSE);
            glVertex3fv(points[faces[f][k]]);
        }
    glEnd();
    // The edge flag and polygon mode are reset so later triangles fill completely.
    glEdgeFlag(GL_TRUE);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
}

void Modele3D::drawBounds() const {
    // Texturing and lighting are turned off so the lines come out plain white; both are turned
    // back on afterwards, whatever their state was before.
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_LIGHTING);
    glColor3f(1, 1, 1);
    const float* lo = boundsMin;
    const float* hi = boundsMax;
    glBegin(GL_LINES);
    for (int axis = 0; axis < 3; ++axis)
        for (int i = 0; i < 4; ++i) {
            // The four edges along `axis`, at each combination of the other two extremes.
            float a[3], b[3];
            // Four edges per axis make the 12 edges of the box: on axis 0, i = 3 joins (lo.x,
            // hi.y, hi.z) to (hi.x, hi.y, hi.z).
            int u = (axis + 1) % 3, v = (axis + 2) % 3;
            a[axis] = lo[axis];
            b[axis] = hi[axis];
            a[u] = b[u] = (i & 1) ? hi[u] : lo[u];
            a[v] = b[v] = (i & 2) ? hi[v] : lo[v];
            glVertex3fv(a);
            glVertex3fv(b);
        }
    glEnd();
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_LIGHTING);
}
