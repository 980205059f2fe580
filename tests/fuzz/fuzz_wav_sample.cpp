// WAV effects through the game's sound binding and ZevSample. A sample the binding
// hands out must have a valid handle and play and mix without harm; a refused file goes to the
// reporter ("Couldn't Load Sample") and leaves the effect loaded before in place and playable.
#include <SDL/SDL.h>

#include "app/base/logging.h"
#include "fuzz_sound.h"
#include "fuzz_support.h"
#include "sound/sdl_mikmod.h"
#include "sound/zev_sample.h"

namespace {
ZevSample* effect = nullptr;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::enterScratch();
    fuzz::copyGameFile("data/sfx/clic.wav", "clic.wav");
    fuzz::startSound();
    effect = new ZevSample;
    if (!effect->load("clic.wav")) std::abort();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The binding alone, from memory.
    SDL_RWops* rw = SDL_RWFromConstMem(data, static_cast<int>(size));
    SAMPLE* direct = SDLMikMod_LoadSampleRW(rw);
    SDL_RWclose(rw);
    if (direct) {
        QV_CHECK(direct->handle >= 0, "a sample handed out has a valid handle");
        SBYTE voice;
        {
            AudioLock lock;
            voice = Sample_Play(direct, 0, SFX_CRITICAL);
        }
        fuzz::mix(4096);
        AudioLock lock;
        if (voice >= 0) Voice_Stop(voice);  // as ZevSample does before it frees a sample
        Sample_Free(direct);
    }

    // ZevSample over an effect already loaded.
    fuzz::writeFile("fuzzed.wav", data, size);
    SAMPLE* before = effect->sample;
    clearErrorReported();
    if (effect->load("fuzzed.wav")) {
        QV_CHECK(direct != nullptr, "the file and the memory stream agree");
        QV_CHECK(effect->sample && effect->sample->handle >= 0, "a loaded effect has a valid handle");
        effect->play();
        fuzz::mix(4096);
        QV_CHECK(effect->load("clic.wav"), "the real effect loads back");
    } else {
        QV_CHECK(direct == nullptr, "the file and the memory stream agree");
        QV_CHECK(errorReported(), "a refused effect is reported");
        QV_CHECK(effect->sample == before, "a refused effect leaves the one loaded before");
        effect->play();
        fuzz::mix(1024);
    }
    return 0;
}
