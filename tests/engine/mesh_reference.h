// The straightforward mesh computations (every point against every face, every face against
// every face), kept as the reference the engine's grid-based versions must match exactly.
#pragma once
#include <cstdint>
#include <vector>

#include "engine/model3d.h"

// Vertex normals by comparing every point with every corner of every triangle.
std::vector<float> referenceSmoothNormals(const Objet3D& object);
// Adjacency by comparing every edge with every edge of every other triangle.
std::vector<uint32_t> referenceAdjacency(const Objet3D& object);
// A rippled height field of about `triangles` triangles, every triangle with its own three
// points (so sharing is by position only), some points nudged within the tolerance, some
// triangles degenerate.
void makeTestMesh(Objet3D& object, int triangles);
