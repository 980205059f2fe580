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
        stopVoices();
        Sample_Free(sample);
    }
    sample = nullptr;
}

void ZevSample::stopVoices() {
    // A voice another effect has taken over since is cut too; that only happens when a sample
    // is freed (shutdown or a reload), never while the game plays.
    for (int v = 0; v < 32; ++v)
        if ((voices & (1u << v)) && !Voice_Stopped(static_cast<SBYTE>(v))) Voice_Stop(static_cast<SBYTE>(v));
    voices = 0;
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
        stopVoices();
        Sample_Free(sample);
    }
    sample = loaded;
    sample->panning = PAN_CENTER;
    return true;
}

void ZevSample::play() {
    if (!SDLMikMod_IsReady() || !sample) return;
    AudioLock lock;
    SBYTE voice = Sample_Play(sample, 0, SFX_CRITICAL);
    if (voice >= 0 && voice < 32) voices |= 1u << voice;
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
