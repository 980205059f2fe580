// The intro's title cards: the engine's emblem, the title with its tagline, the lettered blocks.
#include "title_cards.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <vector>

#include "noise.h"
#include "text_mask.h"

namespace {

const int W = TitleCardWidth, H = TitleCardHeight;

struct Point {
    float x, y;
};

// --- masks -------------------------------------------------------------------------------

// One pass of a running box average of width 2 * reach + 1 along rows or columns.
void boxPass(Mask& m, int reach, bool rows) {
    // Copies each row or column first so the sliding sum reads original values while results
    // overwrite the mask; pixels past either end count as 0, so edges fade. With reach 1, values
    // 3, 0, 0 become 1, 1, 0.
    int lines = rows ? m.height : m.width, length = rows ? m.width : m.height;
    std::vector<float> line(length);
    float share = 1.0f / (2 * reach + 1);
    for (int l = 0; l < lines; ++l) {
        auto at = [&](int i) -> float& { return rows ? m.at(i, l) : m.at(l, i); };
        for (int i = 0; i < length; ++i) line[i] = at(i);
        float sum = 0;
        for (int i = -reach; i <= reach; ++i) sum += i >= 0 && i < length ? line[i] : 0;
        for (int i = 0; i < length; ++i) {
            at(i) = sum * share;
            int out = i - reach, in = i + reach + 1;
            sum += (in < length ? line[in] : 0) - (out >= 0 ? line[out] : 0);
        }
    }
}

// The mask softened by about a Gaussian of `radius` pixels (three box passes each way) and
// moved by (dx, dy).
Mask softened(const Mask& mask, float radius, int dx = 0, int dy = 0) {
    Mask out(mask.width, mask.height);
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x) out.at(x, y) = mask.sample(x - dx, y - dy);
    // Box width from the target radius: radius 7 gives lround(6.57) = 7 and radius 2.5 gives 2;
    // the shift is applied through sample before any blurring.
    int reach = static_cast<int>(std::lround(std::sqrt(radius * radius + 1.0f) - 0.5f));
    if (reach < 1) return out;
    for (int pass = 0; pass < 3; ++pass) {
        boxPass(out, reach, true);
        boxPass(out, reach, false);
    }
    return out;
}

// Coverage of a convex or concave polygon, 4 x 4 samples per pixel.
void fillPolygon(Mask& mask, const std::vector<Point>& polygon, float opacity = 1) {
    // The bounding box, clamped to the mask, limits the pixels tested; each of 16 sub-samples runs
    // an even-odd crossing test, and the result is merged with max so overlapping shapes never
    // exceed opacity.
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (const Point& p : polygon) x0 = std::fmin(x0, p.x), y0 = std::fmin(y0, p.y), x1 = std::fmax(x1, p.x), y1 = std::fmax(y1, p.y);
    for (int y = std::max(0, static_cast<int>(y0)); y <= std::min(mask.height - 1, static_cast<int>(y1) + 1); ++y)
        for (int x = std::max(0, static_cast<int>(x0)); x <= std::min(mask.width - 1, static_cast<int>(x1) + 1); ++x) {
            int inside = 0;
            for (int s = 0; s < 16; ++s) {
                float px = x + (s % 4 + 0.5f) / 4, py = y + (s / 4 + 0.5f) / 4;
                bool in = false;
                for (size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++) {
                    const Point &a = polygon[i], &b = polygon[j];
                    if ((a.y > py) != (b.y > py) && px < (b.x - a.x) * (py - a.y) / (b.y - a.y) + a.x) in = !in;
                }
                inside += in;
            }
            float& m = mask.at(x, y);
            m = std::fmax(m, inside / 16.0f * opacity);
        }
}

