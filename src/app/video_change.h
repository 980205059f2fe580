// Changing the window's resolution while the program runs: what the old GL context held is
// released, the mode is reopened, and the menu scene, the theme and the texts are made again.
#pragma once

// Filled by the menus: ReleaseTexts lets go of the GL side of the texts they built before the
// mode changes; RebuildTexts makes and uploads them again for the new size afterwards. Both do
// nothing until set (null also means nothing).
extern void (*ReleaseTexts)();
extern void (*RebuildTexts)();

// The resolution-change variant of opening the video: the projection constants (45 degrees,
// 0.01, 1000), the mode reopened windowed at width x height, then the default lights. false
// when the mode cannot be opened.
bool reopenVideo(int width, int height);

// Switches the window to width x height. true at once when that is already its size. Otherwise
// the configured size becomes (width, height); the texts, the style fonts' textures, the menu
// scene and the theme are released; the mode is reopened; the menu scene, the 2D layer size,
// the style fonts' textures, the texts and a theme that was loaded (with the board's ground and
// border lists) are made again. false after "couldn't change resolution" on standard error:
// the caller then shuts the program down in order.
bool changeResolution(int width, int height);
