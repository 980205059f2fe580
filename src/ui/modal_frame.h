// What every modal screen does at the start of its frames, and how its rows take a click.
#pragma once

union SDL_Event;

// The frame clock, the music fader and the animation clocks advanced by one frame.
void modalFrameTick();
// The pointer's position (and, with `withButtons`, its held buttons and its motion since the
// last call) into AppState.
void readModalPointer(bool withButtons);
// A left-button click on a row or button as the screens take it: pressed and released on the
// same one. A press records `at` in `pressed`; the release returns true when it is still over
// that one. Other events return false.
bool leftClickOn(const SDL_Event& event, int at, int& pressed);
