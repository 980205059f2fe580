// The menu scene's images: the backdrop and title textures, the mouse pointer, the sparkle of
// the particles and the bar behind the highlighted menu item.
#pragma once
#include "image.h"

// Deep violet velvet with a faint lattice, tiling, 256 x 256.
Image curtainTexture();
// The title's gold: pale at the top, deep amber at the bottom, a bright streak, 128 x 128.
Image logoTexture();
// An arrow pointer, tip at the top-left corner, gold with a dark rim and a soft shadow, RGBA 64 x 64.
Image pointerImage();
// A soft round sparkle with four thin rays, RGBA 64 x 64.
Image particleImage();
// A glowing bar with soft ends and edges, RGBA 256 x 64.
Image selectionImage();
