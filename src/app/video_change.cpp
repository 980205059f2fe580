// Changing the window's resolution while the program runs.
#include "app/video_change.h"

#include <GL/gl.h>
#include <SDL/SDL.h>

#include <cstdio>
#include <string>

#include "app/base/app_state.h"
#include "app/base/settings.h"
#include "engine/gl_font_truetype.h"
#include "engine/gl_screen.h"
#include "scene/board_camera.h"
#include "scene/board_scene.h"
#include "scene/menu_scene.h"
#include "scene/theme.h"
#include "ui/style_fonts.h"

namespace {

void noTexts() {}

void callHook(void (*hook)()) {
    if (hook) hook();
}

// Everything that holds names of the current context lets go of them while it still lives.
void releaseContextObjects() {
    callHook(ReleaseTexts);
    for (int i = 0; i < FontStyleCount; ++i) releaseTextTextures(styleFont(static_cast<FontStyleId>(i)));
    unloadMenuScene();
    unloadTheme();
}

// The theme of the running game again, with the level's ground and border lists, which the
// board scene compiles into the menu scene's list names.
bool reloadTheme() {
    if (!loadTheme(AppState.currentTheme)) return false;
    buildGroundLists();
    return true;
}

bool changeFailed() {
    std::fprintf(stderr, "couldn't change resolution\n");
    return false;
}

}  // namespace

void (*ReleaseTexts)() = noTexts;
void (*RebuildTexts)() = noTexts;

bool reopenVideo(int width, int height) {
    Screen.fov = 45.0f;
    Screen.zNear = 0.01f;
    Screen.zFar = 1000.0f;
    // SDL starts its event loop and window afresh: it would forget the event filter that turns
    // the close button and SIGTERM into an orderly quit, and the window's title.
    SDL_EventFilter filter = SDL_GetEventFilter();
    char* title = nullptr;
    char* icon = nullptr;
    SDL_WM_GetCaption(&title, &icon);
    std::string keptTitle = title ? title : "", keptIcon = icon ? icon : "";
    if (!reopenVideoMode(Screen, width, height, 0)) return false;
    SDL_SetEventFilter(filter);
    if (!keptTitle.empty()) SDL_WM_SetCaption(keptTitle.c_str(), keptIcon.c_str());
    applyDefaultLights();
    return true;
}

bool changeResolution(int width, int height) {
    if (Screen.ready && Screen.width == width && Screen.height == height) return true;
    Config.width = width;
    Config.height = height;
    bool themeWasLoaded = ThemeData.loaded != 0;
    releaseContextObjects();
    if (!reopenVideo(width, height) || !loadMenuScene()) return changeFailed();
    ScreenWidth2D = Screen.width;
    ScreenHeight2D = Screen.height;
    // The interface grows with the screen: the style fonts open again at the new size, and the
    // hook renders the menu texts into them anew.
    closeStyleFonts();
    if (!openStyleFonts()) return changeFailed();
    callHook(RebuildTexts);
    if (themeWasLoaded && !reloadTheme()) return changeFailed();
    return true;
}
