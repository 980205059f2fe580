// Render paths: meshes and models drawn in immediate mode, through vertex arrays, or from
// per-object and per-model display lists. Every path skips an invisible object.
#pragma once
#include "engine/model3d.h"

// Draw modes of drawRaw.
enum DrawMode : int { DrawPositions = 0, DrawFlat = 1, DrawSmooth = 2 };

// The draw mode an object's normalMode asks for (smooth wins over flat).
int drawModeOf(const Objet3D& object);
// True when the object's material has Mapping or EnvMapping.
bool isTextured(const Objet3D& object);

// Geometry only, in immediate mode: positions (mode 0, texture coordinates when textured),
// one face normal per triangle (1) or one vertex normal per corner (2); other modes draw nothing.
void drawRaw(const Objet3D& object, int textured, int mode);
// Material, shade model and geometry in immediate mode.
void drawImmediate(const Objet3D& object);
// Material and one glDrawElements over the object's own arrays; a flat-only object goes
// through drawRaw with its face normals instead.
void drawArrays(const Objet3D& object);
// Records the object's geometry (no material state) into its own display list, hidden or
// not: drawList checks the visibility when it replays the list.
void buildList(Objet3D& object);
// Material around the object's display list (drawImmediate when it has none).
void drawList(const Objet3D& object);
// Sphere-map coordinates from the vertex normals and a GL modelview (column-major) into
// texture set `set` (0 or 1); only for env-mapped materials.
void computeEnvMapCoords(Objet3D& object, int set, const double modelview[16]);

// Every object, opaque ones first, then those whose material has Transparency.
void drawModelImmediate(const Modele3D& model);
void drawModelArrays(const Modele3D& model);
// Compiles drawModelImmediate into the model's display list (made once, then reused; made
// afresh when the one it had belongs to a context that is gone);
// callers replay it with glCallList(model.displayList). Nothing checks visibility on replay,
// so the list shows the objects visible when it was built: rebuild it after hiding or showing one.
void buildModelList(Modele3D& model);
// drawRaw of every object with no material state.
void drawModelRaw(const Modele3D& model, int textured, int mode);
// The same triangles as drawModelRaw(model, 0, DrawPositions), through each object's arrays:
// one call per object instead of a call per corner.
void drawModelPositions(const Modele3D& model);
void computeModelEnvMapCoords(Modele3D& model, const double modelview[16]);
