// Theme textures painted from tiled noise, cells and shapes.
#include "theme_textures.h"

#include <cmath>

#include "noise.h"

namespace {

const float Pi = 3.14159265f;

// Fractional part measured from the floor, so negative inputs also land in [0, 1): fract(-0.25) =
// 0.75, which keeps joint positions right where a course offset pushes coordinates below zero.
float fract(float v) { return v - std::floor(v); }

// Piecewise-smooth gradient through (position, colour) stops sorted by position.
struct Stop {
    float at;
    Colour colour;
};
// Expects count >= 1 and stops sorted by ascending position; t at or below the first stop or above
// the last returns that stop's colour, otherwise the first stop with t <= at picks the segment,
// blended across it with smoothstep.
Colour gradient(const Stop* stops, int count, float t) {
    if (t <= stops[0].at) return stops[0].colour;
    for (int i = 1; i < count; ++i)
        if (t <= stops[i].at) return mix(stops[i - 1].colour, stops[i].colour, smoothstep(stops[i - 1].at, stops[i].at, t));
    return stops[count - 1].colour;
}

// Texture coordinates of a pixel centre in [0, 1).
float centre(int i, int size) { return (i + 0.5f) / size; }

}  // namespace

Image stoneWallTexture() {
    const int size = 256, courses = 5;
    const float mortar = 0.007f, chamfer = 0.022f;
    Image image(size, size);
    std::vector<float> height(size * size);
    const Colour redder = {0.85f, 0.63f, 0.44f}, yellower = {0.89f, 0.75f, 0.53f}, joint = {0.52f, 0.45f, 0.37f};
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            float u = centre(x, size), v = centre(y, size);
            int course = static_cast<int>(v * courses);
            float fv = fract(v * courses);
            // Each course hashes its own block count (2 or 3) and horizontal offset, so vertical
            // joints do not line up from one course to the next.
            int blocks = hashUnit(course, 0, 0, 11) < 0.5f ? 2 : 3;
            float shifted = (u - hashUnit(course, 1, 0, 11)) * blocks;
            // The double modulo keeps the block index in [0, blocks) when the offset makes shifted
            // negative: u = 0.1, offset 0.4, blocks 2 gives shifted = -0.6, floor -1, -1 % 2 = -1,
            // then (-1 + 2) % 2 = 1. Since u + 1 adds exactly blocks to shifted, the same index
            // returns at the opposite edge and the tile wraps.
            int block = ((static_cast<int>(std::floor(shifted)) % blocks) + blocks) % blocks;
            float fu = fract(shifted);
            // Distance to the nearest joint in tile units: block-local distances shrink by blocks
            // and course-local ones by courses, e.g. fu = 0.1 in a 2-block course is 0.05 of the
            // tile.
            float edge = std::fmin(std::fmin(fu, 1 - fu) / blocks, std::fmin(fv, 1 - fv) / courses);
            // Worn arrises: the joint line wanders a little.
            edge += (tiledFbm(u * 16, v * 16, 16, 3, 12) - 0.5f) * 0.014f;
            float face = smoothstep(mortar, mortar + chamfer, edge);
            float grain = tiledFbm(u * 8, v * 8, 8, 5, 13);
            float strata = 0.035f * std::sin((v * 48 + grain * 3) * 2 * Pi);
            float cellNear, cellSecond;
            tiledCells(u * 24, v * 24, 24, 14, cellNear, cellSecond);
            // pit is 1 near each cell point (cellNear below 0.05) and 0 beyond 0.12, marking small
            // pores that darken the stone by up to 22% and lower its height.
            float pit = 1 - smoothstep(0.05f, 0.12f, cellNear) * 1.0f;

            float pick = hashUnit(course, block, 2, 11), value = 0.88f + 0.16f * hashUnit(course, block, 3, 11);
            Colour stone = mix(redder, yellower, pick) * (value * (0.90f + 0.22f * grain + strata) * (1 - 0.22f * pit));
            Colour mortarColour = joint * (0.85f + 0.3f * tiledFbm(u * 32, v * 32, 32, 2, 15));
            // The colour switches from mortar to stone over 0.5 to 1.5 times the mortar width, a
            // narrower band than the face ramp, so the joint colour stays thin while the height
            // keeps falling across the chamfer.
            image.at(x, y) = mix(mortarColour, stone, smoothstep(mortar * 0.5f, mortar * 1.5f, edge));
            height[y * size + x] = face * 6 + grain * 2.5f - pit * 0.8f;
        }
    shadeRelief(image, height, 0.16f);
    return image;
}

