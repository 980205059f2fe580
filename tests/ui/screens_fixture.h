// The game's screens in a 640 x 480 window of their own: settings, language, fonts, menu scene,
// selection bar, scores and the shipped theme, with a real level in play behind the screens.
#pragma once
#include <string>
#include <vector>

#include <SDL/SDL.h>

// Opens the window and loads everything once, working from the game directory, with GamePath
// in a scratch directory. false when there is no display or something is missing.
bool startScreens();
// Level `level` of the French set in play as stored (no scramble), as a game start makes it
// (theme, block and scene lists, camera, HUD): gameRunning 1, menuVisible 0.
bool playLevel(int level);
// The board as text: size, cells, letters, solution and words (to compare two games).
std::string boardSnapshot();
// Back to the main menu with no game: theme unloaded, gameRunning 0, menuVisible 1.
void leaveToMenu();

// The frame buffer, top row first, RGB.
struct Frame {
    int width = 0, height = 0;
    std::vector<unsigned char> rgb;
    const unsigned char* at(int x, int y) const { return &rgb[(static_cast<size_t>(y) * width + x) * 3]; }
};
Frame grabFrame();
// Pixels inside [x0, x1) x [y0, y1) that differ between two frames by more than a little.
int differingPixels(const Frame& a, const Frame& b, int x0, int y0, int x1, int y1);
// The bounding box of the differing pixels of the whole frame; false when none differ.
bool differenceBox(const Frame& a, const Frame& b, int& x0, int& y0, int& x1, int& y1);
// Writes the current frame as a PNG into the scratch directory (kept with QV_KEEP_TEST_OUTPUT).
void keepPicture(const std::string& name);

// Queues events as the window would deliver them.
void pushKeyPress(SDLKey key, Uint16 unicode);
void pushKeyRelease(SDLKey key);
void pushKeyStroke(SDLKey key, Uint16 unicode = 0);
void pushQuit();
// Drops whatever the queue holds and puts the pointer at (x, y) in the window.
void resetInput(int x, int y);
