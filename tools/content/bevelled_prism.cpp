// Bevelled prisms raised from a footprint outline.
#include "bevelled_prism.h"

#include <cmath>

namespace {

// Shoelace formula: the unit square (0,0), (1,0), (1,1), (0,1) gives +1, and the same points in
// reverse order give -1.
float signedArea(const Outline& o) {
    float area = 0;
    for (size_t i = 0; i < o.points.size(); ++i) {
        const Vec2& a = o.points[i];
        const Vec2& b = o.points[(i + 1) % o.points.size()];
        area += a.u * b.v - b.u * a.v;
    }
    return area * 0.5f;
}

// Lifts a footprint point to height y, with u going to x and v going to z.
Vec3 at(Vec2 p, float y) { return {p.u, y, p.v}; }

// Texture coordinate along an edge: the world coordinate of the edge's main axis, so a texture
// with a period of one unit continues across the pieces.
float along(Vec2 p, Vec2 direction) {
    // Uses the axis the edge mostly runs along, negated when the edge runs backwards on it, so u
    // always grows in the edge's direction. For an edge running from u = 2 to u = 0, the point at
    // 2 maps to -2.
    return std::fabs(direction.u) >= std::fabs(direction.v) ? (direction.u > 0 ? p.u : -p.u)
                                                            : (direction.v > 0 ? p.v : -p.v);
}

}  // namespace

Vec2 edgeNormal(const Outline& o, size_t edge) {
    const Vec2& a = o.points[edge];
    const Vec2& b = o.points[(edge + 1) % o.points.size()];
    float dx = b.u - a.u, dz = b.v - a.v, length = std::sqrt(dx * dx + dz * dz);
    // A zero-length edge has no direction, so its normal is the zero vector.
    if (length == 0) return {0, 0};
    dx /= length, dz /= length;
    // Turns the unit direction a quarter turn away from the interior. For the square above, with
    // positive area, the edge (0,0)→(1,0) gives (0,-1), which points outward.
    return signedArea(o) > 0 ? Vec2{dz, -dx} : Vec2{-dz, dx};
}

Outline offsetOutline(const Outline& o, float distance) {
    Outline out = o;
    size_t n = o.points.size();
    for (size_t i = 0; i < n; ++i) {
        size_t previous = (i + n - 1) % n;
        Vec2 n1 = edgeNormal(o, previous), n2 = edgeNormal(o, i);
        // Open edges keep offset zero, so their corner only slides along the line of the open
        // edge.
        float d1 = o.open[previous] ? 0 : distance, d2 = o.open[i] ? 0 : distance;
        // Solve delta . n1 = d1 and delta . n2 = d2; parallel edges move together.
        float det = n1.u * n2.v - n1.v * n2.u;
        Vec2 delta;
        // Near-parallel neighbours, such as two edges of one straight run, move together along the
        // first normal by whichever distance is nonzero.
        if (std::fabs(det) < 1e-6f) {
            delta = {n1.u * (d1 != 0 ? d1 : d2), n1.v * (d1 != 0 ? d1 : d2)};
        } else {
            // Cramer's rule. At the square's corner (1,0) with normals (0,-1) and (1,0) and
            // distance 0.1, det is 1 and delta is (0.1, -0.1), so the corner moves to (1.1, -0.1).
            delta.u = (d1 * n2.v - d2 * n1.v) / det;
            delta.v = (n1.u * d2 - n2.u * d1) / det;
        }
        out.points[i] = {o.points[i].u + delta.u, o.points[i].v + delta.v};
    }
    return out;
}

void buildBevelledPrism(const Outline& base, const PrismShape& shape, MeshBuilder& sides, MeshBuilder& caps) {
    // Sides stand on `outer`. The top face starts on `inset`, which lies one bevel further in, and
    // the chamfer joins the two.
    Outline outer = offsetOutline(base, shape.grow);
    Outline inset = offsetOutline(base, shape.grow - shape.bevel);
    size_t n = base.points.size();
    // The shoulder is the height where the sides stop and the chamfer begins.
    float shoulder = shape.top - shape.bevel, s = shape.uvScale;
    const Vec3 up = {0, 1, 0};
    for (size_t i = 0; i < n; ++i) {
        if (base.open[i]) continue;
        size_t j = (i + 1) % n;
        Vec2 normal = edgeNormal(base, i);
        Vec2 direction = {base.points[j].u - base.points[i].u, base.points[j].v - base.points[i].v};
        Vec3 out = {normal.u, 0, normal.v};
        // u follows the edge in world units and v is 1 - y * s, so texture v runs downward as
        // height grows.
        float ua = along(outer.points[i], direction) * s, ub = along(outer.points[j], direction) * s;
        // When the bevel takes up the whole height, the sides are skipped.
        if (shoulder > shape.bottom)
            sides.quad(at(outer.points[i], shape.bottom), at(outer.points[j], shape.bottom), at(outer.points[j], shoulder),
                       at(outer.points[i], shoulder), {ua, 1 - shape.bottom * s}, {ub, 1 - shape.bottom * s},
                       {ub, 1 - shoulder * s}, {ua, 1 - shoulder * s}, out);
        if (shape.bevel > 0) {
            float ia = along(inset.points[i], direction) * s, ib = along(inset.points[j], direction) * s;
            // The chamfer rises one bevel while moving in one bevel, so its slanted length is
            // bevel × √2.
            float slant = shape.bevel * 1.4142f * s;
            // The normal is the sum of the outward and upward directions, pointing between the
            // side and the top.
            caps.quad(at(outer.points[i], shoulder), at(outer.points[j], shoulder), at(inset.points[j], shape.top),
                      at(inset.points[i], shape.top), {ua, 0}, {ub, 0}, {ib, slant}, {ia, slant}, out + up);
        }
    }
    auto topUv = [s](Vec2 p) { return Vec2{p.u * s, p.v * s}; };
    // The fan covers every edge, open ones included, while the ring below skips open edges.
    if (shape.topKind == PrismTop::Fan) {
        for (size_t i = 0; i < n; ++i) {
            size_t j = (i + 1) % n;
            caps.triangle(at(shape.centre, shape.top), at(inset.points[i], shape.top), at(inset.points[j], shape.top),
                          topUv(shape.centre), topUv(inset.points[i]), topUv(inset.points[j]), up);
        }
    } else if (shape.topKind == PrismTop::Ring) {
        Outline inner = offsetOutline(base, shape.innerGrow);
        for (size_t i = 0; i < n; ++i) {
            if (base.open[i]) continue;
            size_t j = (i + 1) % n;
            caps.quad(at(inset.points[i], shape.top), at(inset.points[j], shape.top), at(inner.points[j], shape.top),
                      at(inner.points[i], shape.top), topUv(inset.points[i]), topUv(inset.points[j]),
                      topUv(inner.points[j]), topUv(inner.points[i]), up);
        }
    }
    if (shape.bottomFace) {
        for (size_t i = 0; i < n; ++i) {
            size_t j = (i + 1) % n;
            // The bottom face is fanned over the outer outline with a downward normal and uses the
            // same (x, z) texture mapping as the top.
            caps.triangle(at(shape.centre, shape.bottom), at(outer.points[i], shape.bottom), at(outer.points[j], shape.bottom),
                          topUv(shape.centre), topUv(outer.points[i]), topUv(outer.points[j]), {0, -1, 0});
        }
    }
}
