// View-volume culling and picking in the captured view.
#include "engine/picking.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <cmath>

namespace {

// Tolerance for a near-zero direction component or determinant; it is also the smallest box
// distance rayHitsBox accepts as a hit.
const float Epsilon = 1e-6f;
// Far cap on ray distances: a slab exit beyond it leaves tFar unchanged, and a box hit must fall
// within it.
const float Limit = 1e6f;

void cross(const float a[3], const float b[3], float out[3]) {
    out[0] = a[1] * b[2] - a[2] * b[1];
    out[1] = a[2] * b[0] - a[0] * b[2];
    out[2] = a[0] * b[1] - a[1] * b[0];
}
float dot(const float a[3], const float b[3]) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

// One slab of the box test. `strict` (y and z) treats a point on a bound and a touching exit
// as misses; x keeps the bounds inside and takes the exit as the far limit.
bool slab(float o, float d, float lo, float hi, bool strict, float& tNear, float& tFar) {
    // A near-zero component means the ray runs parallel to this slab, so it hits only if its
    // origin already lies between the bounds; strict axes exclude the bounds themselves.
    if (std::fabs(d) <= Epsilon) return strict ? (o > lo && o < hi) : (o >= lo && o <= hi);
    // The ray enters at the bound it faces first: with o = 0, d = 1, lo = 2, hi = 5 it enters at t
    // = 2 and leaves at t = 5; with d = -1 it faces hi instead.
    float tEnter = ((d > 0 ? lo : hi) - o) / d;
    float tExit = ((d > 0 ? hi : lo) - o) / d;
    // x is tested first, while tNear is still 0 and tFar still Limit, so this branch only sets
    // tFar and raises tNear for an entry ahead of the origin.
    if (!strict) {
        if (tExit < 0) return false;
        if (tExit <= Limit) tFar = tExit;
        if (tFar < tEnter) return false;
        if (tEnter >= 0 && tEnter > tNear) tNear = tEnter;
        return true;
    }
    // On y and z, an exit at or before the entry found so far means the slabs do not overlap.
    if (tExit <= tNear) return false;
    if (tExit < tFar) tFar = tExit;
    if (tFar <= tEnter) return false;
    if (tEnter > tNear) tNear = tEnter;
    return true;
}

}  // namespace

// Planes are read from the captured matrices, so they describe whatever projection and modelview
// were current at the call; boxInFrustum and pickRay then use these stored copies.
void updateFrustum(GLScreen& s) {
    glGetDoublev(GL_PROJECTION_MATRIX, s.projection);
    glGetDoublev(GL_MODELVIEW_MATRIX, s.modelview);
    const double* P = s.projection;
    const double* M = s.modelview;
    // clip[4k + j] sums M[4k + i] * P[4i + j]: in GL column-major storage this is projection times
    // modelview.
    for (int k = 0; k < 4; ++k)
        for (int j = 0; j < 4; ++j)
            s.clip[4 * k + j] = M[4 * k] * P[j] + M[4 * k + 1] * P[4 + j] + M[4 * k + 2] * P[8 + j] + M[4 * k + 3] * P[12 + j];
    // column(j, k) is the element in row j, column k; each plane takes its coefficient k from row
    // 3 plus or minus row 0, 1 or 2. The planes are not normalized, which the sign tests of
    // boxInFrustum do not need.
    auto column = [&](int j, int k) { return s.clip[4 * k + j]; };
    for (int k = 0; k < 4; ++k) {
        s.frustum[0][k] = static_cast<float>(column(3, k) - column(0, k));
        s.frustum[1][k] = static_cast<float>(column(3, k) + column(0, k));
        s.frustum[2][k] = static_cast<float>(column(3, k) + column(1, k));
        s.frustum[3][k] = static_cast<float>(column(3, k) - column(1, k));
        s.frustum[4][k] = static_cast<float>(column(3, k) - column(2, k));
        s.frustum[5][k] = static_cast<float>(column(3, k) + column(2, k));
    }
}

int boxInFrustum(const GLScreen& s, const float min[3], const float max[3]) {
    // A plane rejects the box only if none of its eight corners lies strictly on the positive
    // side; a corner exactly on the plane counts as outside.
    for (const float* p : s.frustum) {
        bool inside = false;
        for (int corner = 0; corner < 8 && !inside; ++corner) {
            // Bits 0, 1 and 2 of the corner number pick max or min for x, y and z: corner 5 is
            // (max x, min y, max z).
            float x = corner & 1 ? max[0] : min[0];
            float y = corner & 2 ? max[1] : min[1];
            float z = corner & 4 ? max[2] : min[2];
            inside = p[0] * x + p[1] * y + p[2] * z + p[3] > 0;
        }
        if (!inside) return 0;
    }
    return 1;
}

