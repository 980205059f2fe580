// One music module: loading from a read stream, play, stop, pause, volume and song position.
#include "sound/zev_module.h"

#include <SDL/SDL.h>

#include <cstdlib>

#include "app/base/file_access.h"
#include "app/base/logging.h"
#include "sound/sdl_mikmod.h"

// data is released with std::free, so it must come from the malloc family.
ZevModule::~ZevModule() {
    release();
    std::free(data);
    data = nullptr;
}

// The stream is closed as soon as the module is read. The old module is released only after the
// new one loads, so a failed load keeps it.
bool ZevModule::load(const char* path) {
    if (!SDLMikMod_IsReady()) return false;
    SDL_RWops* stream = openReadStream(path);
    if (!stream) {
        reportError("Couldn't Load Module: %s\n", path);
        return false;
    }
    MODULE* loaded = SDLMikMod_LoadModuleRW(stream);
    SDL_RWclose(stream);
    if (!loaded) {
        reportError("Cannot Load Module: '%s' \n mikmod said: '%s'", path, MikMod_strerror(MikMod_errno));
        return false;
    }
    release();
    module = loaded;
    module->wrap = 1;
    module->initvolume = 0;
    return true;
}

// The inner block ends the lock before setVolume takes its own.
void ZevModule::play() {
    if (!SDLMikMod_IsReady() || !module) return;
    if (!playing) {
        {
            AudioLock lock;
            Player_Start(module);
        }
        setVolume(60);
    }
    playing = 1;
}

// Unlike pause, this resets the song and pattern positions to the start.
void ZevModule::stop() {
    if (!SDLMikMod_IsReady() || !playing) return;
    AudioLock lock;
    Player_SetVolume(0);
    playing = 0;
    if (module) {
        module->sngpos = 0;
        module->patpos = 0;
    }
}

void ZevModule::pause() {
    if (!SDLMikMod_IsReady() || !playing) return;
    AudioLock lock;
    Player_SetVolume(0);
    playing = 0;
}

// The volume is clamped to the library's 0..128 range; 200 becomes 128.
void ZevModule::setVolume(int v) {
    if (!SDLMikMod_IsReady()) return;
    volume = v < 0 ? 0 : (v > 128 ? 128 : v);
    AudioLock lock;
    Player_SetVolume(static_cast<SWORD>(volume));
}

int ZevModule::position() const { return module ? module->sngpos : 0; }

void ZevModule::setPosition(int p) {
    if (!SDLMikMod_IsReady() || !module) return;
    AudioLock lock;
    module->sngpos = static_cast<SWORD>(p);
}

int ZevModule::row() const { return module ? module->patpos : 0; }

int ZevModule::length() const { return module ? module->numpos : 0; }

void ZevModule::release() {
    if (!SDLMikMod_IsReady()) return;
    stop();
    if (module) {
        AudioLock lock;
        Player_Free(module);
        module = nullptr;
    }
}
