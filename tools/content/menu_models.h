// The menu scene's models: the waving backdrop and the extruded title, each with a second
// shape of the same topology that the menu morphs toward.
#pragma once
#include <string>

#include "model_file_writer.h"

// A folded curtain filling the view of the menu camera (at z = 1.2 looking down -z); `morph`
// moves its folds. One object "fondmenu".
ModelFileWriter curtainModel(bool morph, const std::string& material);

// The word QUORVANE in two rows (QUOR over VANE) extruded from `fontPath`, facing +z, with a
// bar and a lozenge between the rows; letters follow a gentle arc so the title has depth. The
// second shape lifts the letters in a wave, thickens them and straightens the bar. One object
// "logo" each. false when the font cannot be read.
bool logoModels(const std::string& fontPath, const std::string& material, ModelFileWriter& logo,
                ModelFileWriter& morph);
