// What every modal screen does at the start of its frames.
#include "ui/modal_frame.h"

#include <SDL/SDL.h>

#include "app/base/app_state.h"
#include "app/base/frame_clock.h"
#include "sound/sound_manager.h"

// The clock ticks first, so the music fader and both animation clocks use this frame's step.
// animPhase moves 0.02 per tick.
void modalFrameTick() {
    tickFrameClock();
    updateMusic(AppState.FrameStep);
    AppState.animClock += AppState.FrameStep;
    AppState.animPhase += AppState.FrameStep * 0.02f;
}

void readModalPointer(bool withButtons) {
    if (withButtons)
        AppState.mouseButtons = static_cast<uint8_t>(SDL_GetRelativeMouseState(&AppState.mouseDX, &AppState.mouseDY) & 0xFF);
    SDL_GetMouseState(&AppState.mouseX, &AppState.mouseY);
}

// Any left release resets `pressed` to -1. A press on row 3 released on row 3 gives true; released
// on row 5 it gives false.
bool leftClickOn(const SDL_Event& event, int at, int& pressed) {
    if (event.type == SDL_MOUSEBUTTONDOWN && event.button.button == SDL_BUTTON_LEFT) pressed = at;
    if (event.type != SDL_MOUSEBUTTONUP || event.button.button != SDL_BUTTON_LEFT) return false;
    bool same = pressed >= 0 && pressed == at;
    pressed = -1;
    return same;
}
