// The sixteen wall pieces: footprint outlines raised into bevelled, plinthed stone walls.
#include "wall_pieces.h"

#include <cmath>

#include "bevelled_prism.h"

const WallPieceName WallPieceNames[16] = {
    {"mur_Blocf.3do", 0},
    {"mur_Blocdgo.3do", ArmRight | ArmLeft},
    {"mur_Blochbo.3do", ArmTop | ArmBottom},
    {"mur_Blocco.3do", ArmTop | ArmRight | ArmBottom | ArmLeft},
    {"mur_Blocdbo.3do", ArmRight | ArmBottom},
    {"mur_Blocbgo.3do", ArmBottom | ArmLeft},
    {"mur_Blochdo.3do", ArmTop | ArmRight},
    {"mur_Blochgo.3do", ArmTop | ArmLeft},
    {"mur_Blocdo.3do", ArmRight},
    {"mur_Blocgo.3do", ArmLeft},
    {"mur_Blocbo.3do", ArmBottom},
    {"mur_Blocho.3do", ArmTop},
    {"mur_Blocgf.3do", ArmTop | ArmBottom | ArmRight},
    {"mur_Blocdf.3do", ArmTop | ArmBottom | ArmLeft},
    {"mur_Blochf.3do", ArmBottom | ArmLeft | ArmRight},
    {"mur_Blocbf.3do", ArmTop | ArmLeft | ArmRight},
};

namespace {

bool straight(unsigned arms) { return arms == (ArmRight | ArmLeft) || arms == (ArmTop | ArmBottom); }

bool collinear(Vec2 a, Vec2 b, Vec2 c) {
    return std::fabs((b.u - a.u) * (c.v - a.v) - (b.v - a.v) * (c.u - a.u)) < 1e-7f;
}

bool same(Vec2 a, Vec2 b) { return std::fabs(a.u - b.u) < 1e-6f && std::fabs(a.v - b.v) < 1e-6f; }

// An edge lies in the cell border (an arm's open end) when both ends sit on the same border line.
bool onBorder(Vec2 a, Vec2 b) {
    return (std::fabs(std::fabs(a.u) - 0.5f) < 1e-6f && a.u == b.u) ||
           (std::fabs(std::fabs(a.v) - 0.5f) < 1e-6f && a.v == b.v);
}

// The footprint: a square pillar of half-width p with arms of half-width a out to the cell edge,
// walked around the square side by side (right, bottom, left, top).
Outline footprint(unsigned arms, float p, float a) {
    std::vector<Vec2> raw;
    struct Side {
        unsigned arm;
        Vec2 corner;      // the corner that ends this side
        Vec2 along, out;  // direction of travel along the side, outward normal
    };
    const Side sides[4] = {{ArmRight, {p, p}, {0, 1}, {1, 0}},
                           {ArmBottom, {-p, p}, {-1, 0}, {0, 1}},
                           {ArmLeft, {-p, -p}, {0, -1}, {-1, 0}},
                           {ArmTop, {p, -p}, {1, 0}, {0, -1}}};
    for (const Side& s : sides) {
        if (arms & s.arm) {
            // Side line at distance p; the arm leaves it at -a..a along the side and reaches 0.5.
            auto pointAt = [&](float across, float t) { return Vec2{s.out.u * across + s.along.u * t, s.out.v * across + s.along.v * t}; };
            raw.push_back(pointAt(p, -a));
            raw.push_back(pointAt(0.5f, -a));
            raw.push_back(pointAt(0.5f, a));
            raw.push_back(pointAt(p, a));
        }
        raw.push_back(s.corner);
    }
    std::vector<Vec2> points;
    for (const Vec2& q : raw)
        if (points.empty() || !same(points.back(), q)) points.push_back(q);
    while (points.size() > 1 && same(points.front(), points.back())) points.pop_back();
    for (bool removed = true; removed;) {
        removed = false;
        for (size_t i = 0; i < points.size() && points.size() > 3; ++i) {
            size_t n = points.size();
            if (collinear(points[(i + n - 1) % n], points[i], points[(i + 1) % n])) {
                points.erase(points.begin() + static_cast<long>(i));
                removed = true;
                break;
            }
        }
    }
    Outline outline;
    outline.points = points;
    for (size_t i = 0; i < points.size(); ++i) outline.open.push_back(onBorder(points[i], points[(i + 1) % points.size()]));
    return outline;
}

}  // namespace

ModelFileWriter wallPiece(unsigned arms, const WallStyle& style) {
    float pillar = straight(arms) ? style.armHalf : style.pillarHalf;
    Outline base = footprint(arms, pillar, style.armHalf);
    MeshBuilder stone, trim;

    PrismShape plinth;
    plinth.grow = style.plinthGrow;
    plinth.bottom = 0;
    plinth.top = style.plinthHeight;
    plinth.bevel = style.plinthBevel;
    plinth.topKind = PrismTop::Ring;
    plinth.innerGrow = 0;
    buildBevelledPrism(base, plinth, trim, trim);

    // The body's top is a ledge around the coping, which stands on the outline shrunk by the
    // chamfer and the ledge: every face is on the outside.
    float copingInset = -(style.bevel + style.copingLedge);
    PrismShape body;
    body.bottom = style.plinthHeight;
    body.top = style.height;
    body.bevel = style.bevel;
    body.topKind = PrismTop::Ring;
    body.innerGrow = copingInset;
    buildBevelledPrism(base, body, stone, trim);

    PrismShape coping;
    coping.bottom = style.height;
    coping.top = style.height + style.copingHeight;
    coping.bevel = style.copingBevel;
    coping.topKind = PrismTop::Fan;
    buildBevelledPrism(offsetOutline(base, copingInset), coping, trim, trim);

    ModelFileWriter file;
    file.add(trim.object("murhaut", style.trimMaterial));
    file.add(stone.object("mur", style.stoneMaterial));
    return file;
}
