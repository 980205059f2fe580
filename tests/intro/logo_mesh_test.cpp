// The intro logo's spot texture formula and its generated mesh: three groups, closed and
// wound outward once y is turned up, bevels that do not fold, the size it is laid out at.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <tuple>

#include "engine/model3d.h"
#include "ui/intro_logo.h"

namespace {

const char* const LogoFont = QV_DATA_DIR "/DejaVuSans-Bold.ttf";

struct TexelCase {
    int x, y;
    float colour[3];
    int r, g, b;
};

// Centre: v = 255 and highlight 240 (255 -> 254 -> 252 -> 248 -> 240), so any tint is white-hot.
// (84, 64): d = 400 / 12 = 33, v = 222, highlight 25. Radius 55: d = 252, v = 3. Radius 56: black.
const TexelCase TexelCases[] = {
    {64, 64, {1, 1, 1}, 255, 255, 255},
    {64, 64, {1, 0, 0}, 255, 240, 240},
    {84, 64, {1, 0, 0}, 247, 25, 25},
    {84, 64, {0.5f, 0.25f, 0}, 136, 81, 25},
    {64, 94, {0, 1, 0}, 0, 180, 0},
    {119, 64, {1, 1, 1}, 3, 3, 3},
    {64, 9, {1, 1, 1}, 3, 3, 3},
    {120, 64, {1, 1, 1}, 0, 0, 0},
    {0, 0, {1, 1, 1}, 0, 0, 0},
    {127, 127, {0.2f, 0.9f, 0.4f}, 0, 0, 0},
};

TEST(LogoTexture, TexelsFollowTheSpotFormula) {
    for (const TexelCase& c : TexelCases) {
        unsigned char rgb[3];
        logoTexel(c.x, c.y, c.colour, rgb);
        EXPECT_EQ(rgb[0], c.r) << c.x << "," << c.y;
        EXPECT_EQ(rgb[1], c.g) << c.x << "," << c.y;
        EXPECT_EQ(rgb[2], c.b) << c.x << "," << c.y;
    }
}

TEST(LogoTexture, SpotFadesOutwardAndIsRoundWithWhiteCentre) {
    const float red[3] = {1, 0, 0};
    int previous = 256;
    for (int r = 0; r <= 60; ++r) {
        unsigned char right[3], up[3];
        logoTexel(64 + r, 64, red, right);
        logoTexel(64, 64 - r, red, up);
        EXPECT_LE(right[0], previous) << r;
        EXPECT_EQ(right[0], up[0]) << r;
        EXPECT_EQ(right[1], right[2]);
        previous = right[0];
    }
}

struct Vec {
    double x, y, z;
};
Vec sub(Vec a, Vec b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
Vec cross(Vec a, Vec b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
double dot(Vec a, Vec b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

class LogoMeshTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { built = buildLogoMesh(LogoFont, mesh); }

    // A point as the intro uses it: y turned upward.
    static Vec world(uint32_t index) {
        const float* p = &mesh.points[3 * index];
        return {p[0], -p[1], p[2]};
    }
    // The outward normal the engine derives from the winding: minus the edges' cross product.
    static Vec normalOf(const LogoMesh::Triangle& t) {
        Vec p0 = world(t.corner[0]), p1 = world(t.corner[1]), p2 = world(t.corner[2]);
        Vec w = cross(sub(p1, p0), sub(p2, p0));
        double length = std::sqrt(dot(w, w));
        return {-w.x / length, -w.y / length, -w.z / length};
    }

    // Depth of the letters' middle plane under a triangle: they stand on the arc z = -0.12 x^2.
    static double centreDepth(const LogoMesh::Triangle& t) {
        double x = (world(t.corner[0]).x + world(t.corner[1]).x + world(t.corner[2]).x) / 3;
        return -0.12 * x * x;
    }

    static LogoMesh mesh;
    static bool built;
};
LogoMesh LogoMeshTest::mesh;
bool LogoMeshTest::built = false;

TEST_F(LogoMeshTest, HasThreeGroupsAndValidIndices) {
    ASSERT_TRUE(built);
    int counts[LogoGroupCount] = {};
    for (const LogoMesh::Triangle& t : mesh.triangles) {
        ASSERT_GE(t.group, 0);
        ASSERT_LT(t.group, LogoGroupCount);
        ++counts[t.group];
        for (uint32_t c : t.corner) ASSERT_LT(c, mesh.pointCount());
    }
    for (int g = 0; g < LogoGroupCount; ++g) EXPECT_GT(counts[g], 100) << "group " << g;
}

// Every edge, taken by the positions of its ends, is walked once in each direction: the
// surface is closed and all its triangles wind the same way.
TEST_F(LogoMeshTest, SurfaceIsClosedAndConsistentlyWound) {
    ASSERT_TRUE(built);
    using Key = std::tuple<long, long, long>;
    auto key = [](Vec p) { return Key(std::lround(p.x * 1e5), std::lround(p.y * 1e5), std::lround(p.z * 1e5)); };
    std::map<std::pair<Key, Key>, int> edges;
    for (const LogoMesh::Triangle& t : mesh.triangles)
        for (int k = 0; k < 3; ++k) ++edges[{key(world(t.corner[k])), key(world(t.corner[(k + 1) % 3]))}];
    int unmatched = 0;
    for (const auto& e : edges) {
        auto reverse = edges.find({e.first.second, e.first.first});
        if (e.second != 1 || reverse == edges.end() || reverse->second != 1) ++unmatched;
    }
    EXPECT_EQ(unmatched, 0) << "of " << edges.size() << " edges";
}

// With outward normals the divergence theorem gives a positive volume; the word's letters
// are at most as deep as the box they fill.
TEST_F(LogoMeshTest, EnclosesPositiveVolumeOnceYIsTurnedUp) {
    ASSERT_TRUE(built);
    double volume = 0;
    float lo[3] = {1e9f, 1e9f, 1e9f}, hi[3] = {-1e9f, -1e9f, -1e9f};
    for (const LogoMesh::Triangle& t : mesh.triangles)
        volume -= dot(world(t.corner[0]), cross(world(t.corner[1]), world(t.corner[2]))) / 6;
    for (uint32_t i = 0; i < mesh.pointCount(); ++i) {
        Vec p = world(i);
        const double c[3] = {p.x, p.y, p.z};
        for (int a = 0; a < 3; ++a) lo[a] = std::fmin(lo[a], c[a]), hi[a] = std::fmax(hi[a], c[a]);
    }
    double box = double(hi[0] - lo[0]) * (hi[1] - lo[1]) * (hi[2] - lo[2]);
    EXPECT_GT(volume, 0.15 * box);
    EXPECT_LT(volume, 0.8 * box);
}

TEST_F(LogoMeshTest, IsCentredAndSizedForTheView) {
    ASSERT_TRUE(built);
    float lo[3] = {1e9f, 1e9f, 1e9f}, hi[3] = {-1e9f, -1e9f, -1e9f};
    for (uint32_t i = 0; i < mesh.pointCount(); ++i)
        for (int a = 0; a < 3; ++a) lo[a] = std::fmin(lo[a], mesh.points[3 * i + a]), hi[a] = std::fmax(hi[a], mesh.points[3 * i + a]);
    EXPECT_NEAR(hi[0] - lo[0], 1.9f, 0.06f);
    EXPECT_NEAR(lo[0] + hi[0], 0, 0.02f);
    EXPECT_NEAR(lo[1] + hi[1], 0, 0.12f);  // the Q's tail hangs below the rest
    EXPECT_GT(hi[1] - lo[1], 0.7f);
    EXPECT_LT(hi[1] - lo[1], 1.3f);
    // Letters a tenth of a unit deep, the ends of the rows bent back a little further.
    EXPECT_GT(hi[2], 0.04f);
    EXPECT_LT(lo[2], -0.1f);
    EXPECT_LT(hi[2] - lo[2], 0.4f);
}

// Faces look ahead or back (each letter turned a little along the arc), sides look sideways,
// bevels lean the way of their face; a bevel whose inset outline folded over would lean the
// other way.
TEST_F(LogoMeshTest, GroupsHoldFacesBevelsAndSides) {
    ASSERT_TRUE(built);
    int wrong[LogoGroupCount] = {};
    for (const LogoMesh::Triangle& t : mesh.triangles) {
        Vec n = normalOf(t);
        double z = (world(t.corner[0]).z + world(t.corner[1]).z + world(t.corner[2]).z) / 3;
        if (t.group == LogoFaces && (std::fabs(n.z) < 0.97 || (n.z > 0) != (z > centreDepth(t)))) ++wrong[LogoFaces];
        if (t.group == LogoSides && std::fabs(n.z) > 0.25) ++wrong[LogoSides];
        if (t.group == LogoBevels && (std::fabs(n.z) < 0.25 || std::fabs(n.z) > 0.97 || (n.z > 0) != (z > centreDepth(t)))) ++wrong[LogoBevels];
    }
    EXPECT_EQ(wrong[LogoFaces], 0);
    EXPECT_EQ(wrong[LogoSides], 0);
    EXPECT_EQ(wrong[LogoBevels], 0);
}

TEST_F(LogoMeshTest, ObjectTakesItsGroupWithYTurnedUpAndSmoothNormals) {
    ASSERT_TRUE(built);
    Objet3D faces;
    ASSERT_EQ(logoObject(mesh, LogoFaces, faces), 1);
    uint32_t expected = 0;
    float top = -1e9f, meshTop = -1e9f;
    for (const LogoMesh::Triangle& t : mesh.triangles) {
        if (t.group != LogoFaces) continue;
        ++expected;
        for (uint32_t c : t.corner) meshTop = std::fmax(meshTop, -mesh.points[3 * c + 1]);
    }
    EXPECT_EQ(faces.nbFaces, expected);
    EXPECT_EQ(faces.normalMode, NormalSmooth);
    auto side = [](const float* p) { return p[2] > -0.12f * p[0] * p[0] ? 1.0f : -1.0f; };
    for (uint32_t i = 0; i < faces.nbPoints; ++i) {
        top = std::fmax(top, faces.points[i][1]);
        // A flat face keeps its plane's normal at every corner: a unit vector looking the way of
        // its side of the letter, turned only about the vertical axis.
        const float* n = faces.normals[i];
        EXPECT_NEAR(n[0] * n[0] + n[1] * n[1] + n[2] * n[2], 1.0f, 1e-4f);
        EXPECT_NEAR(n[1], 0.0f, 1e-4f);
        EXPECT_GT(n[2] * side(faces.points[i]), 0.97f);
    }
    EXPECT_FLOAT_EQ(top, meshTop);
    // The engine's own face normals agree: the object kept the winding.
    faces.computeFlatNormals();
    for (uint32_t f = 0; f < faces.nbFaces; ++f)
        EXPECT_GT(faces.faceNormals[f][2] * side(faces.points[faces.faces[f][0]]), 0.97f) << f;
}

TEST(LogoMeshMissingFont, BuildsNothing) {
    LogoMesh mesh;
    EXPECT_FALSE(buildLogoMesh("data/no-such-font.ttf", mesh));
    EXPECT_TRUE(mesh.triangles.empty());
    Objet3D object;
    EXPECT_EQ(logoObject(mesh, LogoFaces, object), 0);
}

}  // namespace