// Signed distance to a box with rounded corners (negative inside).
float roundedBoxDistance(float x, float y, float cx, float cy, float halfWidth, float halfHeight, float radius) {
    // q is the offset from the inner rectangle whose corners get rounded: inside, the distance is
    // the largest negative component, outside the Euclidean length, both minus radius. At the
    // centre of a box with half sizes 10 and radius 2: q = (-8, -8), result -8 - 2 = -10.
    float qx = std::fabs(x - cx) - halfWidth + radius, qy = std::fabs(y - cy) - halfHeight + radius;
    float outside = std::sqrt(std::fmax(qx, 0.0f) * std::fmax(qx, 0.0f) + std::fmax(qy, 0.0f) * std::fmax(qy, 0.0f));
    return outside + std::fmin(std::fmax(qx, qy), 0.0f) - radius;
}

void fillRoundedBox(Mask& mask, float cx, float cy, float halfWidth, float halfHeight, float radius) {
    for (int y = static_cast<int>(cy - halfHeight) - 1; y <= static_cast<int>(cy + halfHeight) + 1; ++y)
        for (int x = static_cast<int>(cx - halfWidth) - 1; x <= static_cast<int>(cx + halfWidth) + 1; ++x) {
            if (x < 0 || y < 0 || x >= mask.width || y >= mask.height) continue;
            float d = roundedBoxDistance(x + 0.5f, y + 0.5f, cx, cy, halfWidth, halfHeight, radius);
            // 0.5 - d turns the distance into a one-pixel antialiased edge: d = 0 gives half
            // coverage, d <= -0.5 full; the loops reach one pixel past the box for partial pixels
            // and skip anything off the mask.
            mask.at(x, y) = std::fmax(mask.at(x, y), clamp01(0.5f - d));
        }
}

// --- painting ----------------------------------------------------------------------------

// Lays colour(x, y) over the card through the mask, scaled by `opacity`.
template <typename ColourAt>
void paint(Image& card, const Mask& mask, float opacity, ColourAt colour) {
    for (int y = 0; y < card.height(); ++y)
        for (int x = 0; x < card.width(); ++x) {
            // Only pixels with positive coverage are touched, and colour is evaluated for those
            // alone; the blend weight is clamped to 1.
            float a = mask.sample(x, y) * opacity;
            if (a > 0) card.at(x, y) = mix(card.at(x, y), colour(x, y), clamp01(a));
        }
}

void paintSolid(Image& card, const Mask& mask, float opacity, Colour colour) {
    paint(card, mask, opacity, [&](int, int) { return colour; });
}

// Adds colour through the mask (light that brightens what lies under it).
void glow(Image& card, const Mask& mask, float strength, Colour colour) {
    for (int y = 0; y < card.height(); ++y)
        for (int x = 0; x < card.width(); ++x) {
            float a = mask.sample(x, y) * strength;
            if (a > 0) card.at(x, y) = card.at(x, y) + colour * a;
        }
}

// Relief light of a shape: its mask softened by `radius` taken as a height field, lit from
// the upper left. 1 on flat ground, more on slopes that face the light.
Mask reliefLight(const Mask& mask, float radius, float strength) {
    Mask height = softened(mask, radius), light(mask.width, mask.height);
    const float lx = -0.55f, ly = -0.65f, lz = 0.52f;
    for (int y = 0; y < mask.height; ++y)
        for (int x = 0; x < mask.width; ++x) {
            // Central differences of the softened height, scaled by strength, give the slope; the
            // normal (-dx, -dy, 1) is normalised, and dividing its dot with the light by lz makes
            // flat ground exactly 1. The light has negative x and y, the card's upper left since y
            // grows downward.
            float dx = (height.sample(x + 1, y) - height.sample(x - 1, y)) * strength;
            float dy = (height.sample(x, y + 1) - height.sample(x, y - 1)) * strength;
            float nx = -dx, ny = -dy, nz = 1, length = std::sqrt(nx * nx + ny * ny + nz * nz);
            float facing = (nx * lx + ny * ly + nz * lz) / length;
            light.at(x, y) = facing / lz;
        }
    return light;
}

