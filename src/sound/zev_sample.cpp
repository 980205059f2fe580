// One sound effect: loading from a read stream and playing over the music.
#include "sound/zev_sample.h"

#include <SDL/SDL.h>

#include "app/base/file_access.h"
#include "app/base/logging.h"
#include "sound/sdl_mikmod.h"

ZevSample::~ZevSample() {
    if (!sample) return;
    // Without the library there is nothing the sample could still be registered with.
    if (SDLMikMod_IsReady()) {
        AudioLock lock;
        Sample_Free(sample);
    }
    sample = nullptr;
}

bool ZevSample::load(const char* path) {
    SDL_RWops* stream = openReadStream(path);
    SAMPLE* loaded = stream ? SDLMikMod_LoadSampleRW(stream) : nullptr;
    if (stream) SDL_RWclose(stream);
    if (!loaded) {
        reportError("Couldn't Load Sample: %s\n", path);
        return false;
    }
    if (sample) {
        AudioLock lock;
        Sample_Free(sample);
    }
    sample = loaded;
    sample->panning = PAN_CENTER;
    return true;
}

void ZevSample::play() {
    if (!SDLMikMod_IsReady() || !sample) return;
    AudioLock lock;
    Sample_Play(sample, 0, SFX_CRITICAL);
}

void ZevSample::setVolume(int v) {
    if (!sample) return;
    sample->volume = static_cast<UBYTE>(v < 0 ? 0 : (v > 64 ? 64 : v));
}

void ZevSample::setPanning(int p) {
    if (sample) sample->panning = static_cast<SWORD>(p);
}

float ZevSample::duration() const {
    if (!sample || sample->speed == 0) return 0.0f;
    return static_cast<float>(sample->length) / static_cast<float>(sample->speed);
}
