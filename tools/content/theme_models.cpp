// The arrow pair, the background sphere and the ground tile of a theme.
#include "theme_models.h"

#include <cmath>
#include <cstdint>

#include "mesh_builder.h"
#include "noise.h"

namespace {

const float Pi = 3.14159265f;

}  // namespace

Outline arrowOutline(const ArrowShape& s) {
    float tip = -s.length / 2, neck = tip + s.headLength, tail = s.length / 2;
    Outline o;
    o.points = {{tip, 0},
                {neck, s.headHalf},
                {neck, s.shaftHalf},
                {tail, s.shaftHalf},
                {tail, -s.shaftHalf},
                {neck, -s.shaftHalf},
                {neck, -s.headHalf}};
    o.open.assign(o.points.size(), false);
    return o;
}

ModelFileWriter arrowModel(const ArrowShape& s, const std::string& material) {
    // The upper half as a bevelled prism from the middle plane, the lower half its mirror image.
    PrismShape shape;
    shape.bottom = 0;
    shape.top = s.halfThickness;
    shape.bevel = s.bevel;
    shape.topKind = PrismTop::Fan;
    shape.centre = {-s.length / 2 + s.headLength * 0.75f, 0};
    MeshBuilder upper, lower;
    buildBevelledPrism(arrowOutline(s), shape, upper, upper);
    lower = upper;
    lower.mirrorY();
    upper.append(lower);
    // Planar coordinates over the arrow's box (the game replaces them by its environment map).
    for (size_t i = 0; i < upper.pointCount(); ++i) {
        Vec3 p = upper.pointAt(i);
        upper.setUv(i, {p.x / s.length + 0.5f, p.z / (2 * s.headHalf) + 0.5f});
    }
    ModelFileWriter file;
    file.add(upper.object("fleche", material));
    return file;
}

ArrowShape pulsedArrow(const ArrowShape& s) {
    ArrowShape p = s;
    p.length = s.length * 1.14f;
    p.headLength = s.headLength * 1.08f;
    p.headHalf = s.headHalf * 0.86f;
    p.shaftHalf = s.shaftHalf * 0.85f;
    p.halfThickness = s.halfThickness * 0.9f;
    return p;
}

namespace {

// Direction on the unit sphere at angle `polar` from straight down and `azimuth` around y.
Vec3 direction(float polar, float azimuth) {
    return {std::sin(polar) * std::cos(azimuth), -std::cos(polar), std::sin(polar) * std::sin(azimuth)};
}

// Texture position of a direction: an azimuthal map centred on straight down, the horizon on the
// circle of radius 0.25 and straight up on the image's inscribed circle, so nothing seen from
// above the board is pinched or seamed.
Vec2 skyUv(float polar, float azimuth) {
    float r = polar / Pi * 0.5f;
    return {0.5f + r * std::cos(azimuth), 0.5f + r * std::sin(azimuth)};
}

// Coarse on purpose: the camera sits at the centre, so a flat triangle shows the directions of
// its curved patch, and the perspective-correct map is within a texel of the exact one. Every
// triangle of the dome costs the rasterizer its set-up over the whole screen each frame.
MeshBuilder skySphere(float radius) {
    const int rings = 16, segments = 24;
    MeshBuilder m;
    uint32_t bottom = m.point({0, -radius, 0}, {0.5f, 0.5f});
    std::vector<uint32_t> previous;
    for (int ring = 1; ring <= rings; ++ring) {
        float polar = Pi * ring / rings;
        std::vector<uint32_t> current;
        for (int k = 0; k < segments; ++k) {
            float azimuth = 2 * Pi * k / segments;
            // The top is one exact point, so the sphere closes without a crack.
            Vec3 p = ring == rings ? Vec3{0, radius, 0} : direction(polar, azimuth) * radius;
            current.push_back(m.point(p, skyUv(polar, azimuth)));
        }
        // The map is continuous all around, so the ring closes on its own first point.
        current.push_back(current[0]);
        for (int k = 0; k < segments; ++k) {
            Vec3 centre = m.pointAt(current[k]);
            Vec3 inward = centre * -1.0f;
            if (ring == 1) {
                m.face(bottom, current[k], current[k + 1], inward);
            } else {
                // On the last ring every point is the top of the sphere: the first triangle of
                // the pair has no area there and is left out.
                m.face(previous[k], current[k], current[k + 1], inward);
                m.face(previous[k], current[k + 1], previous[k + 1], inward);
            }
        }
        previous = current;
    }
    return m;
}

// Star sprites facing the centre, spread evenly over the sphere below a little above the horizon
// (higher up is never in view). Sizes favour small stars.
MeshBuilder starField(float radius) {
    MeshBuilder m;
    int placed = 0;
    for (int i = 0; placed < 420 && i < 4000; ++i) {
        float h = hashUnit(i, 0, 7, 4242) * 2 - 1;  // height on the unit sphere, uniform in area
        float azimuth = hashUnit(i, 1, 7, 4242) * 2 * Pi;
        if (h > 0.25f) continue;
        ++placed;
        float ring = std::sqrt(1 - h * h);
        Vec3 d = {ring * std::cos(azimuth), h, ring * std::sin(azimuth)};
        float t = hashUnit(i, 2, 7, 4242);
        float half = 0.05f + 0.16f * t * t * t;
        Vec3 side = normalized(cross(d, {0, 1, 0}));
        if (dot(side, side) < 0.5f) side = {1, 0, 0};
        Vec3 upward = cross(side, d);
        Vec3 c = d * radius;
        m.quad(c - side * half - upward * half, c + side * half - upward * half, c + side * half + upward * half,
               c - side * half + upward * half, {0, 1}, {1, 1}, {1, 0}, {0, 0}, d * -1.0f);
    }
    return m;
}

}  // namespace

ModelFileWriter backgroundModel(float radius, const std::string& skyMaterial, const std::string& starMaterial) {
    ModelFileWriter file;
    file.add(starField(radius * 0.96f).object("etoiles", starMaterial));
    file.add(skySphere(radius).object("fond", skyMaterial));
    return file;
}

ModelFileWriter groundModel(const std::string& material) {
    MeshBuilder m;
    m.quad({-0.5f, 0, -0.5f}, {0.5f, 0, -0.5f}, {0.5f, 0, 0.5f}, {-0.5f, 0, 0.5f}, {0, 0}, {1, 0}, {1, 1}, {0, 1},
           {0, 1, 0});
    ModelFileWriter file;
    file.add(m.object("sol", material));
    return file;
}
