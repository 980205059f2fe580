// The menu scene's images.
#include "menu_images.h"

#include <cmath>

#include "noise.h"

namespace {

// Maps a pixel index to its centre in 0..1: pixel 0 of 256 is at 0.5/256, which keeps samples
// symmetric about the middle.
float centre(int i, int size) { return (i + 0.5f) / size; }

}  // namespace

Image curtainTexture() {
    const int size = 256;
    Image image(size, size);
    const Colour deep = {0.07f, 0.05f, 0.17f}, velvet = {0.20f, 0.12f, 0.36f}, thread = {0.55f, 0.42f, 0.30f};
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            float u = centre(x, size), v = centre(y, size);
            float sheen = tiledFbm(u * 4, v * 4, 4, 5, 81);
            float pile = tiledNoise(u * 128, v * 64, 64, 82);
            // pow(sheen, 1.4) * 1.2 can pass 1, and mix then extrapolates beyond the velvet
            // colour.
            Colour c = mix(deep, velvet, std::pow(sheen, 1.4f) * 1.2f) * (0.9f + 0.2f * pile);
            // A lattice of fine diagonal threads, six lozenges across the tile, with dots at the crossings.
            float a = std::fabs(std::fmod(u * 6 + v * 6, 1.0f) - 0.5f), b = std::fabs(std::fmod(u * 6 - v * 6 + 12, 1.0f) - 0.5f);
            float line = 1 - smoothstep(0.0f, 0.03f, std::fmin(0.5f - a, 0.5f - b));
            // Dots appear where both distances are small, at the lattice crossings.
            float dot = 1 - smoothstep(0.04f, 0.07f, std::sqrt((0.5f - a) * (0.5f - a) + (0.5f - b) * (0.5f - b)));
            image.at(x, y) = mix(c, thread, std::fmax(line * 0.18f, dot * 0.45f) * (0.5f + 0.5f * sheen));
        }
    return image;
}

Image logoTexture() {
    const int size = 128;
    Image image(size, size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            float u = centre(x, size), v = centre(y, size);
            Colour top = {1.0f, 0.93f, 0.62f}, middle = {0.98f, 0.72f, 0.24f}, bottom = {0.62f, 0.32f, 0.08f};
            // Each half of the gradient is eased with smoothstep, so the colour passes through
            // `middle` at v = 0.5 without a crease.
            Colour c = v < 0.5f ? mix(top, middle, smoothstep(0.0f, 0.5f, v)) : mix(middle, bottom, smoothstep(0.5f, 1.0f, v));
            // A Gaussian band about 0.035 wide, centred near v = 0.38. It wobbles by ±0.05 with
            // one sine period across the width (6.28 ≈ 2π).
            float streak = std::exp(-std::pow((v - 0.38f - 0.05f * std::sin(u * 6.28f)) / 0.035f, 2.0f));
            float brushed = tiledNoise(u * 4, v * 96, 4, 83);
            image.at(x, y) = (c + Colour{1, 1, 0.9f} * (streak * 0.35f)) * (0.94f + 0.1f * brushed);
        }
    return image;
}

