// The theme's and the menu's other models: morph pairs that match point for point, the arrow's
// shape and direction, the background closed around the camera, materials named per owner.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <tuple>

#include "content_fixture.h"

namespace {

// Two model paths whose files must agree in structure and differ in shape; both are read through
// readModel.
struct MorphCase {
    const char* from;
    const char* to;
};

TEST(MorphPairs, HaveTheSameObjectsPointsAndTrianglesButDifferentShapes) {
    const MorphCase cases[] = {{"theme1/3d/fleche.3do", "theme1/3d/flechemorph.3do"},
                               {"2d/fondmenu.3do", "2d/fondmenumorph.3do"},
                               {"2d/logo.3do", "2d/logomorph.3do"}};
    for (const MorphCase& c : cases) {
        ModelFileWriter a = readModel(c.from), b = readModel(c.to);
        // Only the first model is asserted to be non-empty. An unreadable second model fails at
        // the object count comparison just below.
        ASSERT_FALSE(a.objects.empty()) << c.from;
        ASSERT_EQ(a.objects.size(), b.objects.size()) << c.from;
        bool moved = false;
        for (size_t i = 0; i < a.objects.size(); ++i) {
            const ModelFileWriter::Object &oa = a.objects[i], &ob = b.objects[i];
            EXPECT_EQ(oa.name, ob.name) << c.from;
            EXPECT_EQ(oa.material, ob.material) << c.from;
            ASSERT_EQ(oa.points.size(), ob.points.size()) << c.from << " object " << oa.name;
            // Face index lists must match exactly, while points only need the same count. At least
            // one coordinate anywhere in the file must move by more than 1e-3.
            EXPECT_EQ(oa.faces, ob.faces) << c.from << " object " << oa.name;
            for (size_t k = 0; k < oa.points.size(); ++k) moved = moved || std::fabs(oa.points[k] - ob.points[k]) > 1e-3f;
        }
        EXPECT_TRUE(moved) << c.to << " has the same shape as " << c.from << ": nothing would move";
    }
}

// Parity of the crossings of a vertical ray from p upward: inside a closed mesh when odd.
bool insideClosed(const std::vector<Triangle>& triangles, const Point& p) {
    int crossings = 0;
    for (const Triangle& t : triangles) {
        const Point &a = t.corner[0], &b = t.corner[1], &c = t.corner[2];
        // d is twice the signed area of the triangle projected onto the xz plane. Faces standing
        // vertically have d near 0 and cannot be crossed by a vertical ray, so they are skipped.
        float d = (b[0] - a[0]) * (c[2] - a[2]) - (c[0] - a[0]) * (b[2] - a[2]);
        if (std::fabs(d) < 1e-12f) continue;
        // u and v are barycentric weights of p's xz projection. With p directly above or below
        // corner a, u = 1 and v = w = 0.
        float u = ((b[0] - p[0]) * (c[2] - p[2]) - (c[0] - p[0]) * (b[2] - p[2])) / d;
        float v = ((c[0] - p[0]) * (a[2] - p[2]) - (a[0] - p[0]) * (c[2] - p[2])) / d;
        float w = 1 - u - v;
        // A negative weight means the ray misses the triangle's projection.
        if (u < 0 || v < 0 || w < 0) continue;
        // Only the part of the ray above p counts: the triangle's height at p, interpolated from
        // the corners, must exceed p's y.
        if (u * a[1] + v * b[1] + w * c[1] > p[1]) ++crossings;
    }
    return crossings % 2 == 1;
}

TEST(Arrow, IsASolidPointingLeftCentredOnItsCell) {
    for (const char* file : {"theme1/3d/fleche.3do", "theme1/3d/flechemorph.3do"}) {
        ModelFileWriter model = readModel(file);
        std::vector<Point> points = pointsOf(model);
        ASSERT_FALSE(points.empty()) << file;
        Point lo = points[0], hi = points[0];
        for (const Point& p : points)
            for (int a = 0; a < 3; ++a) lo[a] = std::min(lo[a], p[a]), hi[a] = std::max(hi[a], p[a]);
        // lo + hi = 0 means the bounding box is centred on that axis. For example, x running from
        // -0.37 to 0.37 gives 0.
        EXPECT_NEAR(lo[0] + hi[0], 0, 0.01f) << file << " is not centred along x";
        EXPECT_NEAR(lo[1] + hi[1], 0, 0.01f) << file << ": its vertical middle is not at y = 0";
        EXPECT_NEAR(lo[2] + hi[2], 0, 0.01f) << file << " is not centred along z";
        // The arrow's length along x must lie between 0.6 and 0.85.
        EXPECT_GT(hi[0] - lo[0], 0.6f) << file;
        EXPECT_LT(hi[0] - lo[0], 0.85f) << file;
        // The head is at -x: near the tip the arrow is wider than near its tail.
        float headWidth = 0, tailWidth = 0;
        for (const Point& p : points) {
            // The head zone is the left half and the tail zone the right 40%; points in the 10%
            // between are ignored. Width is the largest |z| in each zone.
            if (p[0] < lo[0] + 0.5f * (hi[0] - lo[0])) headWidth = std::max(headWidth, std::fabs(p[2]));
            if (p[0] > lo[0] + 0.6f * (hi[0] - lo[0])) tailWidth = std::max(tailWidth, std::fabs(p[2]));
        }
        EXPECT_GT(headWidth, 1.8f * tailWidth) << file << " does not point toward -x";
        // The tip is the single leftmost point and lies on the centre line.
        for (const Point& p : points) {
            // Every point within 0.02 of the leftmost x must have |z| under 0.05.
            if (p[0] < lo[0] + 0.02f) {
                EXPECT_NEAR(p[2], 0, 0.05f) << file;
            }
        }
        // A closed solid with every face outward.
        std::vector<Triangle> triangles = trianglesOf(model);
        for (const Triangle& t : triangles) {
            Point centre, out, in;
            for (int a = 0; a < 3; ++a) {
                centre[a] = (t.corner[0][a] + t.corner[1][a] + t.corner[2][a]) / 3;
                // Probes sit 0.005 on either side of the face centre along the engine's normal.
                // The outer one must be outside the mesh and the inner one inside it.
                out[a] = centre[a] + 0.005f * t.normal[a];
                in[a] = centre[a] - 0.005f * t.normal[a];
            }
            EXPECT_FALSE(insideClosed(triangles, out)) << file << ": a face looks inward";
            EXPECT_TRUE(insideClosed(triangles, in)) << file << ": a face has nothing behind it";
        }
    }
}

// Returns the first object using that material, or nullptr when none does.
const ModelFileWriter::Object* objectWithMaterial(const ModelFileWriter& model, const std::string& material) {
    for (const ModelFileWriter::Object& o : model.objects)
        if (o.material == material) return &o;
    return nullptr;
}

// Returns the first material record with that name, or nullptr when none has it.
const ModelFileWriter::MaterialRecord* materialNamed(const ModelFileWriter& model, const std::string& name) {
    for (const ModelFileWriter::MaterialRecord& m : model.materials)
        if (m.name == name) return &m;
    return nullptr;
}

TEST(Background, ClosesAroundEveryCameraPositionFacingInward) {
    ModelFileWriter model = readModel("theme1/3d/fond.3do");
    // Only the first object using theme1_fond is tested; any other objects in fond.3do are
    // ignored.
    const ModelFileWriter::Object* sky = objectWithMaterial(model, "theme1_fond");
    ASSERT_NE(sky, nullptr);
    const ModelFileWriter::MaterialRecord* material = materialNamed(model, "theme1_fond");
    ASSERT_NE(material, nullptr);
    EXPECT_NE(material->unlit, 0) << "the background must not be lit";
    // Copied into a fresh writer so the triangle and point checks below see the sky object alone.
    ModelFileWriter only;
    only.add(*sky);
    std::vector<Triangle> triangles = trianglesOf(only);
    // The cameras stay within 3 units of the board at the origin.
    for (const Point& p : pointsOf(only)) EXPECT_GT(std::sqrt(p[0] * p[0] + p[1] * p[1] + p[2] * p[2]), 10.0f);
    // Every face turns toward the inside.
    for (const Triangle& t : triangles) {
        float toward = 0;
        // toward = normal · (sum of corners) = 3 × normal · centroid, which is negative when the
        // normal points back toward the origin. For example, centroid (0,0,20) with normal
        // (0,0,-1) gives -60.
        for (int a = 0; a < 3; ++a) toward += t.normal[a] * (t.corner[0][a] + t.corner[1][a] + t.corner[2][a]);
        EXPECT_LT(toward, 0);
    }
    // Closed: each edge, matched by position, is shared by exactly two triangles.
    std::map<std::tuple<float, float, float, float, float, float>, int> edges;
    for (const Triangle& t : triangles)
        for (int k = 0; k < 3; ++k) {
            Point a = t.corner[k], b = t.corner[(k + 1) % 3];
            // std::array compares lexicographically, so both directions of an edge map to the same
            // key.
            if (b < a) std::swap(a, b);
            ++edges[{a[0], a[1], a[2], b[0], b[1], b[2]}];
        }
    int open = 0;
    // A count of 1 is a hole and a count of 3 or more is a non-manifold edge; both count as open.
    for (const auto& e : edges) open += e.second != 2;
    EXPECT_EQ(open, 0) << "edges not shared by exactly two faces: the sky has holes";
}

TEST(Materials, CarryTheirOwnersPrefixAndOneDefinitionEach) {
    std::vector<std::pair<std::string, std::string>> files;  // file, prefix
    for (const char* f : {"mur_Blocf", "mur_Blocdgo", "mur_Blochbo", "mur_Blocco", "mur_Blocdbo", "mur_Blocbgo",
                          "mur_Blochdo", "mur_Blochgo", "mur_Blocdo", "mur_Blocgo", "mur_Blocbo", "mur_Blocho",
                          "mur_Blocgf", "mur_Blocdf", "mur_Blochf", "mur_Blocbf", "fleche", "flechemorph", "fond", "sol"})
        files.push_back({std::string("theme1/3d/") + f + ".3do", "theme1_"});
    for (const char* f : {"fondmenu", "fondmenumorph", "logo", "logomorph"}) files.push_back({std::string("2d/") + f + ".3do", "menu_"});
    // Keyed by material name across every file. The first file in the list to define a name
    // becomes the reference for all later ones.
    std::map<std::string, ModelFileWriter::MaterialRecord> seen;
    for (const auto& file : files) {
        ModelFileWriter model = readModel(file.first);
        ASSERT_FALSE(model.objects.empty()) << file.first;
        for (const ModelFileWriter::Object& o : model.objects)
            EXPECT_NE(materialNamed(model, o.material), nullptr) << file.first << ": " << o.name << " has no material record";
        for (const ModelFileWriter::MaterialRecord& m : model.materials) {
            // rfind(prefix, 0) returns 0 only when the name starts with the prefix, so this is a
            // starts-with test.
            EXPECT_EQ(m.name.rfind(file.second, 0), 0u) << file.first << ": material " << m.name;
            auto known = seen.find(m.name);
            if (known == seen.end()) {
                seen[m.name] = m;
                continue;
            }
            // Materials are shared by name: the first file loaded defines it for all.
            const ModelFileWriter::MaterialRecord& k = known->second;
            // Only ambient, diffuse, texture, envTexture, unlit and shading are compared. Colours
            // are compared byte for byte with memcmp, not by value.
            EXPECT_TRUE(memcmp(k.ambient, m.ambient, sizeof k.ambient) == 0 && memcmp(k.diffuse, m.diffuse, sizeof k.diffuse) == 0 &&
                        k.texture == m.texture && k.envTexture == m.envTexture && k.unlit == m.unlit && k.shading == m.shading)
                << m.name << " is defined differently in " << file.first;
        }
    }
    // The ground's material is the board's floor: textured with the tile the letters are printed on.
    ModelFileWriter ground = readModel("theme1/3d/sol.3do");
    ASSERT_FALSE(ground.objects.empty());
    // The floor is taken from the last object's material.
    const ModelFileWriter::MaterialRecord* floor = materialNamed(ground, ground.objects.back().material);
    ASSERT_NE(floor, nullptr);
    EXPECT_EQ(floor->texture, "sol.png");
}

TEST(Logo, FillsACubeSoTheMenusFitKeepsItsProportions) {
    for (const char* file : {"2d/logo.3do", "2d/logomorph.3do"}) {
        std::vector<Point> points = pointsOf(readModel(file));
        // The model must have more than 1000 points.
        ASSERT_GT(points.size(), 1000u) << file;
        Point lo = points[0], hi = points[0];
        for (const Point& p : points)
            for (int a = 0; a < 3; ++a) lo[a] = std::min(lo[a], p[a]), hi[a] = std::max(hi[a], p[a]);
        // The y and z extents must each be within 1% of the x extent. For example, an x extent of
        // 2.0 allows 1.98 to 2.02.
        EXPECT_NEAR(hi[1] - lo[1], hi[0] - lo[0], 0.01f * (hi[0] - lo[0])) << file;
        EXPECT_NEAR(hi[2] - lo[2], hi[0] - lo[0], 0.01f * (hi[0] - lo[0])) << file;
    }
}

}  // namespace
