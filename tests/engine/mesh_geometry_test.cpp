// Mesh geometry: normals, adjacency, creases, bounds, placement and morph.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "engine/mesh_geometry.h"
#include "mesh_reference.h"

namespace {

// Fills an object from a list of points and triangles.
void build(Objet3D& o, std::initializer_list<float> points, std::initializer_list<uint32_t> faces) {
    ASSERT_EQ(o.allocate(uint32_t(points.size() / 3), uint32_t(faces.size() / 3)), 1);
    if (points.size()) std::copy(points.begin(), points.end(), &o.points[0][0]);
    if (faces.size()) std::copy(faces.begin(), faces.end(), &o.faces[0][0]);
}

// Two triangles folded along the edge x = 0 (from (0,0,0) to (0,1,0)), each with its own points.
// The right one lies in z = 0 facing +z; the left one is tilted by `angle` degrees.
void hinge(Objet3D& o, float angle) {
    float a = angle * float(M_PI) / 180.0f;
    build(o, {0, 0, 0, 0, 1, 0, 1, 0, 0,                                // right: 0,1,2
              0, 0, 0, -std::cos(a), 0, std::sin(a), 0, 1, 0},          // left: 3,4,5
          {0, 1, 2, 3, 4, 5});
}

TEST(MeshGeometry, FlatNormalsFaceTheClockwiseSide) {
    Objet3D o;
    hinge(o, 0);
    o.computeFlatNormals();
    EXPECT_FLOAT_EQ(o.faceNormals[0][2], 1.0f);
    EXPECT_FLOAT_EQ(o.faceNormals[1][2], 1.0f);
}

TEST(MeshGeometry, SmoothNormalsAreSharedByPosition) {
    Objet3D o;
    hinge(o, 90);  // left face stands up, facing -x... its normal is (-1, 0, 0) rotated
    o.computeFlatNormals();
    ASSERT_EQ(o.computeSmoothNormals(), 1);
    // Corners on the hinge (points 0, 1, 3, 5) share one normal whatever their index.
    for (uint32_t p : {1u, 3u, 5u})
        for (int k = 0; k < 3; ++k) EXPECT_FLOAT_EQ(o.normals[p][k], o.normals[0][k]);
    float sum[3] = {o.faceNormals[0][0] + o.faceNormals[1][0], o.faceNormals[0][1] + o.faceNormals[1][1],
                    o.faceNormals[0][2] + o.faceNormals[1][2]};
    normalise(sum);
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(o.normals[0][k], sum[k], 1e-6);
    // A corner off the hinge keeps its own face's normal.
    EXPECT_FLOAT_EQ(o.normals[2][2], 1.0f);
}

TEST(MeshGeometry, AdjacencyAndCreasesByPosition) {
    struct Case {
        float angle;
        bool hingeIsCrease;
    } cases[] = {{0, false}, {30, false}, {45, false}, {60, true}, {90, true}};
    for (const Case& c : cases) {
        Objet3D o;
        hinge(o, c.angle);
        o.computeFlatNormals();
        ASSERT_EQ(o.computeAdjacency(), 1);
        EXPECT_EQ(o.adjacency[0][0], 1u);  // edge 0 of face 0 runs along the hinge
        EXPECT_EQ(o.adjacency[1][2], 0u);  // edge 2 of face 1 too, the other way
        EXPECT_EQ(o.adjacency[0][1], NoIndex);
        EXPECT_EQ(o.adjacency[0][3], 0u);
        // cos(45 degrees) computed the way the scene does: the 45-degree fold is "equal", so smooth.
        float cosLimit = o.faceNormals[0][0] * o.faceNormals[1][0] + o.faceNormals[0][1] * o.faceNormals[1][1] +
                         o.faceNormals[0][2] * o.faceNormals[1][2];
        if (c.angle != 45) cosLimit = std::cos(float(M_PI) / 4);
        ASSERT_EQ(o.computeCreaseEdges(cosLimit), 1);
        EXPECT_EQ((o.creaseFlags[0] & 1) != 0, c.hingeIsCrease) << c.angle;
        EXPECT_EQ(o.creaseFlags[0] & 6, 6) << "edges without a neighbour are always creases";
    }
}

// A hostile model puts every corner on one position: each edge then meets every other triangle
// and the search was quadratic (12 s for a 91 KB file). Past its budget it stops, says so and
// leaves the remaining edges unjoined; a real mesh never gets near it.
TEST(MeshGeometry, AdjacencyWorkIsBoundedWhenCornersPileUp) {
    const uint32_t triangles = 4000;
    Objet3D pile;
    pile.allocate(triangles * 3, triangles);
    std::snprintf(pile.name, sizeof pile.name, "pile");
    for (uint32_t p = 0; p < triangles * 3; ++p) pile.points[p][0] = pile.points[p][1] = pile.points[p][2] = 0.5f;
    for (uint32_t f = 0; f < triangles; ++f)
        for (int k = 0; k < 3; ++k) pile.faces[f][k] = f * 3 + k;
    testing::internal::CaptureStderr();
    ASSERT_EQ(pile.computeAdjacency(), 1);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "computeAdjacency: pile: too many triangles share a corner; edges left unjoined\n");
    EXPECT_EQ(pile.adjacency[triangles - 1][2], NoIndex) << "the last edges were not searched";

