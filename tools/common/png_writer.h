// Writes PNG images through libpng.
#pragma once
#include <string>
#include <vector>

// Writes an 8-bit-per-channel PNG: colorType 2 (RGB), 6 (RGBA) or 3 (paletted: `pixels` are
// indices into `palette`, 3 bytes per entry). Rows top to bottom. false when the file cannot
// be written or `pixels` is too short.
bool writePng(const std::string& path, int width, int height, int colorType,
              const std::vector<unsigned char>& pixels,
              const std::vector<unsigned char>& palette = {});
