// Derived geometry of a mesh: face and vertex normals, edge adjacency, crease edges, bounds.
#include "engine/mesh_geometry.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

PointGrid::PointGrid(const float (*positions)[3], size_t count) : positions_(positions) {
    float lo[3] = {0, 0, 0}, hi[3] = {0, 0, 0};
    for (size_t i = 0; i < count; ++i)
        for (int k = 0; k < 3; ++k) {
            if (i == 0 || positions[i][k] < lo[k]) lo[k] = positions[i][k];
            if (i == 0 || positions[i][k] > hi[k]) hi[k] = positions[i][k];
        }
    double extent = std::max({double(hi[0]) - lo[0], double(hi[1]) - lo[1], double(hi[2]) - lo[2]});
    // Meshes are surfaces: about sqrt(count) cells along the largest side keep buckets small.
    cell_ = std::max(extent / std::max(1.0, std::sqrt(double(count))), 1e-4);
    uint32_t size = 1;
    while (size < 2 * count && size < (1u << 30)) size <<= 1;
    mask_ = size - 1;
    start_.assign(size + 1, 0);
    ids_.resize(count);
    std::vector<uint32_t> bucket(count);
    for (size_t i = 0; i < count; ++i) {
        const float* p = positions[i];
        bucket[i] = bucketOf(cellOf(p[0]), cellOf(p[1]), cellOf(p[2]));
        ++start_[bucket[i] + 1];
    }
    for (uint32_t b = 0; b < size; ++b) start_[b + 1] += start_[b];
    std::vector<uint32_t> fill(start_.begin(), start_.end() - 1);
    for (size_t i = 0; i < count; ++i) ids_[fill[bucket[i]]++] = static_cast<uint32_t>(i);
}

int64_t PointGrid::cellOf(double v) const {
    double c = std::floor(v / cell_);
    const double limit = 1e15;  // far coordinates share the outermost cells
    if (std::isnan(c)) return 0;  // never cast NaN to an integer (the loader refuses such points)
    return static_cast<int64_t>(std::min(std::max(c, -limit), limit));
}

uint32_t PointGrid::bucketOf(int64_t x, int64_t y, int64_t z) const {
    uint64_t h = static_cast<uint64_t>(x) * 0x9E3779B97F4A7C15ull;
    h ^= static_cast<uint64_t>(y) * 0xC2B2AE3D27D4EB4Full + (h >> 29);
    h ^= static_cast<uint64_t>(z) * 0x165667B19E3779F9ull + (h >> 31);
    h ^= h >> 33;
    return static_cast<uint32_t>(h) & mask_;
}

int PointGrid::nearBuckets(const float p[3], uint32_t out[8]) const {
    const double margin = 2.0 * CoincidenceTolerance;
    int64_t lo[3], hi[3];
    for (int k = 0; k < 3; ++k) {
        lo[k] = cellOf(double(p[k]) - margin);
        hi[k] = cellOf(double(p[k]) + margin);
    }
    int n = 0;
    for (int64_t x = lo[0]; x <= hi[0]; ++x)
        for (int64_t y = lo[1]; y <= hi[1]; ++y)
            for (int64_t z = lo[2]; z <= hi[2]; ++z) {
                uint32_t b = bucketOf(x, y, z);
                if (std::find(out, out + n, b) == out + n) out[n++] = b;
            }
    return n;
}

void Objet3D::computeFlatNormals() {
    for (uint32_t f = 0; f < nbFaces; ++f) {
        float w[3];
        triangleCross(points[faces[f][0]], points[faces[f][1]], points[faces[f][2]], w);
        for (int k = 0; k < 3; ++k) faceNormals[f][k] = -w[k];
    }
}

int Objet3D::computeSmoothNormals() {
    std::vector<float> unit;
    std::vector<uint32_t> touching;  // faces whose corners coincide with the current point
    std::vector<uint32_t> seenAt;    // last point for which a face was collected
    // Corner positions, so that a point finds every triangle at its place whatever the index.
    std::vector<float> corners;
    if (nbFaces) {
        unit.resize(size_t(nbFaces) * 3);
        seenAt.assign(nbFaces, NoIndex);
        corners.resize(size_t(nbFaces) * 9);
    }
    for (uint32_t f = 0; f < nbFaces; ++f) {
        triangleCross(points[faces[f][0]], points[faces[f][1]], points[faces[f][2]], &unit[f * 3]);
        for (int k = 0; k < 3; ++k) memcpy(&corners[(f * 3 + k) * 3], points[faces[f][k]], sizeof(float) * 3);
    }
    PointGrid grid(reinterpret_cast<const float(*)[3]>(corners.data()), size_t(nbFaces) * 3);
    for (uint32_t v = 0; v < nbPoints; ++v) {
        touching.clear();
        grid.forEachNear(points[v], [&](uint32_t corner) {
            uint32_t f = corner / 3;
            if (seenAt[f] != v) {
                seenAt[f] = v;
                touching.push_back(f);
            }
        });
        // Summed in face order, as a walk over every face would.
        std::sort(touching.begin(), touching.end());
        float sum[3] = {0, 0, 0};
        for (uint32_t f : touching)
            for (int k = 0; k < 3; ++k) sum[k] += unit[f * 3 + k];
        normalise(sum);
        for (int k = 0; k < 3; ++k) normals[v][k] = -sum[k];
    }
    return 1;
}