Image capstoneTexture() {
    const int size = 128;
    Image image(size, size);
    std::vector<float> height(size * size);
    const Colour light = {0.91f, 0.78f, 0.57f}, dark = {0.78f, 0.62f, 0.43f};
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            float u = centre(x, size), v = centre(y, size);
            float grain = tiledFbm(u * 6, v * 6, 6, 5, 21);
            float fine = tiledNoise(u * 64, v * 64, 64, 22);
            float cellNear, cellSecond;
            tiledCells(u * 20, v * 20, 20, 23, cellNear, cellSecond);
            float pit = 1 - smoothstep(0.04f, 0.1f, cellNear);
            image.at(x, y) = mix(dark, light, smoothstep(0.25f, 0.75f, grain)) * ((0.94f + 0.1f * fine) * (1 - 0.2f * pit));
            height[y * size + x] = grain * 3 + fine * 0.6f - pit;
        }
    shadeRelief(image, height, 0.12f);
    return image;
}

Image floorTexture() {
    const int size = 128;
    Image image(size, size);
    std::vector<float> height(size * size);
    const Colour slate = {0.20f, 0.24f, 0.30f}, deep = {0.13f, 0.16f, 0.22f}, vein = {0.36f, 0.42f, 0.50f};
    const Colour groove = {0.07f, 0.08f, 0.10f};
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            float u = centre(x, size), v = centre(y, size);
            float mottle = tiledFbm(u * 4, v * 4, 4, 5, 31);
            float warp = tiledFbm(u * 3 + 5, v * 3, 3, 3, 32);
            // streak is the distance of a domain-warped noise from 0.5, near zero only along that
            // noise's 0.5 contour; line turns this into thin veins that vanish by 0.025 and tint
            // the slate by at most 35%.
            float streak = std::fabs(tiledFbm(u * 2 + warp * 1.2f, v * 2 + warp, 2, 5, 33) - 0.5f);
            float line = 1 - smoothstep(0.0f, 0.025f, streak);
            float fine = tiledNoise(u * 64, v * 64, 64, 34);
            Colour c = mix(deep, slate, smoothstep(0.3f, 0.7f, mottle)) * (0.93f + 0.12f * fine);
            c = mix(c, vein, line * 0.35f);
            // Distance to the nearest tile border, e.g. u = 0.01 gives 0.01: below 0.004 the pixel
            // is pure groove and from 0.02 full slate, while the raised height ramps later, over
            // 0.012 to 0.05, so the bevel is shaded beyond the dark joint.
            float edge = std::fmin(std::fmin(u, 1 - u), std::fmin(v, 1 - v));
            float raised = smoothstep(0.012f, 0.05f, edge);
            image.at(x, y) = mix(groove, c, smoothstep(0.004f, 0.02f, edge));
            height[y * size + x] = raised * 5 + mottle * 1.5f + fine * 0.4f;
        }
    shadeRelief(image, height, 0.14f);
    return image;
}

