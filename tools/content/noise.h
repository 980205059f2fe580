// Value noise for the generated textures: 2D noise that tiles with a whole-number period, so
// the images repeat without seams, and 3D noise for patterns laid on a sphere.
#pragma once
#include <cstdint>

// A hash of integer coordinates to [0, 1).
float hashUnit(int x, int y, int z, uint32_t seed);

// Smooth value noise in [0, 1] at (x, y), lattice cells of size 1, repeating every `period`
// cells on both axes.
float tiledNoise(float x, float y, int period, uint32_t seed);

// Fractal sum of `octaves` tiled noises, each twice the frequency and half the weight of the
// previous; in [0, 1]. (x, y) in [0, period) covers one tile.
float tiledFbm(float x, float y, int period, int octaves, uint32_t seed);

// Distance from (x, y) to the nearest and second-nearest of one jittered point per lattice cell,
// repeating every `period` cells (cellular noise, for stone grains and cracks).
void tiledCells(float x, float y, int period, uint32_t seed, float& nearest, float& second);

// Smooth 3D value noise in [0, 1] and its fractal sum.
float noise3(float x, float y, float z, uint32_t seed);
float fbm3(float x, float y, float z, int octaves, uint32_t seed);
