// The textures of a theme, painted from noise and simple shapes. Tiling textures repeat once
// per cell (walls, floor, border) without seams.
#pragma once
#include "bevelled_prism.h"
#include "image.h"

// Coursed sandstone blocks with mortar joints, 256 x 256, one cell square.
Image stoneWallTexture();
// Fine-grained sandstone for plinths, chamfers, wall tops and capstones, 128 x 128.
Image capstoneTexture();
// One floor cell: a slate tile with a bevelled joint at its border, 128 x 128.
Image floorTexture();
// The background: a night sky with nebulae laid out around the point straight below (the
// azimuthal map of the background sphere), 256 x 256.
Image skyTexture();
// One star sprite, RGBA, 64 x 64.
Image starTexture();
// The letter blocks: ivory with faint golden veins (or, selected, warm gold), lit from the
// upper left, 128 x 128.
Image ivoryTexture(bool selected);
// Letters standing in walls: lapis lazuli with golden flecks, 128 x 128.
Image lapisTexture();
// Sphere environment map of a shiny arrow: warm gold when `on`, cool steel otherwise, 128 x 128.
Image arrowSphereMap(bool on);
// Additive ground glows under the selected letter (warm) and the hovered arrow (cool), RGBA 128 x 128.
Image haloTexture(bool arrow);
// The board's side: a carved sandstone frieze, one cell wide and high, 128 x 128.
Image borderTexture();
// Soft shadow of the arrow outline (black, alpha = blurred coverage), RGBA 64 x 64, one cell.
Image arrowShadowTexture(const Outline& arrow);
