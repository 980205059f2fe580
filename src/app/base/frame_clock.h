// The frame clock: FrameStep is the low-pass filtered frame duration in 1/60 s units.
#pragma once
#include <cstdint>

// Where ticks come from (SDL_GetTicks by default; tests install a fake).
using TickSource = uint32_t (*)();
void setTickSource(TickSource source);

// Starts timing afresh: FrameStep and its raw value back to 1.
void resetFrameClock();
// Reads the clock once and updates FrameStep := 0.1 * (elapsed ms * 0.06) + 0.9 * previous.
// Returns the ticks read.
uint32_t tickFrameClock();