Image skyTexture() {
    const int size = 256;
    Image image(size, size);
    // By height of the direction: deep below, a warm glow at the horizon, dark blue above.
    const Stop stops[] = {{-1.0f, {0.015f, 0.02f, 0.06f}}, {-0.6f, {0.035f, 0.045f, 0.12f}},
                          {-0.28f, {0.12f, 0.08f, 0.22f}},  {0.0f, {0.42f, 0.25f, 0.33f}},
                          {0.2f, {0.14f, 0.12f, 0.28f}},    {1.0f, {0.02f, 0.03f, 0.09f}}};
    const Colour violet = {0.55f, 0.20f, 0.62f}, teal = {0.10f, 0.50f, 0.62f}, glow = {1.0f, 0.75f, 0.85f};
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            float dx = centre(x, size) - 0.5f, dy = centre(y, size) - 0.5f;
            // Radius from the image centre becomes the polar angle: the centre is 0 (straight
            // down, py = -1), radius 0.25 gives pi/2 (py = 0, the warm horizon stop), radius 0.5
            // reaches pi (straight up), and the corners beyond are clamped to straight up.
            float polar = std::fmin(std::sqrt(dx * dx + dy * dy) * 2 * Pi, Pi);
            float azimuth = std::atan2(dy, dx);
            float px = std::sin(polar) * std::cos(azimuth), py = -std::cos(polar), pz = std::sin(polar) * std::sin(azimuth);
            Colour c = gradient(stops, 6, py);
            // Noise is taken on the 3D direction rather than on pixels, so the nebula stays
            // continuous around the sphere; wx and wz warp the cloud lookup sideways.
            float wx = fbm3(px * 1.5f, py * 1.5f, pz * 1.5f, 3, 41) - 0.5f;
            float wz = fbm3(px * 1.5f + 7, py * 1.5f, pz * 1.5f, 3, 42) - 0.5f;
            float cloud = fbm3(px * 2.2f + wx * 1.6f, py * 2.2f, pz * 2.2f + wz * 1.6f, 5, 43);
            float hue = fbm3(px * 1.1f, py * 1.1f + 3, pz * 1.1f, 3, 44);
            float density = smoothstep(0.4f, 0.78f, cloud);
            Colour nebula = mix(violet, teal, smoothstep(0.35f, 0.65f, hue));
            c = c + nebula * (std::pow(density, 1.5f) * 0.5f) + glow * (smoothstep(0.72f, 0.92f, cloud) * 0.18f);
            float dust = smoothstep(0.55f, 0.75f, fbm3(px * 3.1f, py * 3.1f, pz * 3.1f, 4, 45));
            c = c * (1 - 0.45f * dust);
            image.at(x, y) = c;
        }
    return image;
}

Image starTexture() {
    const int size = 64;
    Image image(size, size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            float dx = (centre(x, size) - 0.5f) * 2, dy = (centre(y, size) - 0.5f) * 2;
            float r = std::sqrt(dx * dx + dy * dy);
            // In [-1, 1] units: a tight core, a halo at 35%, and two exponential streaks along the
            // axes damped by distance form a cross; alpha is forced to 0 between r = 0.8 and 1 so
            // the sprite's edges are transparent.
            float core = std::exp(-(r / 0.12f) * (r / 0.12f));
            float halo = 0.35f * std::exp(-(r / 0.4f) * (r / 0.4f));
            float spikes = 0.45f * (std::exp(-std::fabs(dx) / 0.03f) + std::exp(-std::fabs(dy) / 0.03f)) * std::exp(-r * 3.5f);
            float alpha = clamp01(core + halo + spikes) * (1 - smoothstep(0.8f, 1.0f, r));
            Colour c = mix({0.75f, 0.85f, 1.0f}, {1, 1, 1}, core);
            c.a = alpha;
            image.at(x, y) = c;
        }
    return image;
}

Image ivoryTexture(bool selected) {
    const int size = 128;
    Image image(size, size);
    const Colour base = selected ? Colour{1.0f, 0.80f, 0.40f} : Colour{0.97f, 0.92f, 0.78f};
    const Colour veinColour = selected ? Colour{0.92f, 0.52f, 0.16f} : Colour{0.86f, 0.68f, 0.38f};
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            float u = centre(x, size), v = centre(y, size);
            // Polished stone: soft clouding and one faint vein along a warped diagonal, so the
            // letters read as solid blocks rather than striped ones.
            float warp = tiledFbm(u * 2, v * 2, 2, 3, 51);
            float wave = std::sin((u + v + 1.1f * warp) * 2 * Pi);
            // Sharpens the zero crossings of the wave into thin veins: |wave| = 0.1 gives 0.9^10,
            // about 0.35, while |wave| = 0.3 gives about 0.03.
            float vein = std::pow(1 - std::fabs(wave), 10.0f);
            float cloud = tiledFbm(u * 4, v * 4, 4, 4, 52);
            Colour c = mix(base, veinColour, vein * 0.18f + (cloud - 0.5f) * 0.35f);
            // The blocks are drawn unlit, so the texture carries their shading: the top face is
            // mapped once over the glyph (lit from its far left), and the sides run from v = 0 at
            // the top edge to v = 1 at the bottom one, darkening toward the floor.
            float light = 1.08f - 0.08f * u - 0.24f * v * v;
            // light runs from 1.08 at u = v = 0 to 0.76 at u = v = 1, the v^2 term darkening the
            // lower part faster; selected blocks add a centred bump of up to 0.12.
            if (selected) light += 0.12f * std::exp(-((u - 0.5f) * (u - 0.5f) + (v - 0.5f) * (v - 0.5f)) * 6);
            image.at(x, y) = c * light;
        }
    return image;
}

