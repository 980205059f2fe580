// Model and image helpers for the engine tests: the shared .3do and PNG writers and a test square.
#pragma once
#include <string>

#include "model_file_writer.h"
#include "png_writer.h"

// A square of two triangles in the z = 0 plane from (x0, y0) to (x1, y1), wound to face +z.
ModelFileWriter::Object squareObject(const std::string& name, const std::string& material,
                                     float x0, float y0, float x1, float y1, float z = 0.0f);
