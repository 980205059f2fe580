// Triangle meshes built face by face, wound for the engine's clockwise front faces.
#include "mesh_builder.h"

#include <cmath>
#include <utility>

// A zero vector comes back unchanged instead of dividing by zero.
Vec3 normalized(Vec3 a) {
    float length = std::sqrt(dot(a, a));
    return length > 0 ? a * (1.0f / length) : a;
}

// This is the negated right-handed normal, so it faces the side from which a, b, c run clockwise,
// as the engine's front faces need.
Vec3 engineNormal(Vec3 a, Vec3 b, Vec3 c) { return cross(b - a, c - a) * -1.0f; }

// Points and uvs grow together, so the returned index addresses both.
uint32_t MeshBuilder::point(Vec3 p, Vec2 uv) {
    points_.push_back(p);
    uvs_.push_back(uv);
    return static_cast<uint32_t>(points_.size() - 1);
}

// The indices must already exist. outward only picks a side: when the winding's normal points away
// from it, two corners are swapped.
void MeshBuilder::face(uint32_t a, uint32_t b, uint32_t c, Vec3 outward) {
    // Degenerate triangles carry no surface; they would only add zero normals.
    Vec3 n = engineNormal(points_[a], points_[b], points_[c]);
    // A squared length below 1e-14 is a normal shorter than 1e-7.
    if (dot(n, n) < 1e-14f) return;
    if (dot(n, outward) < 0) std::swap(b, c);
    faces_.insert(faces_.end(), {a, b, c});
}

void MeshBuilder::triangle(Vec3 a, Vec3 b, Vec3 c, Vec2 ta, Vec2 tb, Vec2 tc, Vec3 outward) {
    // Every call adds fresh points, so triangles and quads built this way share no vertices.
    uint32_t i = point(a, ta), j = point(b, tb), k = point(c, tc);
    face(i, j, k, outward);
}

void MeshBuilder::quad(Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec2 ta, Vec2 tb, Vec2 tc, Vec2 td, Vec3 outward) {
    uint32_t i = point(a, ta), j = point(b, tb), k = point(c, tc), l = point(d, td);
    face(i, j, k, outward);
    // The quad is split along the a-c diagonal, so a, b, c, d should be given in order around the
    // quad.
    face(i, k, l, outward);
}

void MeshBuilder::append(const MeshBuilder& other) {
    uint32_t base = static_cast<uint32_t>(points_.size());
    points_.insert(points_.end(), other.points_.begin(), other.points_.end());
    uvs_.insert(uvs_.end(), other.uvs_.begin(), other.uvs_.end());
    // The other mesh's indices are shifted past the points already present.
    for (uint32_t f : other.faces_) faces_.push_back(base + f);
}

void MeshBuilder::mirrorY() {
    for (Vec3& p : points_) p.y = -p.y;
    // Mirroring reverses handedness, so swapping two corners of each triangle keeps its front
    // facing outward.
    for (size_t f = 0; f + 2 < faces_.size(); f += 3) std::swap(faces_[f + 1], faces_[f + 2]);
}

// Points and uvs are flattened into consecutive x, y, z and u, v values, and the faces are copied
// as index triples.
ModelFileWriter::Object MeshBuilder::object(const std::string& name, const std::string& material) const {
    ModelFileWriter::Object o;
    o.name = name;
    o.material = material;
    for (const Vec3& p : points_) o.points.insert(o.points.end(), {p.x, p.y, p.z});
    for (const Vec2& t : uvs_) o.uvs.insert(o.uvs.end(), {t.u, t.v});
    o.faces = faces_;
    return o;
}
