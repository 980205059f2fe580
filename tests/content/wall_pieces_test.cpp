// The sixteen wall pieces: arms exactly where the piece's name says, matching cross-sections
// where two pieces meet, and every face turned outward.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <utility>

#include "content_fixture.h"

namespace {

// Sides as in the piece names: h top (-z), d right (+x), b bottom (+z), g left (-x).
enum Side { Top, Right, Bottom, Left };

struct PieceCase {
    int code;
    const char* file;
    bool arm[4];  // top, right, bottom, left
};

const PieceCase Pieces[] = {
    {0, "mur_Blocf.3do", {false, false, false, false}},  {1, "mur_Blocdgo.3do", {false, true, false, true}},
    {2, "mur_Blochbo.3do", {true, false, true, false}},   {3, "mur_Blocco.3do", {true, true, true, true}},
    {4, "mur_Blocdbo.3do", {false, true, true, false}},   {5, "mur_Blocbgo.3do", {false, false, true, true}},
    {6, "mur_Blochdo.3do", {true, true, false, false}},   {7, "mur_Blochgo.3do", {true, false, false, true}},
    {8, "mur_Blocdo.3do", {false, true, false, false}},   {9, "mur_Blocgo.3do", {false, false, false, true}},
    {10, "mur_Blocbo.3do", {false, false, true, false}},  {11, "mur_Blocho.3do", {true, false, false, false}},
    {12, "mur_Blocgf.3do", {true, true, true, false}},    {13, "mur_Blocdf.3do", {true, false, true, true}},
    {14, "mur_Blochf.3do", {false, true, true, true}},    {15, "mur_Blocbf.3do", {true, true, false, true}},
};

ModelFileWriter piece(const PieceCase& c) { return readModel(std::string("theme1/3d/") + c.file); }

// How far the piece reaches toward a side (0.5 = the cell edge).
float reach(const std::vector<Point>& points, Side side) {
    float best = -1;
    for (const Point& p : points) {
        float d = side == Right ? p[0] : side == Left ? -p[0] : side == Bottom ? p[2] : -p[2];
        best = std::max(best, d);
    }
    return best;
}

bool onEdge(const Point& p, Side side) {
    return side == Right ? p[0] == 0.5f : side == Left ? p[0] == -0.5f : side == Bottom ? p[2] == 0.5f : p[2] == -0.5f;
}

// The open end of an arm: every triangle edge lying in the cell's border plane on that side,
// as (across, height) segments in a canonical order. Two pieces meet without a seam when their
// ends on the shared border are the same set of segments.
using Segment = std::pair<std::pair<float, float>, std::pair<float, float>>;
std::set<Segment> armEnd(const ModelFileWriter& model, Side side) {
    std::set<Segment> segments;
    for (const Triangle& t : trianglesOf(model))
        for (int k = 0; k < 3; ++k) {
            const Point &a = t.corner[k], &b = t.corner[(k + 1) % 3];
            if (!onEdge(a, side) || !onEdge(b, side)) continue;
            int across = side == Right || side == Left ? 2 : 0;
            std::pair<float, float> pa = {a[across], a[1]}, pb = {b[across], b[1]};
            segments.insert(pa < pb ? Segment{pa, pb} : Segment{pb, pa});
        }
    return segments;
}

TEST(WallPieces, ArmsReachTheCellEdgeExactlyOnTheirSidesOnly) {
    const char* names[4] = {"top", "right", "bottom", "left"};
    for (const PieceCase& c : Pieces) {
        ModelFileWriter model = piece(c);
        ASSERT_FALSE(model.objects.empty()) << c.file;
        std::vector<Point> points = pointsOf(model);
        for (int s = 0; s < 4; ++s) {
            float r = reach(points, static_cast<Side>(s));
            if (c.arm[s]) {
                EXPECT_EQ(r, 0.5f) << c.file << " " << names[s];
            } else {
                EXPECT_LT(r, 0.45f) << c.file << " " << names[s];
            }
        }
        // Nothing closes an open end: no triangle lies in a border plane.
        for (const Triangle& t : trianglesOf(model))
            for (int s = 0; s < 4; ++s)
                EXPECT_FALSE(onEdge(t.corner[0], static_cast<Side>(s)) && onEdge(t.corner[1], static_cast<Side>(s)) &&
                             onEdge(t.corner[2], static_cast<Side>(s)))
                    << c.file << " has a face in its " << names[s] << " border";
    }
}

TEST(WallPieces, NeighboursMeetWithTheSameCrossSection) {
    // Every piece with a right arm against every piece with a left arm, and bottom against top.
    const std::pair<Side, Side> meetings[2] = {{Right, Left}, {Bottom, Top}};
    for (const auto& meeting : meetings) {
        for (const PieceCase& a : Pieces) {
            if (!a.arm[meeting.first]) continue;
            std::set<Segment> end = armEnd(piece(a), meeting.first);
            EXPECT_GE(end.size(), 6u) << a.file << ": the arm end is not an outline";
            for (const PieceCase& b : Pieces) {
                if (b.arm[meeting.second]) {
                    EXPECT_EQ(end, armEnd(piece(b), meeting.second)) << a.file << " against " << b.file;
                }
            }
        }
    }
    // Rows and columns of walls have the same profile.
    std::set<Segment> row = armEnd(piece(Pieces[1]), Right), column = armEnd(piece(Pieces[2]), Bottom);
    EXPECT_EQ(row, column);
}

// The pieces are height fields standing on the ground: a point is inside when it lies above
// y = 0 and below the highest upward- or downward-facing surface over it.
struct HeightField {
    std::vector<Triangle> surfaces;
    bool inside(const Point& p) const {
        if (p[1] <= 0) return false;
        float top = -1;
        for (const Triangle& t : surfaces) {
            const Point &a = t.corner[0], &b = t.corner[1], &c = t.corner[2];
            float d = (b[0] - a[0]) * (c[2] - a[2]) - (c[0] - a[0]) * (b[2] - a[2]);
            float u = ((b[0] - p[0]) * (c[2] - p[2]) - (c[0] - p[0]) * (b[2] - p[2])) / d;
            float v = ((c[0] - p[0]) * (a[2] - p[2]) - (a[0] - p[0]) * (c[2] - p[2])) / d;
            float w = 1 - u - v;
            if (u < 0 || v < 0 || w < 0) continue;
            top = std::max(top, u * a[1] + v * b[1] + w * c[1]);
        }
        return p[1] < top;
    }
};

TEST(WallPieces, EveryFaceLooksOutward) {
    for (const PieceCase& c : Pieces) {
        std::vector<Triangle> triangles = trianglesOf(piece(c));
        HeightField field;
        for (const Triangle& t : triangles)
            if (std::fabs(t.normal[1]) > 1e-3f) field.surfaces.push_back(t);
        int upward = 0;
        for (const Triangle& t : triangles) {
            float length = std::sqrt(t.normal[0] * t.normal[0] + t.normal[1] * t.normal[1] + t.normal[2] * t.normal[2]);
            ASSERT_GT(length, 0.5f) << c.file << ": a triangle without area";
            Point centre, out, in;
            for (int a = 0; a < 3; ++a) {
                centre[a] = (t.corner[0][a] + t.corner[1][a] + t.corner[2][a]) / 3;
                out[a] = centre[a] + 0.01f * t.normal[a];
                in[a] = centre[a] - 0.01f * t.normal[a];
            }
            EXPECT_FALSE(field.inside(out)) << c.file << ": face at (" << centre[0] << "," << centre[1] << "," << centre[2]
                                            << ") looks inward or is hidden";
            EXPECT_TRUE(field.inside(in)) << c.file << ": face at (" << centre[0] << "," << centre[1] << "," << centre[2]
                                          << ") has nothing behind it";
            if (t.normal[1] > 0.99f) ++upward;
        }
        EXPECT_GT(upward, 0) << c.file << ": no flat top faces up";
    }
}

}  // namespace