namespace {
// Candidate corners an adjacency search may look at per corner of the object (a real mesh needs
// a handful; the letter meshes about a dozen).
const uint64_t AdjacencyCandidatesPerCorner = 256;
}  // namespace

int Objet3D::computeAdjacency() {
    free(adjacency);
    adjacency = nullptr;
    if (nbFaces == 0) return 1;
    adjacency = static_cast<uint32_t(*)[4]>(malloc(sizeof(uint32_t[4]) * nbFaces));
    if (!adjacency) return 0;
    for (uint32_t f = 0; f < nbFaces; ++f) {
        adjacency[f][0] = adjacency[f][1] = adjacency[f][2] = NoIndex;
        adjacency[f][3] = 0;
    }
    std::vector<float> corners(size_t(nbFaces) * 9);
    for (uint32_t f = 0; f < nbFaces; ++f)
        for (int k = 0; k < 3; ++k) memcpy(&corners[(f * 3 + k) * 3], points[faces[f][k]], sizeof(float) * 3);
    auto corner = [&](uint32_t g, int j) { return points[faces[g][j % 3]]; };
    PointGrid grid(reinterpret_cast<const float(*)[3]>(corners.data()), size_t(nbFaces) * 3);
    // A real mesh has a few corners on each position; a hostile file can put thousands on one,
    // which made this quadratic (12 s for a 91 KB model). Past a generous budget of candidates
    // the remaining edges stay unjoined (drawn as outline), so no file can stall the loader.
    uint64_t budget = uint64_t(nbFaces) * 3 * AdjacencyCandidatesPerCorner + 100000, visited = 0;
    for (uint32_t f = 0; f < nbFaces; ++f)
        for (int k = 0; k < 3; ++k) {
            if (adjacency[f][k] != NoIndex) continue;
            if (visited > budget) {
                std::fprintf(stderr, "computeAdjacency: %s: too many triangles share a corner; edges left unjoined\n", name);
                return 1;
            }
            const float* a = corner(f, k);
            const float* b = corner(f, k + 1);
            // The first other triangle, in face order, with an edge on (a, b).
            uint32_t first = NoIndex;
            auto consider = [&](uint32_t c, const float* end) {
                ++visited;
                uint32_t g = c / 3;
                if (g != f && g < first && positionsCoincide(corner(g, c % 3 + 1), end)) first = g;
            };
            grid.forEachNear(a, [&](uint32_t c) { consider(c, b); });
            grid.forEachNear(b, [&](uint32_t c) { consider(c, a); });
            if (first == NoIndex) continue;
            for (int j = 0; j < 3; ++j)
                if (edgesCoincide(a, b, corner(first, j), corner(first, j + 1))) {
                    adjacency[f][k] = first;
                    adjacency[first][j] = f;
                }
        }
    return 1;
}

int Objet3D::computeCreaseEdges(float cosLimit) {
    if (!adjacency && nbFaces) return 0;
    free(creaseFlags);
    creaseFlags = nbFaces ? static_cast<uint8_t*>(calloc(nbFaces, 1)) : nullptr;
    if (nbFaces && !creaseFlags) return 0;
    for (uint32_t f = 0; f < nbFaces; ++f)
        for (int k = 0; k < 3; ++k) {
            uint32_t n = adjacency[f][k];
            bool crease = n == NoIndex;
            if (!crease) {
                const float* a = faceNormals[f];
                const float* b = faceNormals[n];
                crease = a[0] * b[0] + a[1] * b[1] + a[2] * b[2] < cosLimit;
            }
            if (crease) creaseFlags[f] |= 1 << k;
        }
    return 1;
}

void Objet3D::computeBounds(float min[3], float max[3]) const {
    for (int k = 0; k < 3; ++k) {
        min[k] = 1e6f;
        max[k] = -1e6f;
    }
    for (uint32_t p = 0; p < nbPoints; ++p)
        for (int k = 0; k < 3; ++k) {
            if (points[p][k] < min[k]) min[k] = points[p][k];
            if (points[p][k] > max[k]) max[k] = points[p][k];
        }
}

void Objet3D::transform(const float offset[3], const float scale[3]) {
    for (uint32_t p = 0; p < nbPoints; ++p)
        for (int k = 0; k < 3; ++k) points[p][k] = (points[p][k] - offset[k]) * scale[k];
}
