// Writes the menu scene of data/gfx/2d: the waving backdrop pair, the logo pair and the
// pointer, particle and selection images (the editor font is copied in by the build).
#pragma once
#include <string>

// Writes everything into `directory` (created when missing), extruding the logo from the
// TrueType font `logoFont`. false after a one-line message naming what failed.
bool writeMenuScene(const std::string& directory, const std::string& logoFont);
