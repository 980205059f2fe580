// The nine text styles of data/font.ini opened as fonts, shared by every screen.
#pragma once
#include "app/base/settings.h"

class GLFontTrueType;

// Opens one font per text style at its size with its colours; false (after a one-line message
// naming the style and the file) at the first font that cannot be opened.
bool openStyleFonts();
// Releases every style font (pages, textures, the open font files).
void closeStyleFonts();
// The font of a text style (valid between openStyleFonts and closeStyleFonts).
GLFontTrueType& styleFont(FontStyleId id);

// How much larger than at 640x480 the interface is laid out on the current screen: the
// smaller of the two ratios, never below 1, so a large screen gets large menus and HUD
// instead of a small corner of them.
float interfaceScale();
// A length of the 640x480 layout, in pixels of the current screen.
int scaledPixels(float pixels);
// Opens `font` with the style `id` at its size for the current screen (the big message style
// grows by at most half: its long lines are broken to fit the screen and the font's atlas
// page); `factor` sets it smaller or larger than the style. 0 on failure.
int applyScaledStyle(GLFontTrueType& font, FontStyleId id, float factor = 1.0f);
// Gives `font` the warm red of refusals and failures, apart from the interface's blue.
void setWarningColours(GLFontTrueType& font);