namespace {

// Distance from (px, py) to the segment a-b.
float segmentDistance(float px, float py, float ax, float ay, float bx, float by) {
    float dx = bx - ax, dy = by - ay;
    // t is the projection of p onto the segment, clamped so the nearest point stays between a and
    // b.
    float t = ((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy);
    t = t < 0 ? 0 : t > 1 ? 1 : t;
    float ex = ax + t * dx - px, ey = ay + t * dy - py;
    return std::sqrt(ex * ex + ey * ey);
}

// Signed distance to the pointer outline (negative inside), in 32ths of the image side.
float pointerDistance(float px, float py) {
    // Vertices are in outline units, 32 to the image side, with the tip at (1, 1).
    const float poly[][2] = {{1, 1}, {1, 24}, {7, 18.5f}, {11.5f, 28}, {15, 26.5f}, {10.5f, 17.5f}, {18.5f, 17.5f}};
    const int n = 7;
    float best = 1e9f;
    bool in = false;
    // j trails i, so every edge is visited once, including the closing edge from the last vertex
    // to the first. Each edge crossed by a ray toward +x flips `in` (even-odd rule).
    for (int i = 0, j = n - 1; i < n; j = i++) {
        best = std::fmin(best, segmentDistance(px, py, poly[j][0], poly[j][1], poly[i][0], poly[i][1]));
        if ((poly[i][1] > py) != (poly[j][1] > py) &&
            px < (poly[j][0] - poly[i][0]) * (py - poly[i][1]) / (poly[j][1] - poly[i][1]) + poly[i][0])
            in = !in;
    }
    return in ? -best : best;
}

}  // namespace

Image pointerImage() {
    const int size = 64;
    // 64 / 32 gives 2 pixels per outline unit.
    const float unit = size / 32.0f;  // pixels per outline unit
    Image image(size, size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            float px = (x + 0.5f) / unit, py = (y + 0.5f) / unit;
            float d = pointerDistance(px, py) * unit;        // in pixels
            // At d = -0.5 px or less the fill is full, at +0.5 px or more it is empty, and at d =
            // 0 it is 0.5.
            float body = clamp01(0.5f - d);                  // antialiased fill
            // The rim peaks 1.2 px inside the edge and fades to zero at the edge and 2.4 px in.
            float rim = clamp01(1.2f - std::fabs(d + 1.2f)) * body;
            // The outline is tested 1.5 units right and 2 units down from the pixel. Deep inside
            // it, the value is capped at 1 * 0.45.
            float shadow = clamp01(1.2f - pointerDistance(px - 1.5f, py - 2.0f) * 0.45f) * 0.45f;
            Colour fill = mix({1.0f, 0.95f, 0.70f}, {0.92f, 0.62f, 0.18f}, clamp01((px + py) / 40));
            Colour c = mix(fill, {0.18f, 0.10f, 0.03f}, rim);
            // The body is composited over a black shadow. Dividing by the combined alpha gives a
            // straight, non-premultiplied colour. For example, body 0.5 and shadow 0.45 give alpha
            // 0.725, and the colour is scaled by about 0.69.
            float alpha = body + shadow * (1 - body);
            // Fully transparent pixels skip the division.
            c = alpha > 0 ? c * (body / alpha) : c;
            c.a = alpha;
            image.at(x, y) = c;
        }
    return image;
}

Image particleImage() {
    const int size = 64;
    Image image(size, size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // dx and dy run from -1 to 1 across the image, so r = 1 at the middle of each edge.
            float dx = (centre(x, size) - 0.5f) * 2, dy = (centre(y, size) - 0.5f) * 2;
            float r = std::sqrt(dx * dx + dy * dy);
            float glow = std::exp(-r * r / 0.12f) + 0.3f * std::exp(-r * r / 0.5f);
            // Narrow exponential ridges along the two axes, fading with distance from the centre.
            float rays = 0.6f * (std::exp(-std::fabs(dx) / 0.025f) + std::exp(-std::fabs(dy) / 0.025f)) * std::exp(-r * 2.5f);
            Colour c = mix({1.0f, 0.85f, 0.55f}, {1, 1, 1}, std::exp(-r * r / 0.03f));
            // Alpha falls to zero between r = 0.8 and 0.97, so nothing is cut off at the image
            // edges.
            c.a = clamp01(glow + rays) * (1 - smoothstep(0.8f, 0.97f, r));
            image.at(x, y) = c;
        }
    return image;
}

Image selectionImage() {
    const int width = 256, height = 64;
    Image image(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            float u = centre(x, width), v = centre(y, height);
            float across = std::fabs(v - 0.5f) * 2;  // 0 on the middle line, 1 at the top and bottom
            // The bar fades in over the first 16% of the width and out over the last 16%.
            float ends = smoothstep(0.0f, 0.16f, u) * smoothstep(0.0f, 0.16f, 1 - u);
            float band = 1 - smoothstep(0.45f, 0.95f, across);
            float line = std::exp(-std::pow(across / 0.12f, 2.0f));
            Colour c = mix({0.95f, 0.62f, 0.20f}, {1.0f, 0.95f, 0.75f}, line);
            // On the middle line, band and line are both 1, so alpha is 0.9 times the end fade.
            c.a = clamp01(band * 0.55f + line * 0.35f) * ends;
            image.at(x, y) = c;
        }
    return image;
}
