// The orderly end of the program: everything released in a fixed order, the records and
// settings written, whether the program ends normally or a screen gives up.
#include "app/shutdown.h"

#include <SDL/SDL.h>

#include <cstdlib>

#include "app/base/settings.h"
#include "engine/gl_font_truetype.h"
#include "engine/gl_screen.h"
#include "game/level_file.h"
#include "game/progress.h"
#include "game/score_table.h"
#include "scene/glyph_extruder.h"
#include "scene/menu_scene.h"
#include "scene/theme.h"
#include "sound/sound_manager.h"
#include "ui/menu.h"
#include "ui/overlay.h"
#include "ui/play_screen.h"
#include "ui/style_fonts.h"

void shutdownApplication() {
    doneFreeType();
    deletePlayTexts();
    releaseMenuTexts();
    // A game still running is kept for "Continue": the window closed, SIGTERM, a fatal error.
    progressGameLeft();
    saveScores();
    writeSettings();
    freeScores();
    unloadTheme();
    releaseLevelFade();
    closePlayFonts();
    closeStyleFonts();
    unloadMenuScene();
    clearLevelSet();
    shutdownSound();
    releaseSelectionTexture();
    freeMenus();
    if (Screen.ready) closeVideoMode(Screen);
}

[[noreturn]] void exitAfterShutdown(int code) {
    shutdownApplication();
    SDL_Quit();
    quitText();
    std::exit(code);
}
