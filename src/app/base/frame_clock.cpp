// Frame clock shared by the main loop and every modal screen.
#include "app/base/frame_clock.h"

#include <SDL/SDL.h>

#include "app/base/app_state.h"

AppStateRecord AppState;
CameraPose PlayCamera = PlayCameraDefault;
CameraPose FreeCamera = FreeCameraDefault;

namespace {
uint32_t sdlTicks() { return SDL_GetTicks(); }
void sdlSleep(uint32_t ms) { SDL_Delay(ms); }
TickSource ticks = sdlTicks;
FrameSleeper sleep = sdlSleep;

// The cap's schedule: the next frame is due `dueAfter` ms (fractional, so that 60 per second
// averages 16.67 ms) after the tick `scheduleStart`.
int limit = 0;
uint32_t scheduleStart = 0;
double dueAfter = 0;

double period() { return 1000.0 / limit; }

void restartSchedule(uint32_t now) {
    scheduleStart = now;
    dueAfter = limit > 0 ? period() : 0;
}

// Sleeps until the frame is due, then books the next one.
void waitForFrame() {
    if (limit <= 0) return;
    double early = dueAfter - static_cast<uint32_t>(ticks() - scheduleStart);
    if (early >= 1) sleep(static_cast<uint32_t>(early));
    uint32_t now = ticks();
    double late = static_cast<uint32_t>(now - scheduleStart) - dueAfter;
    if (late > period()) restartSchedule(now);
    else dueAfter += period();
    if (dueAfter > 1e6) {  // keep the offset small: move the start along with it
        uint32_t whole = static_cast<uint32_t>(dueAfter) - 1000;
        scheduleStart += whole;
        dueAfter -= whole;
    }
}
}  // namespace

void setTickSource(TickSource source) { ticks = source ? source : sdlTicks; }

void setFrameSleeper(FrameSleeper sleeper) { sleep = sleeper ? sleeper : sdlSleep; }

void setFrameLimit(int fps) {
    limit = fps > 0 ? fps : 0;
    restartSchedule(ticks());
}

int frameLimit() { return limit; }

void resetFrameClock() {
    AppState.lastTicks = ticks();
    AppState.frameStepRaw = AppState.FrameStep = 1.0f;
    restartSchedule(AppState.lastTicks);
}

uint32_t tickFrameClock() {
    waitForFrame();
    uint32_t now = ticks();
    AppState.currentTicks = now;
    float elapsed = static_cast<float>(static_cast<uint32_t>(now - AppState.lastTicks));
    AppState.lastTicks = now;
    AppState.FrameStep = AppState.frameStepRaw = 0.1f * (elapsed * 0.06f) + 0.9f * AppState.frameStepRaw;
    return now;
}
