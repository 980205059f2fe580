// Cap triangulation of small polygons drawn by hand: area kept, holes left open, no slivers.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "scene/cap_triangulator.h"

namespace {

using Ring = std::vector<std::pair<float, float>>;

// One hand-drawn polygon: its rings, the total cap area expected, and points that must stay
// uncovered.
struct Case {
    const char* name;
    std::vector<Ring> rings;  // the first is the outer boundary (counter-clockwise), then holes
    // Outer area minus holes: the L shape is 3 x 3 minus a 2 x 2 notch, 9 - 4 = 5; the two windows
    // are 5 x 3 minus two 1 x 1 squares, 15 - 2 = 13.
    double area;
    std::vector<std::pair<float, float>> emptyPoints;  // points inside holes
};

// Signed area in the x-z plane, from half the cross product of edges AB and AC; y is ignored. For
// a = (0,0), b = (1,0), c = (0,1) it gives 0.5 * (1 * 1 - 0 * 0) = 0.5, and swapping b and c turns
// it negative.
double triangleArea(const TriVertex* v, const TriTriangle& t) {
    const float* a = v[t.index[0]].position;
    const float* b = v[t.index[1]].position;
    const float* c = v[t.index[2]].position;
    return 0.5 * ((b[0] - a[0]) * (c[2] - a[2]) - (c[0] - a[0]) * (b[2] - a[2]));
}

// A point is inside a triangle when the cross products along all three edges share one sign; a
// zero cross product counts as negative, so points exactly on an edge can fall either way.
bool covered(const TriangulatorWork& w, float x, float z) {
    for (int t = 0; t < w.triangleCount; ++t) {
        const TriTriangle& tri = w.triangles[t];
        int sign = 0;
        bool inside = true;
        for (int k = 0; k < 3 && inside; ++k) {
            const float* a = w.vertices[tri.index[k]].position;
            const float* b = w.vertices[tri.index[(k + 1) % 3]].position;
            double cross = (b[0] - a[0]) * (z - a[2]) - (x - a[0]) * (b[2] - a[2]);
            int s = cross > 0 ? 1 : -1;
            if (sign == 0) sign = s;
            inside = s == sign;
        }
        if (inside) return true;
    }
    return false;
}

TEST(CapTriangulator, PolygonsWithCollinearPointsConcaveCornersAndHoles) {
    const Case cases[] = {
        {"square with points along its sides", {{{0, 0}, {1, 0}, {2, 0}, {2, 1}, {2, 2}, {1, 2}, {0, 2}, {0, 1}}}, 4, {}},
        {"L shape", {{{0, 0}, {3, 0}, {3, 1}, {1, 1}, {1, 3}, {0, 3}}}, 5, {}},
        {"frame", {{{0, 0}, {4, 0}, {4, 4}, {0, 4}}, {{1, 1}, {1, 3}, {3, 3}, {3, 1}}}, 12, {{2, 2}}},
        {"two windows",
         {{{0, 0}, {5, 0}, {5, 3}, {0, 3}}, {{1, 1}, {1, 2}, {2, 2}, {2, 1}}, {{3, 1}, {3, 2}, {4, 2}, {4, 1}}},
         13,
         {{1.5f, 1.5f}, {3.5f, 1.5f}}},
    };
    const float normal[3] = {0, 1, 0};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<TriVertex> vertices;
        CList<CLASS_NAME_FIGURE> figures;
        // Each ring becomes one figure whose indices run on through the shared vertex array, so
        // the frame's hole uses indices 4 to 7.
        for (const Ring& ring : c.rings) {
            CLASS_NAME_FIGURE& f = figures.pushBack();
            for (auto [x, z] : ring) {
                f.indices.pushBack(static_cast<int>(vertices.size()));
                // Ring coordinates become x and z on the y = 0 plane, matching the +y normal
                // passed in.
                vertices.push_back(TriVertex{{x, 0, z}, {0, 0, 0, 0}});
            }
        }
        // Ample room for these few vertices; the overflow test below shows the behaviour when the
        // arrays are too small.
        TriangulatorWork work(1024, 1024);
        ASSERT_TRUE(triangulateFigures(figures, vertices.data(), normal, work));
        double area = 0;
        for (int t = 0; t < work.triangleCount; ++t) {
            double a = triangleArea(work.vertices, work.triangles[t]);
            // A positive bound rejects both near-zero slivers and triangles wound the other way,
            // whose signed area is negative.
            EXPECT_GT(a, 1e-6) << "triangle " << t << " is a sliver or turned over";
            area += a;
        }
        EXPECT_NEAR(area, c.area, 1e-4);
        for (auto [x, z] : c.emptyPoints) EXPECT_FALSE(covered(work, x, z)) << x << "," << z;
    }
}

// A 40-point ring needs 40 vertices and 38 triangles, both well beyond the 16 slots given.
TEST(CapTriangulator, WorkArraysThatAreTooSmallReportTheOverflow) {
    std::vector<TriVertex> vertices;
    CList<CLASS_NAME_FIGURE> figures;
    CLASS_NAME_FIGURE& f = figures.pushBack();
    for (int k = 0; k < 40; ++k) {
        float angle = 6.2831853f * k / 40;
        f.indices.pushBack(k);
        vertices.push_back(TriVertex{{std::cos(angle), 0, std::sin(angle)}, {0, 0, 0, 0}});
    }
    const float normal[3] = {0, 1, 0};
    TriangulatorWork work(16, 16);
    EXPECT_FALSE(triangulateFigures(figures, vertices.data(), normal, work));
    // On overflow the call fails, raises the flag, and the counts stay within the capacities.
    EXPECT_TRUE(work.overflow);
    EXPECT_LE(work.vertexCount, 16);
    EXPECT_LE(work.triangleCount, 16);
}

}  // namespace
