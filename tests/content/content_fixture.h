// Shared helpers of the content tests: where the generated files are, their models read back
// exactly, and their triangles with the normals the engine gives them.
#pragma once
#include <array>
#include <string>
#include <vector>

#include "model_file_reader.h"
#include "png_reader.h"

// Path of a file under the generated data/gfx directory.
std::string gfxPath(const std::string& relative);

// The model file, read back as written; empty (no objects) when it cannot be read.
ModelFileWriter readModel(const std::string& relative);

using Point = std::array<float, 3>;

struct Triangle {
    Point corner[3];
    Point normal;  // as the engine's computeFlatNormals makes it (unit, or zero without area)
};

// Every triangle of every object, with its engine face normal.
std::vector<Triangle> trianglesOf(const ModelFileWriter& model);
// Every point of every object.
std::vector<Point> pointsOf(const ModelFileWriter& model);
