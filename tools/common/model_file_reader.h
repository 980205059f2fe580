// Reads .3do model files back into the writer's records, exactly as stored (no coordinate snap),
// so tools and tests can inspect generated models without a GL context.
#pragma once
#include <string>

#include "model_file_writer.h"

// Fills `model` from the file at `path`. false after a one-line message when the file is
// missing, shorter than its counts say, or has a triangle index outside its points.
bool readModelFile(const std::string& path, ModelFileWriter& model);
