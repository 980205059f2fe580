// Pick rays against boxes and triangles, and models under a ray (no window needed).
#include <gtest/gtest.h>

#include "engine/picking.h"

namespace {

// Each ray is six floats, origin then direction, and t is the distance along the direction to
// where the ray enters the box: from z=5 heading down -z it meets the face z=1 at t=4, and from
// inside it reports t=0. A ray grazing the x=1 face is expected to hit, while one grazing y=1 is
// expected to miss.
TEST(Picking, RayAgainstBox) {
    const float lo[3] = {-1, -1, -1}, hi[3] = {1, 1, 1};
    struct Case {
        const char* name;
        float ray[6];
        int hit;
        float t;
    } const cases[] = {
        {"straight in along -z", {0, 0, 5, 0, 0, -1}, 1, 4},
        {"straight in along +x", {-3, 0.5f, 0, 1, 0, 0}, 1, 2},
        {"pointing away", {0, 0, 5, 0, 0, 1}, 0, 0},
        {"passing beside", {3, 0, 5, 0, 0, -1}, 0, 0},
        {"from inside", {0, 0, 0, 0, 0, -1}, 1, 0},
        {"parallel on the x bound", {1, 0, 5, 0, 0, -1}, 1, 4},
        {"parallel on a y bound", {0, 1, 5, 0, 0, -1}, 0, 0},
        {"diagonal", {3, 3, 0, -0.70710678f, -0.70710678f, 0}, 1, 2.828427f},
    };
    for (const Case& c : cases) {
        // t starts at -1 so that a reported hit which never writes t fails the distance check.
        float t = -1;
        EXPECT_EQ(rayHitsBox(c.ray, lo, hi, t), c.hit) << c.name;
        if (c.hit) {
            EXPECT_NEAR(t, c.t, 1e-4) << c.name;
        }
    }
}

// Only the front (clockwise, seen from the ray) side of a triangle is hit.
TEST(Picking, RayHitsOnlyTheFrontOfATriangle) {
    // Seen from +z the corners (0,0), (0,1), (1,0) run clockwise.
    const float a[3] = {0, 0, 0}, b[3] = {0, 1, 0}, c[3] = {1, 0, 0};
    // Both rays cross the triangle's plane at (0.25, 0.25), inside it, so the only difference
    // between them is which side they come from.
    const float fromFront[6] = {0.25f, 0.25f, 3, 0, 0, -1};
    const float fromBack[6] = {0.25f, 0.25f, -3, 0, 0, 1};
    // (0.75, 0.75) lies past the edge x + y = 1, so this ray is outside the triangle although it
    // meets the plane.
    const float beside[6] = {0.75f, 0.75f, 3, 0, 0, -1};
    float t = 0;
    EXPECT_EQ(rayHitsTriangle(fromFront, a, b, c, t), 1);
    // The ray starts at z=3 and the triangle lies at z=0, so t is 3.
    EXPECT_NEAR(t, 3, 1e-5);
    EXPECT_EQ(rayHitsTriangle(fromBack, a, b, c, t), 0);
    EXPECT_EQ(rayHitsTriangle(beside, a, b, c, t), 0);
}

// Two squares one behind the other: the box accepts, the nearest front face wins.
TEST(Picking, ModelUnderTheRayGivesItsNearestTriangle) {
    Modele3D model;
    // Two unit squares at z=0 and z=0.2, each split into two triangles along the diagonal from
    // point 0 to point 2.
    for (float z : {0.0f, 0.2f}) {
        Objet3D* o = model.addObject();
        ASSERT_TRUE(o->allocate(4, 2));
        const float corners[4][3] = {{-0.5f, -0.5f, z}, {-0.5f, 0.5f, z}, {0.5f, 0.5f, z}, {0.5f, -0.5f, z}};
        for (int p = 0; p < 4; ++p)
            for (int k = 0; k < 3; ++k) o->points[p][k] = corners[p][k];
        const uint32_t faces[2][3] = {{0, 1, 2}, {0, 2, 3}};
        for (int f = 0; f < 2; ++f)
            for (int k = 0; k < 3; ++k) o->faces[f][k] = faces[f][k];
    }
    // The squares span -0.5..0.5 locally, yet a ray at x=2.1 hits them, so the model is placed at
    // the given position before the ray is tested.
    const float position[3] = {2, 0, 0}, size[3] = {1.2f, 1.2f, 1.2f};
    const float ray[6] = {2.1f, 0.1f, 5, 0, 0, -1};
    float distance;
    const Objet3D* object;
    int face;
    // The ray starts at z=5 and the nearer square is at z=0.2, so the distance is 4.8 and the
    // object returned is the second one.
    ASSERT_EQ(pickModel(ray, position, size, model, distance, object, face, 1), 1);
    EXPECT_NEAR(distance, 4.8f, 1e-5);
    EXPECT_NEAR(object->points[0][2], 0.2f, 1e-6);
    EXPECT_GE(face, 0);
    // At x=0 the ray passes far from the box around x=2, so the pick fails and leaves face at -1
    // and object null.
    const float miss[6] = {0, 0, 5, 0, 0, -1};
    EXPECT_EQ(pickModel(miss, position, size, model, distance, object, face, 1), 0);
    EXPECT_EQ(face, -1);
    EXPECT_EQ(object, nullptr);
    EXPECT_EQ(pickModel(ray, position, size, model, distance, object, face, 0), 1);
}

}  // namespace
