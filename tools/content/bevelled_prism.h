// Bevelled prisms: a footprint outline in the ground plane raised into a solid whose top edges
// are chamfered. Edges of the outline may be open (a wall arm running on into the next cell):
// they get no side, no chamfer and no inset, so the solid's cross-section runs on unchanged.
#pragma once
#include <vector>

#include "mesh_builder.h"

// A closed outline in the (x, z) plane, either orientation; edge i runs from point i to i + 1.
struct Outline {
    std::vector<Vec2> points;  // u = x, v = z
    std::vector<bool> open;    // per edge
};

// The outline with every closed edge moved outward by `distance` (inward when negative);
// open edges stay where they are. Each corner lands on the intersection of its two moved edges.
Outline offsetOutline(const Outline& outline, float distance);

// Unit outward normal of edge i in the (x, z) plane.
Vec2 edgeNormal(const Outline& outline, size_t edge);

// How the solid is closed at its top.
enum class PrismTop {
    Fan,    // a flat face, fanned from `centre` (which must see every corner)
    Ring,   // a flat ring down to `inner` (the outline the next tier stands on), nothing inside
    None,   // no top
};

struct PrismShape {
    float grow = 0;      // closed edges of the base outline moved outward by this
    float bottom = 0;    // y of the lower end of the sides
    float top = 1;       // y of the top face
    float bevel = 0.05f; // chamfer: the top face is inset by this and the sides stop this far below it
    PrismTop topKind = PrismTop::Fan;
    Vec2 centre;         // fan centre
    float innerGrow = 0; // Ring: the inner outline is the base outline grown by this
    bool bottomFace = false;  // a face at `bottom` closing the solid from below (fanned from `centre`)
    float uvScale = 1;   // texture repeats per unit of length
};

// Adds the sides to `sides` and the chamfers and top (and bottom) to `caps`. Sides map u along
// the edge's own axis in world units (so neighbouring pieces line up) and v = height; the top
// maps (x, z).
void buildBevelledPrism(const Outline& base, const PrismShape& shape, MeshBuilder& sides, MeshBuilder& caps);
