// The stress board of the benchmarks: the largest board the game allows, crowded with blocks.
#pragma once
#include "game/level_file.h"

// Its level code.
extern const char* const StressCode;

// A 30 x 30 board of small walled rooms with a block on about every third floor cell (letters
// spread over the alphabet) and one word, STRESS, standing across the top left of its solved
// layout.
LevelRecord stressLevel();
