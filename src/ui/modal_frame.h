// What every modal screen does at the start of its frames.
#pragma once

// The frame clock, the music fader and the animation clocks advanced by one frame.
void modalFrameTick();
// The pointer's position (and, with `withButtons`, its held buttons and its motion since the
// last call) into AppState.
void readModalPointer(bool withButtons);
