// Writes a whole theme directory: 3d/ models, texture/ images and theme.ini (the letter font is
// copied in by the build).
#pragma once
#include <string>

// Writes the first theme into `directory` (created when missing). false after a one-line
// message naming the file that could not be written.
bool writeFirstTheme(const std::string& directory);
