// A sample board assembled from a theme's own pieces (walls, floor tiles, letter blocks and an
// arrow) into one model, so the viewer shows how the pieces tile and how the colours sit together.
#pragma once
#include <string>

// Writes the sample board to `path`; the model names the theme's textures (view it with
// --textures pointing at the theme's texture directory). `letterFont` is extruded for the letters.
bool writeBoardSample(const std::string& path, const std::string& letterFont);
