// Cap triangulation: hole bridging and ear clipping of flat letter faces.
#include "scene/cap_triangulator.h"

#include <cmath>
#include <cstdlib>
#include <vector>

namespace {

const float Epsilon = 1e-6f;
// Twice the area below which a triangle counts as a sliver (em units: far below a pixel).
const float MinimumDoubleArea = 1e-9f;

void sub(const float a[3], const float b[3], float out[3]) {
    for (int k = 0; k < 3; ++k) out[k] = a[k] - b[k];
}
float dot(const float a[3], const float b[3]) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
void cross(const float a[3], const float b[3], float out[3]) {
    out[0] = a[1] * b[2] - a[2] * b[1];
    out[1] = a[2] * b[0] - a[0] * b[2];
    out[2] = a[0] * b[1] - a[1] * b[0];
}
// Unit length unless zero, which is left as it is.
void normalised(float v[3]) {
    float length = std::sqrt(dot(v, v));
    if (length != 0.0f)
        for (int k = 0; k < 3; ++k) v[k] /= length;
}

const float* at(const TriVertex* vertices, int index) { return vertices[index].position; }

// True when segment A-B crosses edge E-F: E and F lie strictly on opposite sides of the plane
// through B across the segment, and the meeting point lies between A and B.
bool crossesEdge(const float A[3], const float B[3], const float E[3], const float F[3], const float normal[3]) {
    float ab[3], m[3], eb[3], fb[3];
    sub(B, A, ab);
    cross(normal, ab, m);
    normalised(m);
    sub(E, B, eb);
    sub(F, B, fb);
    float sE = dot(m, eb), sF = dot(m, fb);
    bool opposite = (sE > Epsilon && sF < -Epsilon) || (sE < -Epsilon && sF > Epsilon);
    if (!opposite) return false;
    float t = -sE / (sF - sE);
    if (t <= 0.0f || t > 1.0f) return false;
    float X[3];
    for (int k = 0; k < 3; ++k) X[k] = E[k] + t * (F[k] - E[k]);
    float length = std::sqrt(dot(ab, ab));
    if (length == 0.0f) return false;
    float xa[3];
    sub(X, A, xa);
    float along = dot(xa, ab) / length;
    return along >= -Epsilon && along <= length + Epsilon;
}

using Polygon = std::vector<int>;

Polygon toPolygon(const CLASS_NAME_FIGURE& figure) {
    Polygon p;
    for (int index : figure.indices) p.push_back(index);
    return p;
}

float longestEdge(const Polygon& p, const TriVertex* vertices) {
    float best = -1.0f;
    for (size_t k = 0; k < p.size(); ++k) {
        float d[3];
        sub(at(vertices, p[(k + 1) % p.size()]), at(vertices, p[k]), d);
        float length = dot(d, d);
        if (length > best) best = length;
    }
    return best;
}

bool crossesAny(int a, int b, const Polygon& working, const std::vector<Polygon>& holes, const TriVertex* vertices,
                const float normal[3]) {
    if (segmentCrossesPolygon(a, b, working.data(), static_cast<int>(working.size()), vertices, normal)) return true;
    for (const Polygon& h : holes)
        if (segmentCrossesPolygon(a, b, h.data(), static_cast<int>(h.size()), vertices, normal)) return true;
    return false;
}

// Joins hole `h` to the working polygon along the shortest segment that crosses no edge;
// false when every segment crosses one.
bool bridgeHole(Polygon& working, std::vector<Polygon>& holes, size_t h, const TriVertex* vertices,
                const float normal[3]) {
    const Polygon& hole = holes[h];
    float best = 1e7f;
    int bestI = -1, bestJ = -1;
    for (size_t i = 0; i < working.size(); ++i) {
        for (size_t j = 0; j < hole.size(); ++j) {
            float d[3];
            sub(at(vertices, hole[j]), at(vertices, working[i]), d);
            float length = dot(d, d);
            if (length >= best) continue;
            if (crossesAny(working[i], hole[j], working, holes, vertices, normal)) continue;
            best = length;
            bestI = static_cast<int>(i);
            bestJ = static_cast<int>(j);
        }
    }
    if (bestI < 0) return false;
    Polygon merged(working.begin(), working.begin() + bestI + 1);
    for (size_t k = 0; k <= hole.size(); ++k) merged.push_back(hole[(bestJ + k) % hole.size()]);
    merged.push_back(working[bestI]);
    merged.insert(merged.end(), working.begin() + bestI + 1, working.end());
    working.swap(merged);
    holes.erase(holes.begin() + static_cast<long>(h));
    return true;
}

// Merges every hole it can into the working polygon. A pass in which no hole can be joined
// ends the search: such a hole would be retried forever, so it is left out of the cap.
void bridgeHoles(Polygon& working, std::vector<Polygon>& holes, const TriVertex* vertices, const float normal[3]) {
    while (!holes.empty()) {
        bool merged = false;
        for (size_t h = 0; h < holes.size();) {
            if (bridgeHole(working, holes, h, vertices, normal))
                merged = true;
            else
                ++h;
        }
        if (!merged) break;
    }
}

class EarClipper {
public:
    EarClipper(Polygon& polygon, const TriVertex* vertices, const float normal[3], TriangulatorWork& work)
        : p_(polygon), vertices_(vertices), normal_(normal), work_(work), outputIndex_() {}