// A deep radial glow from `inner` around (cx, cy) to `outer`, with fine grain against banding.
void background(Image& card, Colour inner, Colour outer, float cx, float cy, float reach, uint32_t seed) {
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            // t is the distance from (cx, cy) in units of reach, clamped at 1 so everything beyond
            // takes the outer colour; grain adds at most 0.004 either way per channel.
            float dx = (x + 0.5f - cx) / reach, dy = (y + 0.5f - cy) / reach;
            float t = clamp01(std::sqrt(dx * dx + dy * dy));
            Colour c = mix(inner, outer, smoothstep(0.0f, 1.0f, t));
            float cloud = tiledFbm(x / 256.0f, y / 256.0f, 4, 4, seed);
            float grain = hashUnit(x, y, 0, seed + 7) - 0.5f;
            card.at(x, y) = c * (0.85f + 0.3f * cloud) + Colour{1, 1, 1} * (grain * 0.008f);
        }
}

// Scattered soft stars, denser near the top.
void stars(Image& card, uint32_t seed) {
    const int cell = 26;
    for (int cy = 0; cy < H / cell; ++cy)
        for (int cx = 0; cx < W / cell; ++cx) {
            // One candidate star per 26-pixel cell; the keep threshold falls with the cell row,
            // 0.192 in the top row toward 0.032 at the bottom. Position, size and brightness are
            // hashed per cell with separate third arguments, and each star adds a Gaussian over a
            // 9 x 9 window.
            if (hashUnit(cx, cy, 1, seed) > 0.16f * (1.2f - static_cast<float>(cy) * cell / H)) continue;
            float sx = (cx + hashUnit(cx, cy, 2, seed)) * cell, sy = (cy + hashUnit(cx, cy, 3, seed)) * cell;
            float size = 0.6f + 1.1f * hashUnit(cx, cy, 4, seed), bright = 0.25f + 0.6f * hashUnit(cx, cy, 5, seed);
            for (int y = static_cast<int>(sy) - 4; y <= static_cast<int>(sy) + 4; ++y)
                for (int x = static_cast<int>(sx) - 4; x <= static_cast<int>(sx) + 4; ++x) {
                    if (x < 0 || y < 0 || x >= W || y >= H) continue;
                    float d2 = ((x + 0.5f - sx) * (x + 0.5f - sx) + (y + 0.5f - sy) * (y + 0.5f - sy)) / (size * size);
                    card.at(x, y) = card.at(x, y) + Colour{0.8f, 0.85f, 1.0f} * (bright * std::exp(-d2));
                }
        }
}

// A word in embossed gold: shadow, warm glow, a dark rim, then the lit gradient fill.
void goldLettering(Image& card, const Mask& text, float top, float bottom) {
    // Layer order matters, each painted over the last: an offset shadow, a wide warm glow, a dark
    // rim made nearly solid by the 2.2 gain, then the fill, which covers the rim except where its
    // blur spills outside the letters.
    paintSolid(card, softened(text, 7, 6, 9), 0.75f, {0, 0, 0});
    glow(card, softened(text, 26), 0.45f, {0.55f, 0.28f, 0.06f});
    Mask rim = softened(text, 2);
    for (float& v : rim.values) v = clamp01(v * 2.2f);
    paintSolid(card, rim, 1.0f, {0.16f, 0.07f, 0.02f});
    Mask light = reliefLight(text, 3.5f, 9.0f);
    const Colour pale = {1.0f, 0.95f, 0.72f}, gold = {0.98f, 0.74f, 0.26f}, amber = {0.64f, 0.32f, 0.07f};
    paint(card, text, 1.0f, [&](int x, int y) {
        float v = clamp01((y - top) / (bottom - top));
        Colour c = v < 0.5f ? mix(pale, gold, smoothstep(0.0f, 0.5f, v)) : mix(gold, amber, smoothstep(0.5f, 1.0f, v));
        // v runs from 0 at the top to 1 at the bottom; streak is a bright band near v = 0.36 that
        // wavers with x, and pixels whose relief light exceeds 1.25 get an extra highlight.
        float streak = std::exp(-std::pow((v - 0.36f - 0.03f * std::sin(x * 0.012f)) / 0.05f, 2.0f));
        float l = light.at(x, y);
        return (c + Colour{1, 1, 0.9f} * (streak * 0.3f)) * (0.55f + 0.45f * l) + Colour{1, 0.95f, 0.8f} * (std::fmax(l - 1.25f, 0.0f) * 0.8f);
    });
}