void pickRay(const GLScreen& s, int mouseX, int mouseY, float ray[6]) {
    const GLint viewport[4] = {0, 0, s.width, s.height};
    // GL window rows count up from the bottom; with height 600, mouseY 0 becomes winY 600.
    double winY = s.height - mouseY;
    double nx, ny, nz, fx, fy, fz;
    // Depth 0 unprojects to the near plane and depth 1 to the far plane; the near point becomes
    // the ray origin.
    gluUnProject(mouseX, winY, 0, s.modelview, s.projection, viewport, &nx, &ny, &nz);
    gluUnProject(mouseX, winY, 1, s.modelview, s.projection, viewport, &fx, &fy, &fz);
    double d[3] = {fx - nx, fy - ny, fz - nz};
    double length = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
    if (length != 0)
        for (double& v : d) v /= length;
    ray[0] = static_cast<float>(nx), ray[1] = static_cast<float>(ny), ray[2] = static_cast<float>(nz);
    for (int k = 0; k < 3; ++k) ray[3 + k] = static_cast<float>(d[k]);
}

// Returns 1 when either the entry distance or the exit distance lies within the accepted range; t
// is the entry, which stays 0 when the origin is inside the box, since no slab raises tNear with a
// negative entry.
int rayHitsBox(const float ray[6], const float min[3], const float max[3], float& t) {
    t = 0;
    float tNear = 0, tFar = Limit;
    for (int axis = 0; axis < 3; ++axis)
        if (!slab(ray[axis], ray[3 + axis], min[axis], max[axis], axis != 0, tNear, tFar)) return 0;
    bool nearOk = tNear > Epsilon && tNear < Limit;
    bool farOk = tFar >= Epsilon && tFar <= Limit;
    if (!nearOk && !farOk) return 0;
    t = tNear;
    return 1;
}

// Möller–Trumbore test: u and v are barycentric coordinates of the hit, and t is the distance
// along the ray direction.
int rayHitsTriangle(const float ray[6], const float p0[3], const float p1[3], const float p2[3], float& t) {
    const float* o = ray;
    const float* d = ray + 3;
    float e1[3], e2[3], q[3], s[3], r[3];
    for (int k = 0; k < 3; ++k) e1[k] = p1[k] - p0[k], e2[k] = p2[k] - p0[k], s[k] = o[k] - p0[k];
    cross(d, e2, q);
    float det = dot(e1, q);
    // Only a negative determinant passes, so one winding is accepted; a near-parallel ray is
    // rejected too.
    if (det > -Epsilon) return 0;
    float f = 1.0f / det;
    float u = f * dot(s, q);
    if (u < 0 || u > 1) return 0;
    cross(s, e1, r);
    float v = f * dot(d, r);
    if (v < 0 || u + v > 1) return 0;
    t = f * dot(e2, r);
    return 1;
}

// The ray is moved into the model's frame by subtracting position alone, so the box of `size` is
// centred on position with no rotation or scale.
int pickModel(const float ray[6], const float position[3], const float size[3], const Modele3D& model,
              float& distance, const Objet3D*& object, int& face, int detailed) {
    distance = 1e6f;
    object = nullptr;
    face = -1;
    float local[6];
    for (int k = 0; k < 3; ++k) local[k] = ray[k] - position[k], local[3 + k] = ray[3 + k];
    float lo[3], hi[3], t;
    for (int k = 0; k < 3; ++k) lo[k] = -0.5f * size[k], hi[k] = 0.5f * size[k];
    if (!rayHitsBox(local, lo, hi, t)) return 0;
    // Without `detailed`, a box hit returns 1 with distance still 1e6, object null and face -1.
    if (!detailed) return 1;
    int hit = 0;
    for (const Objet3D& o : model.objects) {
        for (uint32_t f = 0; f < o.nbFaces; ++f) {
            const uint32_t* c = o.faces[f];
            // A face whose index points past the object's points is skipped instead of read.
            if (c[0] >= o.nbPoints || c[1] >= o.nbPoints || c[2] >= o.nbPoints) continue;
            if (rayHitsTriangle(local, o.points[c[0]], o.points[c[1]], o.points[c[2]], t) && t < distance) {
                distance = t;
                face = static_cast<int>(f);
                object = &o;
                hit = 1;
            }
        }
    }
    return hit;
}