    Objet3D real;
    makeTestMesh(real, 2000);
    testing::internal::CaptureStderr();
    ASSERT_EQ(real.computeAdjacency(), 1);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << "an ordinary mesh is searched whole";
}

TEST(MeshGeometry, GridResultsEqualTheStraightforwardOnes) {
    for (int triangles : {2, 50, 800, 2000}) {
        Objet3D o;
        makeTestMesh(o, triangles);
        ASSERT_EQ(o.computeSmoothNormals(), 1);
        std::vector<float> expected = referenceSmoothNormals(o);
        EXPECT_EQ(memcmp(o.normals, expected.data(), expected.size() * sizeof(float)), 0) << triangles;
        ASSERT_EQ(o.computeAdjacency(), 1);
        std::vector<uint32_t> slots = referenceAdjacency(o);
        EXPECT_EQ(memcmp(o.adjacency, slots.data(), slots.size() * sizeof(uint32_t)), 0) << triangles;
        if (triangles == 800) {  // the nudged points were found: interior edges have neighbours
            EXPECT_NE(o.adjacency[100][0], NoIndex);
        }
    }
}

TEST(MeshGeometry, BoundsAndTransform) {
    Objet3D empty;
    float lo[3], hi[3];
    empty.computeBounds(lo, hi);
    EXPECT_EQ(lo[0], 1e6f);
    EXPECT_EQ(hi[2], -1e6f);
    Objet3D o;
    build(o, {1, 2, 3, -1, 5, 0}, {});
    o.computeBounds(lo, hi);
    EXPECT_EQ(lo[0], -1);
    EXPECT_EQ(hi[1], 5);
    const float offset[3] = {1, 1, 1}, scale[3] = {2, 1, -1};
    o.transform(offset, scale);
    EXPECT_EQ(o.points[0][0], 0);
    EXPECT_EQ(o.points[1][0], -4);
    EXPECT_EQ(o.points[0][2], -2);
}

// A model with one object whose points span the box lo..hi.
void boxModel(Modele3D& m, float x0, float y0, float z0, float x1, float y1, float z1) {
    Objet3D& o = *m.addObject();
    build(o, {x0, y0, z0, x1, y1, z1}, {});
}

TEST(ModelPlacement, AlignMovesTheAnchorToTheTarget) {
    struct Case {
        int axes, anchor;
        float min[3];
    } cases[] = {
        {7, 0, {-1, -2, -3}},   // centre at target (0,0,0): box 2x4x6
        {1, 1, {0, 1, 2}},      // min x to 0, y and z untouched
        {2, 2, {1, -4, 2}},     // max y to 0
        {4, 9, {1, 1, 2}},      // any other anchor: reference 0 -> offset -target (0)
    };
    for (const Case& c : cases) {
        Modele3D m;
        boxModel(m, 1, 1, 2, 3, 5, 8);
        const float target[3] = {0, 0, 0};
        m.align(c.axes, c.anchor, target);
        float lo[3], hi[3];
        m.computeBounds(lo, hi);
        for (int k = 0; k < 3; ++k) EXPECT_FLOAT_EQ(lo[k], c.min[k]) << c.axes << "/" << c.anchor << " axis " << k;
    }
    Modele3D a, b;
    boxModel(a, 0, 0, 0, 1, 1, 1);
    boxModel(b, 3, 0, 0, 4, 1, 1);
    const float target[3] = {10, 0, 0};
    a.alignPair(b, 1, 1, target);  // union min x (0) goes to 10, both move together
    float lo[3], hi[3];
    a.computeBounds(lo, hi);
    EXPECT_FLOAT_EQ(lo[0], 10);
    b.computeBounds(lo, hi);
    EXPECT_FLOAT_EQ(lo[0], 13);
}