// Plain text with a soft shadow, coloured from `top` at the cap line to `bottom` at the baseline.
void softLettering(Image& card, const Mask& text, Colour top, Colour bottom, float capLine, float baseline) {
    paintSolid(card, softened(text, 2.5f, 2, 3), 0.8f, {0, 0, 0});
    paint(card, text, 1.0f, [&](int, int y) { return mix(top, bottom, clamp01((y - capLine) / (baseline - capLine))); });
}

}  // namespace

bool engineCard(const CardFonts& fonts, Image& card) {
    TextFont bold, regular;
    // Both fonts must open before anything is painted; on failure the card is left untouched and
    // false is returned.
    if (!bold.open(fonts.bold) || !regular.open(fonts.regular)) return false;
    // r is the distance from the centre to the top and bottom vertices and s the horizontal offset
    // of the four side vertices.
    const float cx = W / 2.0f, cy = 300, r = 138, s = r * 0.8660254f;
    background(card, {0.07f, 0.11f, 0.21f}, {0.008f, 0.012f, 0.03f}, cx, cy, 640, 91);
    stars(card, 92);
    // The cube: three rhombi around the centre, each drawn a little inside its edges so dark
    // seams part them, lit like the spinning logo: a spot of its colour with a white-hot core.
    const Point c = {cx, cy}, top = {cx, cy - r}, upperRight = {cx + s, cy - r / 2}, lowerRight = {cx + s, cy + r / 2},
                bottom = {cx, cy + r}, lowerLeft = {cx - s, cy + r / 2}, upperLeft = {cx - s, cy - r / 2};
    // Each face is a quad sharing the centre c, giving the top, left and right faces of the cube;
    // shade darkens them in that order.
    const std::vector<Point> faces[3] = {{top, upperRight, c, upperLeft}, {upperLeft, c, bottom, lowerLeft},
                                         {c, upperRight, lowerRight, bottom}};
    const Colour colours[3] = {{1.0f, 0.82f, 0.3f}, {0.35f, 0.7f, 1.0f}, {0.95f, 0.4f, 0.3f}};
    const float shade[3] = {1.0f, 0.82f, 0.66f};
    Mask hexagon(W, H);
    fillPolygon(hexagon, {top, upperRight, lowerRight, bottom, lowerLeft, upperLeft});
    glow(card, softened(hexagon, 40), 0.5f, {0.18f, 0.3f, 0.6f});
    Mask floorShadow(W, H);
    fillRoundedBox(floorShadow, cx, cy + r + 34, s * 0.9f, 12, 12);
    paintSolid(card, softened(floorShadow, 14), 0.8f, {0, 0, 0});
    for (int f = 0; f < 3; ++f) {
        Point centre = {0, 0};
        for (const Point& p : faces[f]) centre.x += p.x / 4, centre.y += p.y / 4;
        std::vector<Point> inner;
        // Each vertex moves 4.5% toward its face's centroid, so neighbouring faces leave a dark
        // gap showing the background.
        for (const Point& p : faces[f]) inner.push_back({p.x + (centre.x - p.x) * 0.045f, p.y + (centre.y - p.y) * 0.045f});
        Mask face(W, H);
        fillPolygon(face, inner);
        // The spot lies 35% of the way from the face centroid toward the cube centre, nudged 10
        // pixels left and 12 up.
        Point spot = {centre.x + (c.x - centre.x) * 0.35f - 10, centre.y + (c.y - centre.y) * 0.35f - 12};
        paint(card, face, 1.0f, [&](int x, int y) {
            float d = std::sqrt((x - spot.x) * (x - spot.x) + (y - spot.y) * (y - spot.y)) / (r * 1.05f);
            // v falls from 1 at the spot to 0.25 at distance 1.05 r; hot is non-zero only for d
            // below 1/2.2, about 0.45, and is cubed for a tight core.
            float v = 1 - 0.75f * smoothstep(0.0f, 1.0f, d), hot = std::pow(std::fmax(0.0f, 1 - d * 2.2f), 3.0f);
            return colours[f] * (v * shade[f]) + Colour{1, 1, 1} * (hot * 0.55f);
        });
    }
    Mask name(W, H), line(W, H);
    const float nameBase = 566, lineBase = 618;
    bold.drawCentred(name, "PRAVEL3D", 74, cx, nameBase, 16);
    regular.drawCentred(line, "REAL-TIME 3D ENGINE", 24, cx, lineBase, 9);
    softLettering(card, name, {1.0f, 0.98f, 0.92f}, {0.70f, 0.78f, 0.92f}, nameBase - bold.capHeight(74), nameBase);
    softLettering(card, line, {0.55f, 0.72f, 0.95f}, {0.40f, 0.55f, 0.80f}, lineBase - regular.capHeight(24), lineBase);
    return true;
}

