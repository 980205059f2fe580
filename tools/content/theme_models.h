// The theme's other models: the direction arrow and its pulsing shape, the background sphere
// with its stars, and the ground tile whose material becomes the board's floor.
#pragma once
#include <string>

#include "bevelled_prism.h"
#include "model_file_writer.h"

// Proportions of the arrow, in cells; it points toward -x.
struct ArrowShape {
    float length = 0.70f;
    float headLength = 0.32f;
    float headHalf = 0.26f;
    float shaftHalf = 0.10f;
    float halfThickness = 0.075f;
    float bevel = 0.04f;
};

// The arrow's outline in the ground plane, centred on the origin, tip toward -x.
Outline arrowOutline(const ArrowShape& shape);
// A solid arrow, chamfered above and below, its vertical middle at y = 0; one object "fleche".
ModelFileWriter arrowModel(const ArrowShape& shape, const std::string& material);
// The arrow stretched for the pulse: longer and slimmer, with the same points and faces.
ArrowShape pulsedArrow(const ArrowShape& shape);

// The background: an inward-facing sphere of this radius around the origin (object "fond"),
// its texture laid out around the point straight below, and small star sprites just inside it
// (object "etoiles").
ModelFileWriter backgroundModel(float radius, const std::string& skyMaterial, const std::string& starMaterial);

// One floor cell at y = 0 facing up, object "sol".
ModelFileWriter groundModel(const std::string& material);