    void run() {
        copyVertices();
        clip();
        for (size_t k = 1; k + 1 < p_.size(); ++k) emit(p_[0], p_[k], p_[k + 1]);
    }

private:
    // Every referenced vertex once, in order of first use; bridge duplicates share one.
    void copyVertices() {
        for (int index : p_) {
            if (outputIndex_.size() <= static_cast<size_t>(index)) outputIndex_.resize(index + 1, -1);
            if (outputIndex_[index] >= 0) continue;
            if (work_.vertexCount >= work_.capacityVertices) {
                work_.overflow = true;
                continue;
            }
            work_.vertices[work_.vertexCount] = vertices_[index];
            outputIndex_[index] = work_.vertexCount++;
        }
    }

    void emit(int a, int b, int c) {
        if (work_.triangleCount >= work_.capacityTriangles) {
            work_.overflow = true;
            return;
        }
        int oa = outputIndex_[a], ob = outputIndex_[b], oc = outputIndex_[c];
        if (oa < 0 || ob < 0 || oc < 0 || isSliver(a, b, c)) return;
        TriTriangle& t = work_.triangles[work_.triangleCount++];
        t.index[0] = static_cast<uint32_t>(oa);
        t.index[1] = static_cast<uint32_t>(ob);
        t.index[2] = static_cast<uint32_t>(oc);
        t.extra[0] = t.extra[1] = t.extra[2] = 0;
    }

    // Collinear corners (points along a straight stretch of outline, the fan's last steps)
    // make triangles without area: they cover nothing and would only carry a broken normal.
    bool isSliver(int a, int b, int c) const {
        float ab[3], ac[3], n[3];
        sub(at(vertices_, b), at(vertices_, a), ab);
        sub(at(vertices_, c), at(vertices_, a), ac);
        cross(ab, ac, n);
        return std::fabs(dot(n, normal_)) < MinimumDoubleArea;
    }

    // Walks the edges; a blocked edge (a vertex on its outer side) tries to cut the ear at its
    // start. A full circuit without a blocked edge means what is left is convex.
    void clip() {
        int i = 0, remaining = static_cast<int>(p_.size()), iterations = 0;
        bool failed = false;
        while (iterations < 2000 && remaining > 0) {
            int n = static_cast<int>(p_.size());
            if (n < 3) break;
            int j = (i + 1) % n;
            float e[3], m[3];
            sub(at(vertices_, p_[j]), at(vertices_, p_[i]), e);
            normalised(e);
            cross(normal_, e, m);
            normalised(m);
            float d = -dot(m, at(vertices_, p_[i]));
            if (!edgeBlocked(i, j, m, d) && !failed) {
                --remaining;
                ++i;
            } else {
                int k = (i - 1 + n) % n;
                if (!segmentCrossesPolygon(p_[k], p_[j], p_.data(), n, vertices_, normal_) &&
                    dot(m, at(vertices_, p_[k])) + d < 0.0f && !earHoldsVertex(p_[k], p_[i], p_[j])) {
                    emit(p_[k], p_[i], p_[j]);
                    p_.erase(p_.begin() + i);
                    i = i - 1 < 0 ? n - 2 : i - 1;
                    remaining = static_cast<int>(p_.size());
                    failed = false;
                } else {
                    failed = true;
                    remaining = n;
                    ++i;
                }
            }
            ++iterations;
            if (i >= static_cast<int>(p_.size())) i = 0;
        }
    }

