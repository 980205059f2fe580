// Geometry shared by the mesh computations: position coincidence, triangle normals, and a
// spatial grid that finds coinciding positions without comparing every pair.
#pragma once
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/model3d.h"

// True when the positions differ by at most CoincidenceTolerance on every axis.
inline bool positionsCoincide(const float a[3], const float b[3]) {
    return std::fabs(a[0] - b[0]) <= CoincidenceTolerance && std::fabs(a[1] - b[1]) <= CoincidenceTolerance &&
           std::fabs(a[2] - b[2]) <= CoincidenceTolerance;
}

// Edge (a, b) of one triangle lies on edge (p, q) of another, in either direction.
inline bool edgesCoincide(const float a[3], const float b[3], const float p[3], const float q[3]) {
    return (positionsCoincide(a, p) && positionsCoincide(b, q)) ||
           (positionsCoincide(a, q) && positionsCoincide(b, p));
}

// Scales v to unit length unless it is zero.
inline void normalise(float v[3]) {
    float length = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    if (length != 0.0f) {
        v[0] /= length;
        v[1] /= length;
        v[2] /= length;
    }
}

// (p1 - p0) x (p2 - p0), normalised unless zero (not negated).
inline void triangleCross(const float p0[3], const float p1[3], const float p2[3], float w[3]) {
    float e1[3] = {p1[0] - p0[0], p1[1] - p0[1], p1[2] - p0[2]};
    float e2[3] = {p2[0] - p0[0], p2[1] - p0[1], p2[2] - p0[2]};
    w[0] = e1[1] * e2[2] - e1[2] * e2[1];
    w[1] = e1[2] * e2[0] - e1[0] * e2[2];
    w[2] = e1[0] * e2[1] - e1[1] * e2[0];
    normalise(w);
}

// Buckets positions by grid cell so that the positions coinciding with a given one are found
// among a handful of candidates. Cells are far larger than the tolerance, so a coinciding
// position lies in the query's cell or, near a cell border, in the neighbouring one.
class PointGrid {
public:
    // Indexes `count` positions (kept by pointer: they must outlive the grid).
    PointGrid(const float (*positions)[3], size_t count);
    // Calls visit(id) once for every indexed position that coincides with p.
    template <typename Visit>
    void forEachNear(const float p[3], Visit visit) const {
        uint32_t buckets[8];
        int n = nearBuckets(p, buckets);
        for (int i = 0; i < n; ++i)
            for (uint32_t s = start_[buckets[i]]; s < start_[buckets[i] + 1]; ++s)
                if (positionsCoincide(positions_[ids_[s]], p)) visit(ids_[s]);
    }

private:
    int64_t cellOf(double v) const;
    uint32_t bucketOf(int64_t x, int64_t y, int64_t z) const;
    // The distinct buckets of the cells within twice the tolerance of p.
    int nearBuckets(const float p[3], uint32_t out[8]) const;

    const float (*positions_)[3];
    double cell_ = 1.0;
    uint32_t mask_ = 0;
    std::vector<uint32_t> start_;  // bucket b holds ids_[start_[b] .. start_[b + 1])
    std::vector<uint32_t> ids_;
};