Image lapisTexture() {
    const int size = 128;
    Image image(size, size);
    const Colour deep = {0.06f, 0.11f, 0.34f}, blue = {0.16f, 0.28f, 0.68f}, pale = {0.55f, 0.62f, 0.80f};
    const Colour gold = {0.98f, 0.80f, 0.36f};
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            float u = centre(x, size), v = centre(y, size);
            float mottle = tiledFbm(u * 4, v * 4, 4, 5, 61);
            float streak = std::fabs(tiledFbm(u * 2, v * 2 + mottle, 2, 4, 62) - 0.5f);
            Colour c = mix(deep, blue, smoothstep(0.25f, 0.75f, mottle));
            c = mix(c, pale, (1 - smoothstep(0.0f, 0.03f, streak)) * 0.4f);
            float cellNear, cellSecond;
            tiledCells(u * 18, v * 18, 18, 63, cellNear, cellSecond);
            // Gold needs both a pixel near a cell point and a hash of the 18 x 18 grid square
            // holding the pixel below 0.45, so only some pores carry flecks.
            float fleck = (1 - smoothstep(0.03f, 0.07f, cellNear)) * (hashUnit(static_cast<int>(u * 18), static_cast<int>(v * 18), 0, 64) < 0.45f ? 1.0f : 0.0f);
            image.at(x, y) = mix(c, gold, fleck);
        }
    return image;
}

Image arrowSphereMap(bool on) {
    const int size = 128;
    Image image(size, size);
    // What the arrow reflects, by the height of the reflected ray; a small bright sun up left.
    const Stop warm[] = {{-1.0f, {0.30f, 0.12f, 0.02f}}, {-0.1f, {0.65f, 0.32f, 0.06f}}, {0.0f, {1.0f, 0.62f, 0.20f}},
                         {0.3f, {1.0f, 0.86f, 0.50f}},   {1.0f, {1.0f, 0.97f, 0.85f}}};
    const Stop cool[] = {{-1.0f, {0.04f, 0.07f, 0.16f}}, {-0.1f, {0.12f, 0.22f, 0.40f}}, {0.0f, {0.36f, 0.55f, 0.75f}},
                         {0.3f, {0.62f, 0.78f, 0.92f}},  {1.0f, {0.85f, 0.92f, 1.0f}}};
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Pixel (u, v) holds eye-space normal (2u - 1, 1 - 2v): the image top is the upward normal.
            float nx = centre(x, size) * 2 - 1, ny = 1 - centre(y, size) * 2;
            float r2 = nx * nx + ny * ny;
            // Pixels outside the unit disc are pulled onto its rim, so the corners repeat the rim
            // colour and the sqrt below never gets a negative argument.
            if (r2 > 1) {
                float r = std::sqrt(r2);
                nx /= r, ny /= r, r2 = 1;
            }
            float nz = std::sqrt(1 - r2);
            // Mirror of the view direction (0, 0, 1) about the normal, R = 2(N.V)N - V; its height
            // ry picks the gradient colour.
            float rx = 2 * nz * nx, ry = 2 * nz * ny, rz = 2 * nz * nz - 1;
            Colour c = gradient(on ? warm : cool, 5, ry);
            // Alignment with a fixed sun direction, sharpened by the 40th power: 0.99 gives about
            // 0.67 and 0.9 about 0.015, so the highlight is a small spot.
            float sun = rx * -0.45f + ry * 0.6f + rz * 0.66f;
            c = c + Colour{1, 1, 1} * (std::pow(clamp01(sun), 40.0f) * 0.9f);
            float band = std::exp(-ry * ry * 400) * 0.25f;
            image.at(x, y) = c + Colour{1, 1, 1} * band;
        }
    return image;
}

