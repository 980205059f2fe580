// Frame clock shared by the main loop and every modal screen.
#include "app/base/frame_clock.h"

#include <SDL/SDL.h>

#include "app/base/app_state.h"

AppStateRecord AppState;
CameraPose PlayCamera = PlayCameraDefault;
CameraPose FreeCamera = FreeCameraDefault;

namespace {
uint32_t sdlTicks() { return SDL_GetTicks(); }
TickSource ticks = sdlTicks;
}  // namespace

void setTickSource(TickSource source) { ticks = source ? source : sdlTicks; }

void resetFrameClock() {
    AppState.lastTicks = ticks();
    AppState.frameStepRaw = AppState.FrameStep = 1.0f;
}

uint32_t tickFrameClock() {
    uint32_t now = ticks();
    AppState.currentTicks = now;
    float elapsed = static_cast<float>(static_cast<uint32_t>(now - AppState.lastTicks));
    AppState.lastTicks = now;
    AppState.FrameStep = AppState.frameStepRaw = 0.1f * (elapsed * 0.06f) + 0.9f * AppState.frameStepRaw;
    return now;
}