    // True when another vertex lies inside the ear or on its cut. The crossing test alone lets a
    // cut run exactly through a vertex (its edges then only touch the cut), which would lay the
    // ear over a hole; any other vertex inside the ear means it is no ear.
    bool earHoldsVertex(int a, int b, int c) const {
        const float* corner[3] = {at(vertices_, a), at(vertices_, b), at(vertices_, c)};
        for (int index : p_) {
            if (index == a || index == b || index == c) continue;
            const float* v = at(vertices_, index);
            bool inside = true, atCorner = false;
            for (int k = 0; k < 3 && inside; ++k) {
                float edge[3], toV[3], n[3];
                sub(corner[(k + 1) % 3], corner[k], edge);
                sub(v, corner[k], toV);
                cross(edge, toV, n);
                inside = dot(n, normal_) <= MinimumDoubleArea;
                atCorner = atCorner || (toV[0] == 0 && toV[1] == 0 && toV[2] == 0);
            }
            if (inside && !atCorner) return true;
        }
        return false;
    }

    bool edgeBlocked(int i, int j, const float m[3], float d) const {
        for (int k = 0; k < static_cast<int>(p_.size()); ++k) {
            if (k == i || k == j) continue;
            if (dot(m, at(vertices_, p_[k])) + d > Epsilon) return true;
        }
        return false;
    }

    Polygon& p_;
    const TriVertex* vertices_;
    const float* normal_;
    TriangulatorWork& work_;
    std::vector<int> outputIndex_;
};

}  // namespace

TriangulatorWork::TriangulatorWork(int maxVertices, int maxTriangles)
    : capacityVertices(maxVertices), capacityTriangles(maxTriangles) {
    vertices = static_cast<TriVertex*>(std::calloc(static_cast<size_t>(maxVertices), sizeof(TriVertex)));
    triangles = static_cast<TriTriangle*>(std::calloc(static_cast<size_t>(maxTriangles), sizeof(TriTriangle)));
    if (!vertices || !triangles) capacityVertices = capacityTriangles = 0;
}

TriangulatorWork::~TriangulatorWork() {
    std::free(vertices);
    std::free(triangles);
}

bool segmentCrossesPolygon(int a, int b, const int* polygon, int count, const TriVertex* vertices,
                           const float normal[3]) {
    for (int k = 0; k < count; ++k) {
        int e = polygon[k], f = polygon[(k + 1) % count];
        if (e == a || e == b || f == a || f == b) continue;
        if (crossesEdge(at(vertices, a), at(vertices, b), at(vertices, e), at(vertices, f), normal)) return true;
    }
    return false;
}

bool triangulateFigures(CList<CLASS_NAME_FIGURE>& figures, const TriVertex* vertices, const float normal[3],
                        TriangulatorWork& work) {
    std::vector<Polygon> polygons;
    for (const CLASS_NAME_FIGURE& f : figures)
        if (!f.indices.empty()) polygons.push_back(toPolygon(f));
    figures.clear();
    if (polygons.empty()) return false;
    size_t outer = 0;
    float longest = -1.0f;
    for (size_t k = 0; k < polygons.size(); ++k) {
        float length = longestEdge(polygons[k], vertices);
        if (length > longest) {
            longest = length;
            outer = k;
        }
    }
    Polygon working = polygons[outer];
    polygons.erase(polygons.begin() + static_cast<long>(outer));
    bridgeHoles(working, polygons, vertices, normal);
    EarClipper(working, vertices, normal, work).run();
    return !work.overflow;
}
