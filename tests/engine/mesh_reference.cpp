// The straightforward mesh computations, kept as the reference for the engine's faster ones.
#include "mesh_reference.h"

#include <cmath>

#include "engine/mesh_geometry.h"

// Quadratic work: each point is checked against every face, so this gives the exact result the
// grid-based engine must match byte for byte, not a fast one.
std::vector<float> referenceSmoothNormals(const Objet3D& o) {
    // One cross product per face, three floats each, worked out once so the point loop only adds
    // them up.
    std::vector<float> unit(size_t(o.nbFaces) * 3);
    for (uint32_t f = 0; f < o.nbFaces; ++f)
        triangleCross(o.points[o.faces[f][0]], o.points[o.faces[f][1]], o.points[o.faces[f][2]], &unit[f * 3]);
    std::vector<float> normals(size_t(o.nbPoints) * 3);
    for (uint32_t v = 0; v < o.nbPoints; ++v) {
        float sum[3] = {0, 0, 0};
        for (uint32_t f = 0; f < o.nbFaces; ++f) {
            bool touches = false;
            // A face counts when any of its corners sits at this point's position, not only when
            // it shares the index; every test triangle has its own points, so sharing is by
            // position alone.
            for (int k = 0; k < 3; ++k) touches = touches || positionsCoincide(o.points[o.faces[f][k]], o.points[v]);
            if (touches)
                for (int k = 0; k < 3; ++k) sum[k] += unit[f * 3 + k];
        }
        normalise(sum);
        // The normalised sum is stored negated, so each normal points opposite to the summed cross
        // products.
        for (int k = 0; k < 3; ++k) normals[v * 3 + k] = -sum[k];
    }
    return normals;
}

std::vector<uint32_t> referenceAdjacency(const Objet3D& o) {
    // Four slots per face: edges 0 to 2 start as NoIndex, meaning no neighbour, and the fourth
    // slot is 0.
    std::vector<uint32_t> slots(size_t(o.nbFaces) * 4, NoIndex);
    for (uint32_t f = 0; f < o.nbFaces; ++f) slots[f * 4 + 3] = 0;
    // Edge k runs from corner k to corner k + 1, wrapping at 3, so edge 2 closes the triangle.
    auto corner = [&](uint32_t g, int j) { return o.points[o.faces[g][j % 3]]; };
    for (uint32_t f = 0; f < o.nbFaces; ++f)
        for (int k = 0; k < 3; ++k)
            for (uint32_t g = 0; g < o.nbFaces && slots[f * 4 + k] == NoIndex; ++g) {
                if (g == f) continue;
                for (int j = 0; j < 3; ++j)
                    if (edgesCoincide(corner(f, k), corner(f, k + 1), corner(g, j), corner(g, j + 1))) {
                        // The match is written on both faces, so when the outer loop reaches face
                        // g, that edge is already filled and is not searched again.
                        slots[f * 4 + k] = g;
                        slots[g * 4 + j] = f;
                    }
            }
    return slots;
}

void makeTestMesh(Objet3D& object, int triangles) {
    // For example, 2000 gives side 31 and 1922 triangles, while 5000 gives side 50 and exactly
    // 5000.
    int side = static_cast<int>(std::sqrt(triangles / 2.0));
    if (side < 1) side = 1;
    uint32_t nbf = static_cast<uint32_t>(side * side * 2);
    object.allocate(nbf * 3, nbf);
    auto height = [](float x, float y) { return 0.1f * std::sin(x * 7.0f) * std::cos(y * 5.0f); };
    uint32_t p = 0, f = 0, seed = 12345;
    auto noise = [&seed]() {  // within the coincidence tolerance, now and then
        seed = seed * 1103515245u + 12345u;
        // With the fixed seed the same points come out on every run; roughly one call in five
        // returns the nudge, and x and z each draw their own.
        return ((seed >> 16) % 5 == 0) ? 4e-7f : 0.0f;
    };
    for (int j = 0; j < side; ++j)
        for (int i = 0; i < side; ++i) {
            float x0 = float(i) / side, x1 = float(i + 1) / side, y0 = float(j) / side, y1 = float(j + 1) / side;
            const float corners[2][3][2] = {{{x0, y0}, {x0, y1}, {x1, y1}}, {{x0, y0}, {x1, y1}, {x1, y0}}};
            for (const auto& tri : corners) {
                for (int k = 0; k < 3; ++k) {
                    float x = tri[k][0], y = tri[k][1];
                    object.points[p][0] = x + noise();
                    object.points[p][1] = y;
                    object.points[p][2] = height(x, y) + noise();
                    object.faces[f][k] = p++;
                }
                ++f;
            }
        }
    // A degenerate triangle: all three corners at one place.
    object.faces[nbf - 1][1] = object.faces[nbf - 1][2] = object.faces[nbf - 1][0];
}
