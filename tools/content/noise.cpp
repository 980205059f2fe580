// Tiled 2D and plain 3D value noise.
#include "noise.h"

#include <cmath>

namespace {

// Quintic 6t^5 - 15t^4 + 10t^3: it is 0 at t = 0 and 1 at t = 1, with zero first and second
// derivatives at both ends, so values blend across cell borders without visible creases.
float fade(float t) { return t * t * t * (t * (t * 6 - 15) + 10); }
float lerp(float a, float b, float t) { return a + (b - a) * t; }
// C++ % keeps the sign of the dividend, so adding `period` and taking % again maps negatives into
// [0, period): wrap(-1, 4) = (-1 + 4) % 4 = 3. `period` must be positive.
int wrap(int i, int period) { return ((i % period) + period) % period; }

}  // namespace

// Each coordinate is multiplied in and then mixed with an xor-shift and a multiply, so
// neighbouring integers give unrelated values. The same (x, y, z, seed) always gives the same
// result.
float hashUnit(int x, int y, int z, uint32_t seed) {
    uint32_t h = seed * 0x9E3779B9u;
    h ^= static_cast<uint32_t>(x) * 0x85EBCA6Bu;
    h = (h ^ (h >> 13)) * 0xC2B2AE35u;
    h ^= static_cast<uint32_t>(y) * 0x27D4EB2Fu;
    h = (h ^ (h >> 15)) * 0x165667B1u;
    h ^= static_cast<uint32_t>(z) * 0x94D049BBu;
    h = (h ^ (h >> 16)) * 0x85EBCA6Bu;
    h ^= h >> 13;
    // h >> 8 keeps the top 24 bits, which a float holds exactly; dividing by 2^24 gives at most
    // 16777215/16777216, so the result stays below 1.
    return static_cast<float>(h >> 8) / 16777216.0f;
}

// Bilinear blend of the four hashed lattice corners, weighted by fade. The corners are wrapped, so
// the cell at ix + period hashes the same as ix, and the noise at x and at x + period matches.
float tiledNoise(float x, float y, int period, uint32_t seed) {
    float fx = std::floor(x), fy = std::floor(y);
    int ix = static_cast<int>(fx), iy = static_cast<int>(fy);
    float tx = fade(x - fx), ty = fade(y - fy);
    int x0 = wrap(ix, period), x1 = wrap(ix + 1, period), y0 = wrap(iy, period), y1 = wrap(iy + 1, period);
    float a = lerp(hashUnit(x0, y0, 0, seed), hashUnit(x1, y0, 0, seed), tx);
    float b = lerp(hashUnit(x0, y1, 0, seed), hashUnit(x1, y1, 0, seed), tx);
    return lerp(a, b, ty);
}

// Octave weights are 0.5, 0.25, ...; dividing by their sum maps back to [0, 1]. For 3 octaves the
// sum is 0.875. Doubling `period` with the frequency keeps every octave tiling over the same
// original tile, and the seed step of 101 per octave gives each octave a different lattice.
float tiledFbm(float x, float y, int period, int octaves, uint32_t seed) {
    float sum = 0, weight = 0.5f, total = 0;
    for (int i = 0; i < octaves; ++i) {
        sum += tiledNoise(x, y, period, seed + 101u * i) * weight;
        total += weight;
        x *= 2, y *= 2, period *= 2, weight *= 0.5f;
    }
    return sum / total;
}

// Each cell's point sits at the cell corner plus a hashed offset in [0, 1) on each axis. The
// offset is hashed from the wrapped cell index, so points repeat every period, but the position
// uses the unwrapped cx, cy, so distances stay true across the tile edge. Only the 3x3 cells
// around (x, y) are searched.
void tiledCells(float x, float y, int period, uint32_t seed, float& nearest, float& second) {
    int ix = static_cast<int>(std::floor(x)), iy = static_cast<int>(std::floor(y));
    // Large start values, so the first distance found becomes `nearest`.
    nearest = second = 1e9f;
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
            int cx = ix + dx, cy = iy + dy;
            int wx = wrap(cx, period), wy = wrap(cy, period);
            float px = cx + hashUnit(wx, wy, 1, seed), py = cy + hashUnit(wx, wy, 2, seed);
            float d = std::sqrt((px - x) * (px - x) + (py - y) * (py - y));
            // A new nearest pushes the old one down to second place.
            if (d < nearest) {
                second = nearest;
                nearest = d;
            } else if (d < second) {
                second = d;
            }
        }
}

// Same blend as tiledNoise with a third axis: two bilinear layers at iz and iz + 1, blended by tz.
// Nothing wraps.
float noise3(float x, float y, float z, uint32_t seed) {
    float fx = std::floor(x), fy = std::floor(y), fz = std::floor(z);
    int ix = static_cast<int>(fx), iy = static_cast<int>(fy), iz = static_cast<int>(fz);
    float tx = fade(x - fx), ty = fade(y - fy), tz = fade(z - fz);
    float c[2];
    for (int k = 0; k < 2; ++k) {
        float a = lerp(hashUnit(ix, iy, iz + k, seed), hashUnit(ix + 1, iy, iz + k, seed), tx);
        float b = lerp(hashUnit(ix, iy + 1, iz + k, seed), hashUnit(ix + 1, iy + 1, iz + k, seed), tx);
        c[k] = lerp(a, b, ty);
    }
    return lerp(c[0], c[1], tz);
}

// Same octave scheme as tiledFbm, in 3D with no period.
float fbm3(float x, float y, float z, int octaves, uint32_t seed) {
    float sum = 0, weight = 0.5f, total = 0;
    for (int i = 0; i < octaves; ++i) {
        sum += noise3(x, y, z, seed + 101u * i) * weight;
        total += weight;
        x *= 2, y *= 2, z *= 2, weight *= 0.5f;
    }
    return sum / total;
}
