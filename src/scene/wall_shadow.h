// The projected shadows of the walls as one texture over the board. Light 0 is fixed to the
// board and the walls stand still for a whole level, so their shadows are flattened once when
// the level's lists are built, instead of sending every wall triangle through the rasterizer
// again each frame.
#pragma once

// Flattens every item of WallList along light 0 onto the ground, with the theme's shadow
// colour and strength blended as the projected shadows blend them, and keeps the result as the
// board's wall-shadow texture. Renders through the back buffer (the next frame draws over it),
// so it is called between frames, with the wall list built and the theme loaded. Made only
// while Shadow 2 is chosen: chosen later, the walls are projected until the next level.
void buildWallShadow();
// Blends the wall-shadow texture over the board's rectangle on the ground, as the projected
// wall shadows would blend; false (and nothing drawn) when there is no texture of the current
// context, so the caller projects the walls itself.
bool drawWallShadow();