bool titleCard(const CardFonts& fonts, Image& card) {
    TextFont bold, regular;
    if (!bold.open(fonts.bold) || !regular.open(fonts.regular)) return false;
    const float cx = W / 2.0f;
    background(card, {0.19f, 0.11f, 0.33f}, {0.015f, 0.01f, 0.04f}, cx, 330, 660, 93);
    stars(card, 94);
    // QUORVANE across most of the width, its middle a little above the centre.
    const float tracking = 6;
    // Scales the font so the word spans about 840 pixels: if it measures 1050 at size 150, size
    // becomes 120. Tracking is passed unchanged, so the fit is close rather than exact, and the
    // cast truncates.
    int size = static_cast<int>(150 * 840 / bold.width("QUORVANE", 150, tracking));
    float cap = bold.capHeight(size), baseline = 320 + cap / 2;
    Mask title(W, H);
    bold.drawCentred(title, "QUORVANE", size, cx, baseline, tracking);
    goldLettering(card, title, baseline - cap, baseline);
    // A thin gold rule with a lozenge in its middle, fading at both ends.
    const float ruleY = baseline + 62, half = 250;
    Mask rule(W, H);
    // A three-pixel line: the centre row at full fade, its neighbours at 35%; fade stays 1 out to
    // 55% of half and drops to 0 at the ends.
    for (int x = static_cast<int>(cx - half); x <= static_cast<int>(cx + half); ++x) {
        float fade = 1 - smoothstep(0.55f, 1.0f, std::fabs(x + 0.5f - cx) / half);
        for (int dy = -1; dy <= 1; ++dy) rule.at(x, static_cast<int>(ruleY) + dy) = fade * (dy == 0 ? 1.0f : 0.35f);
    }
    // The lozenge goes into the same mask, merged by max, so the glow and the fill treat rule and
    // lozenge as one shape.
    fillPolygon(rule, {{cx - 16, ruleY + 0.5f}, {cx, ruleY - 9.5f}, {cx + 16, ruleY + 0.5f}, {cx, ruleY + 10.5f}});
    glow(card, softened(rule, 6), 0.6f, {0.5f, 0.3f, 0.08f});
    paintSolid(card, rule, 1.0f, {0.98f, 0.78f, 0.36f});
    Mask tagline(W, H);
    const float tagBase = ruleY + 66;
    regular.drawCentred(tagline, "a word puzzle in three dimensions", 36, cx, tagBase, 2);
    softLettering(card, tagline, {0.86f, 0.90f, 1.0f}, {0.62f, 0.72f, 0.95f}, tagBase - regular.capHeight(36), tagBase);
    return true;
}

