// The frame clock: FrameStep is the low-pass filtered frame duration in 1/60 s units.
#pragma once
#include <cstdint>

// Where ticks come from (SDL_GetTicks by default; tests install a fake).
using TickSource = uint32_t (*)();
void setTickSource(TickSource source);

// How the frame cap sleeps (SDL_Delay by default; tests install a fake that moves their clock).
using FrameSleeper = void (*)(uint32_t ms);
void setFrameSleeper(FrameSleeper sleeper);

// Caps the frame rate at `fps` frames per second (0 or less: no cap). Every loop shares it
// through tickFrameClock.
void setFrameLimit(int fps);
int frameLimit();

// Starts timing afresh: FrameStep and its raw value back to 1, the cap's schedule from now.
void resetFrameClock();
// With a cap, first sleeps the rest of the frame (until 1/fps s after the previous frame was
// due; a frame that ran late starts the schedule afresh instead of hurrying the next ones).
// Then reads the clock once and updates FrameStep := 0.1 * (elapsed ms * 0.06) + 0.9 *
// previous, so the game's speed follows the time that passed whatever the frame rate.
// Returns the ticks read.
uint32_t tickFrameClock();
