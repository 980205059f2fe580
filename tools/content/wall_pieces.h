// The sixteen wall pieces of a theme: a stone pillar with bevelled arms reaching the cell edge
// toward each neighbouring wall, in cell units (cell centred on the origin, ground at y = 0).
// Each piece stands on a plinth and carries a coping ridge; plinth, wall and coping keep the
// same cross-section up to an open arm end, so neighbouring pieces join without a seam.
#pragma once
#include <string>

#include "model_file_writer.h"

// Arm bits: toward the top (row - 1, -z), right (column + 1, +x), bottom (row + 1, +z), left.
enum WallArm : unsigned { ArmTop = 1, ArmRight = 2, ArmBottom = 4, ArmLeft = 8 };

struct WallPieceName {
    const char* file;
    unsigned arms;
};

// Indexed by the wall piece code a wall cell carries.
extern const WallPieceName WallPieceNames[16];

// Shape and materials shared by all pieces of a theme.
struct WallStyle {
    float height = 0.52f;      // top of the wall body, where the coping starts
    float armHalf = 0.22f;     // half the thickness of an arm
    float pillarHalf = 0.29f;  // half the width of the pillar at ends, corners and crossings
    float bevel = 0.05f;
    float plinthGrow = 0.045f; // the plinth stands out this far from the wall
    float plinthHeight = 0.08f;
    float plinthBevel = 0.025f;
    float copingLedge = 0.03f;  // the coping stands back this far from the body's chamfer
    float copingHeight = 0.08f;
    float copingBevel = 0.04f;
    std::string stoneMaterial, trimMaterial;
};

// The model of the piece with these arms: object "mur" (the coursed stone sides) and object
// "murhaut" (plinth, chamfers, top and coping); no face lies in an open arm end and none is
// hidden inside another part.
ModelFileWriter wallPiece(unsigned arms, const WallStyle& style);
