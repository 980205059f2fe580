// The cameras and lights every screen shares: the orbit or free board camera, the menu camera
// and the menu's single light.
#pragma once
#include "app/base/app_state.h"

// Modelview for a board seen from (yaw, pitch) at `distance`; free camera mode adds the pan.
// While a game or the demonstration runs, the board is centred in the frame below the HUD
// (setBoardFrameTop) instead of in the middle of the screen.
void setBoardCamera(float yaw, float pitch, float distance);
// The board's frame on the screen: from `top` (a fraction of the screen's height, 0 the whole
// screen) down to the bottom edge.
void setBoardFrameTop(float top);
float boardFrameTop();
// The least distance, never below `minimum` nor above 3, from which a board of `columns` x
// `rows` cells seen at (yaw, pitch) fits inside the frame whose top is `top` (a fraction of the
// screen's height) on a screen of the given aspect (width / height), with a small margin.
float fitBoardDistance(int columns, int rows, float yaw, float pitch, float minimum, float aspect, float top);
// The active camera pose (AppState.camera) with the theme's lights.
void applyActiveCamera();
void setMenuCamera();
// The lights every new GL context starts with: two directional lights, a grey ambient, clear
// colour black.
void applyDefaultLights();
// One white directional light from the viewer for the menus; light 1 off.
void setMenuLight();