TEST(ModelPlacement, FitCentresAndScalesTheLargestExtent) {
    Modele3D m;
    boxModel(m, 1, 1, 1, 3, 5, 2);  // extents 2, 4, 1: y is the largest
    m.fit(1, 2, 1);
    float lo[3], hi[3];
    m.computeBounds(lo, hi);
    EXPECT_FLOAT_EQ(lo[0], -0.25f);
    EXPECT_FLOAT_EQ(hi[1], 1.0f);    // 4 * 2/4 / 2
    EXPECT_FLOAT_EQ(hi[2], 0.125f);
    Modele3D a, b;
    boxModel(a, 0, 0, 0, 1, 1, 1);
    boxModel(b, 1, 0, 0, 2, 1, 1);
    a.fitPair(b, 1, 1, 1);  // union 2 x 1 x 1
    b.computeBounds(lo, hi);
    EXPECT_FLOAT_EQ(lo[0], 0.0f);
    EXPECT_FLOAT_EQ(hi[0], 0.5f);
    Modele3D point;  // no extent: only centred, never divided by zero
    boxModel(point, 2, 2, 2, 2, 2, 2);
    point.fit(1, 1, 1);
    point.computeBounds(lo, hi);
    EXPECT_FLOAT_EQ(lo[0], 0.0f);
}

TEST(ModelPlacement, AnEmptyModelDoesNotDisturbItsPartner) {
    // The square lies away from the origin so that bounds read from nowhere would show.
    enum Op { Align, Fit };
    struct Case {
        Op op;
        bool emptyIsThis;  // which side of the pair is empty
    } cases[] = {{Align, true}, {Align, false}, {Fit, true}, {Fit, false}};
    const float target[3] = {-2, 1, 0.5f};
    for (const Case& c : cases) {
        Modele3D alone, square, empty;
        boxModel(alone, 5, 6, 7, 6, 7, 7);
        boxModel(square, 5, 6, 7, 6, 7, 7);
        if (c.op == Align) alone.align(7, 0, target);
        if (c.op == Fit) alone.fit(2, 2, 2);
        Modele3D& self = c.emptyIsThis ? empty : square;
        Modele3D& other = c.emptyIsThis ? square : empty;
        if (c.op == Align) self.alignPair(other, 7, 0, target);
        if (c.op == Fit) self.fitPair(other, 2, 2, 2);
        const Objet3D& expected = *alone.objectAt(0);
        const Objet3D& got = *square.objectAt(0);
        for (int p = 0; p < 2; ++p)
            for (int k = 0; k < 3; ++k) {
                EXPECT_TRUE(std::isfinite(got.points[p][k]));
                EXPECT_FLOAT_EQ(got.points[p][k], expected.points[p][k])
                    << (c.op == Align ? "align" : "fit") << (c.emptyIsThis ? " empty first" : " empty second")
                    << " point " << p << " axis " << k;
            }
    }
    // Neither has objects: nothing to place and nothing read.
    Modele3D a, b;
    a.alignPair(b, 7, 0, target);
    a.fitPair(b, 1, 1, 1);
    a.align(7, 1, target);
    a.fit(1, 1, 1);
    EXPECT_EQ(a.objectCount, 0u);
}

TEST(ModelMorph, InterpolatesBetweenTwoSources) {
    Modele3D from, to, shown;
    for (Modele3D* m : {&from, &to}) {
        Objet3D& still = *m->addObject();
        build(still, {0, 0, 0, 0, 1, 0, 1, 0, 0}, {0, 1, 2});
        Objet3D& moving = *m->addObject();
        float z = m == &from ? 0.0f : 2.0f;
        build(moving, {0, 0, z, 0, 1, z, 1, 0, z}, {0, 1, 2});
        moving.normalMode = NormalFlat;
        moving.computeFlatNormals();
        if (m == &to) moving.faceNormals[0][2] = -1;
    }
    ASSERT_EQ(shown.clone(from), 1);
    shown.setupMorph(&from, &to);
    EXPECT_EQ(shown.objectAt(0)->morphing, 1);  // the moving one is at the head
    EXPECT_EQ(shown.objectAt(1)->morphing, 0);
    shown.morph(0.25f);
    EXPECT_FLOAT_EQ(shown.objectAt(0)->points[2][2], 0.5f);
    EXPECT_FLOAT_EQ(shown.objectAt(0)->faceNormals[0][2], 0.5f);  // not renormalised
    Modele3D mismatched;
    mismatched.addObject();
    mismatched.setupMorph(&from, &to);  // a different topology: nothing happens
    EXPECT_EQ(mismatched.morphFrom, nullptr);
}

}  // namespace
