#include "fuzz_sound.h"

#include <SDL/SDL.h>

#include <cstdio>
#include <cstdlib>

#include "app/base/logging.h"
#include "sound/sdl_mikmod.h"

namespace fuzz {

void startSound() {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    setErrorMode(false);  // the sound loader's failures go to the error reporter; they must not end the run
    if (!SDLMikMod_Init(44100, 4096, 4, 3)) {
        std::printf("fuzz: the sound binding does not start on the dummy driver\n");
        std::abort();
    }
    SDL_PauseAudio(1);
}

void mix(size_t bytes) {
    std::vector<SBYTE> out(bytes);
    AudioLock lock;
    VC_WriteBytes(out.data(), static_cast<ULONG>(bytes));
}

}  // namespace fuzz
