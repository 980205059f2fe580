// The cameras and lights every screen shares: the orbit or free board camera, the menu camera
// and the menu's single light.
#pragma once
#include "app/base/app_state.h"

// Modelview for a board seen from (yaw, pitch) at `distance`; free camera mode adds the pan.
void setBoardCamera(float yaw, float pitch, float distance);
// The active camera pose (AppState.camera) with the theme's lights.
void applyActiveCamera();
void setMenuCamera();
// The lights every new GL context starts with: two directional lights, a grey ambient, clear
// colour black.
void applyDefaultLights();
// One white directional light from the viewer for the menus; light 1 off.
void setMenuLight();