// Every layer is scaled by opacity; the order is offset shadow, the block face lit by its own
// relief, then a light lip and the engraved letter over it.
void letterBlock(Image& card, TextFont& bold, char letter, float cx, float cy, float half, bool gold, float opacity) {
    // Shadow and engraving are measured for blocks of half-width 49 and scale with the block.
    const float unit = half / 49;
    // With half 49, unit is 1 and the shadow offset is exactly (6, 11); half 98 doubles both.
    auto scaled = [unit](float v) { return static_cast<int>(std::lround(v * unit)); };
    Mask block(card.width(), card.height());
    fillRoundedBox(block, cx, cy, half, half, half * 0.22f);
    paintSolid(card, softened(block, 8 * unit, scaled(6), scaled(11)), 0.65f * opacity, {0, 0, 0});
    Mask light = reliefLight(block, half * 0.16f, 26.0f);
    const Colour face = gold ? Colour{1.0f, 0.80f, 0.40f} : Colour{0.97f, 0.92f, 0.78f};
    const Colour foot = gold ? Colour{0.86f, 0.50f, 0.16f} : Colour{0.80f, 0.70f, 0.52f};
    paint(card, block, opacity, [&](int x, int y) {
        // v is 0 at the block top and 1 at its bottom; the v^2 weight keeps the face colour over
        // most of the block and reaches 70% foot colour only at the bottom.
        float v = clamp01((y - (cy - half)) / (2 * half));
        float vein = tiledFbm(x / 64.0f, y / 64.0f + x / 180.0f, 16, 3, 95);
        return mix(face, foot, v * v * 0.7f) * ((0.62f + 0.38f * light.at(x, y)) * (0.96f + 0.08f * vein));
    });
    char text[2] = {letter, 0};
    int size = static_cast<int>(half * 1.25f);
    // Baseline at cy plus half the cap height centres the capital vertically on the block.
    float baseline = cy + bold.capHeight(size) / 2;
    Mask glyph(card.width(), card.height());
    bold.drawCentred(glyph, text, size, cx, baseline, 0);
    // Engraved: a light lip below and right of the cut, then the cut itself.
    paintSolid(card, softened(glyph, 1.2f * unit, std::max(1, scaled(1)), std::max(1, scaled(2))), 0.5f * opacity, {1, 1, 0.95f});
    // The lip was shifted at least one pixel right and down, so once the ink covers the glyph only
    // its lower-right edge shows light.
    const Colour ink = gold ? Colour{0.36f, 0.15f, 0.03f} : Colour{0.10f, 0.18f, 0.48f};
    paintSolid(card, glyph, opacity, ink);
}

namespace {

// Streaks trailing to the right of a block that slides left: soft lines fading with distance.
void speedLines(Image& card, float fromX, float y, float half) {
    Mask lines(W, H);
    const float offsets[3] = {-0.55f, 0.05f, 0.6f}, lengths[3] = {1.6f, 2.3f, 1.3f};
    for (int i = 0; i < 3; ++i) {
        float length = lengths[i] * half * 2, ly = y + offsets[i] * half;
        for (int x = static_cast<int>(fromX); x < static_cast<int>(fromX + length) && x < W; ++x) {
            float along = (x - fromX) / length, fade = (1 - along) * (1 - along);
            for (int dy = -3; dy <= 3; ++dy) {
                // The fade falls quadratically to 0 at the far end while the Gaussian across
                // widens: dy = 2 gives about 0.14 at the start and 0.61 at the end.
                float across = std::exp(-(dy * dy) / (2.0f + 6.0f * along));
                float& m = lines.at(x, static_cast<int>(ly) + dy);
                m = std::fmax(m, fade * across);
            }
        }
    }
    glow(card, lines, 0.55f, {0.95f, 0.88f, 0.70f});
}

}  // namespace

