// Music modules through the game's sound binding and ZevModule. A module that loads
// plays and mixes without harm; a refused one goes to the reporter ("Cannot Load Module") and
// leaves the module held before in place and playable.
#include <SDL/SDL.h>

#include "app/base/logging.h"
#include "fuzz_sound.h"
#include "fuzz_support.h"
#include "sound/sdl_mikmod.h"
#include "sound/zev_module.h"

namespace {
ZevModule* music = nullptr;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::enterScratch();
    fuzz::copyGameFile("data/sfx/musicmenu.zik", "menu.zik");
    fuzz::startSound();
    music = new ZevModule;
    if (!music->load("menu.zik")) std::abort();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::writeFile("fuzzed.zik", data, size);
    MODULE* before = music->module;
    clearErrorReported();
    if (music->load("fuzzed.zik")) {
        QV_CHECK(music->module && music->module != before, "a loaded module replaces the old one");
        music->play();
        music->setPosition(music->length() > 1 ? 1 : 0);
        fuzz::mix(16384);
        music->stop();
        QV_CHECK(music->load("menu.zik"), "the real module loads back");
    } else {
        QV_CHECK(errorReported(), "a refused module is reported");
        QV_CHECK(music->module == before, "a refused module leaves the one loaded before");
        music->play();
        fuzz::mix(2048);
        music->stop();
    }
    return 0;
}
