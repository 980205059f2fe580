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