bool blocksCard(const CardFonts& fonts, Image& card) {
    TextFont bold, regular;
    if (!bold.open(fonts.bold) || !regular.open(fonts.regular)) return false;
    const float cx = W / 2.0f;
    background(card, {0.15f, 0.18f, 0.26f}, {0.02f, 0.025f, 0.04f}, cx, 320, 640, 96);
    // The board's floor: faint grooves between cells under the blocks.
    const float pitch = 112, half = 49;
    // With pitch 112 and half 49, blocks leave 14-pixel gaps; left sits 2.5 pitches left of centre
    // so the five columns centre on the card, and rows start at y = 148.
    const float left = cx - 2.5f * pitch, rowTop[3] = {148, 148 + pitch, 148 + 2 * pitch};
    Mask grooves(W, H);
    // Grooves lie on cell boundaries and run one pitch past the block area on every side.
    for (int i = -1; i <= 6; ++i) {
        float gx = left + i * pitch;
        for (int y = static_cast<int>(rowTop[0] - pitch); y < static_cast<int>(rowTop[2] + 2 * pitch); ++y) grooves.at(static_cast<int>(gx), y) = 1;
    }
    for (int j = -1; j <= 4; ++j) {
        float gy = rowTop[0] + j * pitch;
        for (int x = static_cast<int>(left - pitch); x < static_cast<int>(left + 6 * pitch); ++x) grooves.at(x, static_cast<int>(gy)) = 1;
    }
    Mask fade(W, H);
    fillRoundedBox(fade, cx, rowTop[0] + 1.5f * pitch, 3.2f * pitch, 2.3f * pitch, 2 * pitch);
    fade = softened(fade, 60);
    // Element-wise product, valid because both masks are W x H: the softened rounded box fades the
    // grooves out toward the card edges.
    for (size_t i = 0; i < grooves.values.size(); ++i) grooves.values[i] *= fade.values[i];
    paintSolid(card, grooves, 0.35f, {0.45f, 0.55f, 0.72f});
    // SLIDE and SPELL stand; SOLVE's last block is still sliding in from the right.
    const char* words[3] = {"SLIDE", "SPELL", "SOLVE"};
    for (int row = 0; row < 3; ++row)
        for (int k = 0; k < 5; ++k) {
            float x = left + (k + 0.5f) * pitch, y = rowTop[row] + pitch / 2;
            // Only the last block of the third row is displaced 0.9 pitch right; its speed lines
            // are drawn first so the block covers their start.
            if (row == 2 && k == 4) {
                x += pitch * 0.9f;
                speedLines(card, x + half * 0.6f, y, half);
            }
            letterBlock(card, bold, words[row][k], x, y, half, row == 1, 1.0f);
        }
    // The push: a gold arrow left of the sliding block.
    const float ay = rowTop[2] + pitch / 2, ax = left + 4.5f * pitch + pitch * 0.9f - half - 18;
    Mask arrow(W, H);
    fillPolygon(arrow, {{ax - 34, ay}, {ax - 6, ay - 22}, {ax - 6, ay - 9}, {ax + 10, ay - 9}, {ax + 10, ay + 9}, {ax - 6, ay + 9}, {ax - 6, ay + 22}});
    glow(card, softened(arrow, 8), 0.7f, {0.6f, 0.35f, 0.05f});
    paintSolid(card, arrow, 1.0f, {1.0f, 0.82f, 0.36f});
    Mask caption(W, H);
    const float captionBase = 676;
    regular.drawCentred(caption, "Slide the blocks. Spell the words.", 38, cx, captionBase, 1);
    softLettering(card, caption, {1.0f, 0.97f, 0.88f}, {0.93f, 0.80f, 0.58f}, captionBase - regular.capHeight(38), captionBase);
    return true;
}

bool writeTitleCards(const std::string& directory, const std::string& fontDirectory) {
    std::string root = directory.empty() || directory.back() == '/' ? directory : directory + "/";
    std::string fontRoot = fontDirectory.empty() || fontDirectory.back() == '/' ? fontDirectory : fontDirectory + "/";
    // mkdir creates only the last path component; an existing directory (EEXIST) is accepted.
    if (mkdir(root.c_str(), 0755) != 0 && errno != EEXIST) {
        fprintf(stderr, "writeTitleCards: %s: cannot create the directory\n", root.c_str());
        return false;
    }
    CardFonts fonts = {fontRoot + "DejaVuSans-Bold.ttf", fontRoot + "DejaVuSans.ttf"};
    // Cards are written in order as logo1.png to logo3.png; the first failure stops the loop,
    // leaving earlier images on disk, and a font failure returns false without a message from this
    // function.
    bool (*const cards[3])(const CardFonts&, Image&) = {engineCard, titleCard, blocksCard};
    for (int i = 0; i < 3; ++i) {
        Image card(W, H);
        std::string path = root + "logo" + std::to_string(i + 1) + ".png";
        if (!cards[i](fonts, card)) return false;
        if (!card.saveRgb(path)) {
            fprintf(stderr, "writeTitleCards: %s: cannot write the image\n", path.c_str());
            return false;
        }
    }
    return true;
}
