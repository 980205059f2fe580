// Cap triangulation: polygons with holes bridged into one outline, then cut into triangles by
// ear clipping, for the flat faces of extruded letters.
#pragma once
#include <cstdint>

#include "app/base/zev_list.h"

// One input or output vertex: a position and four values carried through unchanged.
struct TriVertex {
    float position[3];
    float extra[4];
};

// One output triangle: three output vertex indices and three values copied from the caller.
struct TriTriangle {
    uint32_t index[3];
    uint32_t extra[3];
};

// One polygon handed to the triangulator: a cyclic list of input vertex indices, and the
// bridge that joined it to the outer boundary (-1 until found).
struct CLASS_NAME_FIGURE {
    CList<int> indices;
    int bridgePolygon = -1;
    int bridgeHole = -1;
};

// The fixed work arrays of one triangulation.
struct TriangulatorWork {
    int capacityVertices = 0;
    int capacityTriangles = 0;
    int vertexCount = 0;
    int triangleCount = 0;
    TriVertex* vertices = nullptr;      // zero-filled
    TriTriangle* triangles = nullptr;   // zero-filled
    bool overflow = false;              // a vertex or triangle did not fit

    TriangulatorWork(int maxVertices, int maxTriangles);
    TriangulatorWork(const TriangulatorWork&) = delete;
    TriangulatorWork& operator=(const TriangulatorWork&) = delete;
    ~TriangulatorWork();
};

// Triangulates the figures (the first-found figure holding the longest edge is the outer
// boundary, the others holes) lying in the plane with normal `normal`; `vertices` are the
// input positions the figures index. The figure list is consumed. Output vertices are the
// input vertices in order of first use; triangles wind like the outer boundary. false when
// the work arrays overflowed (what fitted stays) or there is nothing to triangulate.
bool triangulateFigures(CList<CLASS_NAME_FIGURE>& figures, const TriVertex* vertices, const float normal[3],
                        TriangulatorWork& work);

// True when segment a-b crosses an edge of the cyclic polygon `polygon` (vertex indices),
// edges that share an index with a or b not counting. `normal` is the polygon's plane normal.
bool segmentCrossesPolygon(int a, int b, const int* polygon, int count, const TriVertex* vertices,
                           const float normal[3]);