Image haloTexture(bool arrow) {
    const int size = 128;
    Image image(size, size);
    const Colour colour = arrow ? Colour{0.45f, 0.85f, 1.0f} : Colour{1.0f, 0.78f, 0.36f};
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            float dx = (centre(x, size) - 0.5f) * 2, dy = (centre(y, size) - 0.5f) * 2;
            float r = std::sqrt(dx * dx + dy * dy);
            // The arrow's ring is narrower and further out (at 0.62, width 0.11) than the letter's
            // (at 0.55, width 0.2); the colour is constant and only alpha, faded to 0 by r = 0.99,
            // shapes the glow.
            float ring = arrow ? 0.8f * std::exp(-std::pow((r - 0.62f) / 0.11f, 2.0f))
                               : 0.75f * std::exp(-std::pow((r - 0.55f) / 0.2f, 2.0f));
            float disc = (arrow ? 0.35f : 0.55f) * std::exp(-std::pow(r / 0.5f, 2.0f));
            Colour c = colour;
            c.a = clamp01(ring + disc) * (1 - smoothstep(0.85f, 0.99f, r));
            image.at(x, y) = c;
        }
    return image;
}

Image borderTexture() {
    const int size = 128;
    Image image(size, size);
    std::vector<float> height(size * size);
    const Colour stone = {0.80f, 0.63f, 0.43f}, recess = {0.42f, 0.32f, 0.23f};
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            float u = centre(x, size), v = centre(y, size);
            // Rails along both long edges, lozenges in the sunk field between, studs between them.
            float rail = 1 - smoothstep(0.13f, 0.16f, std::fmin(v, 1 - v));
            // A diamond with half-diagonals 0.36 across and 0.28 down; at v = 0.5 it spans u from
            // 0.14 to 0.86.
            float lozenge = 1 - smoothstep(0.95f, 1.05f, std::fabs(u - 0.5f) / 0.36f + std::fabs(v - 0.5f) / 0.28f);
            // du is measured from the nearer vertical edge, so the half studs at u = 0 and u = 1
            // meet as one round stud between neighbouring tiles.
            float du = std::fmin(u, 1 - u), dv = v - 0.5f;
            float stud = 1 - smoothstep(0.07f, 0.09f, std::sqrt(du * du + dv * dv));
            float raised = std::fmax(rail, std::fmax(lozenge, stud));
            float grain = tiledFbm(u * 6, v * 6, 6, 4, 71);
            image.at(x, y) = mix(recess, stone, raised) * (0.88f + 0.22f * grain);
            height[y * size + x] = raised * 5 + grain;
        }
    shadeRelief(image, height, 0.16f);
    return image;
}

Image arrowShadowTexture(const Outline& arrow) {
    const int size = 64, samples = 4;
    Image image(size, size);
    // Even-odd ray crossing test against the outline's (u, v) points; pixel positions map to
    // [-0.5, 0.5) on both axes, so the outline is read in coordinates centred on the cell.
    auto inside = [&](float px, float pz) {
        bool in = false;
        size_t n = arrow.points.size();
        for (size_t i = 0, j = n - 1; i < n; j = i++) {
            const Vec2 &a = arrow.points[i], &b = arrow.points[j];
            if ((a.v > pz) != (b.v > pz) && px < (b.u - a.u) * (pz - a.v) / (b.v - a.v) + a.u) in = !in;
        }
        return in;
    };
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            int hits = 0;
            for (int j = 0; j < samples; ++j)
                for (int i = 0; i < samples; ++i)
                    hits += inside((x + (i + 0.5f) / samples) / size - 0.5f, (y + (j + 0.5f) / samples) / size - 0.5f);
            image.at(x, y) = {0, 0, 0, static_cast<float>(hits) / (samples * samples)};
        }
    image.blur(2.2f, false);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            Colour& c = image.at(x, y);
            // Boosts the blurred alpha by 10%, clamps it, then scales by 0.9 so even full coverage
            // stays slightly translucent.
            c = {0, 0, 0, clamp01(c.a * 1.1f) * 0.9f};
        }
    return image;
}
