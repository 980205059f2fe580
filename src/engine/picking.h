// View-volume culling and picking: the frustum of the captured view, box and triangle tests
// against a pick ray, and a model under the pointer.
#pragma once
#include "engine/gl_screen.h"
#include "engine/model3d.h"

// Captures the GL projection and modelview into the screen, their product `clip` and the six
// planes of the view volume (right, left, bottom, top, far, near; inside where positive).
void updateFrustum(GLScreen& screen);
// 0 when the axis-aligned box is certainly outside the captured view volume, else 1.
int boxInFrustum(const GLScreen& screen, const float min[3], const float max[3]);
// The ray (origin, unit direction) under window pixel (mouseX, mouseY) through the captured
// matrices; a zero-length direction is left as it is.
void pickRay(const GLScreen& screen, int mouseX, int mouseY, float ray[6]);
// 1 when the ray enters the box, with the entry distance in t (0 from inside), else 0.
int rayHitsBox(const float ray[6], const float min[3], const float max[3], float& t);
// 1 when the ray meets the front (clockwise) face of the triangle, with its distance in t.
int rayHitsTriangle(const float ray[6], const float p0[3], const float p1[3], const float p2[3], float& t);
// 1 when the model, standing at `position` inside a box of `size`, is under the ray; with
// `detailed`, only when a triangle is hit, the nearest one given in distance, object, face.
int pickModel(const float ray[6], const float position[3], const float size[3], const Modele3D& model,
              float& distance, const Objet3D*& object, int& face, int detailed);
