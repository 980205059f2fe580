// Triangle meshes built face by face for the model files: every face is wound so that its
// front (clockwise seen from outside, as the engine expects) looks the way the caller says.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "model_file_writer.h"

struct Vec2 {
    float u = 0, v = 0;
};

struct Vec3 {
    float x = 0, y = 0, z = 0;
};

inline Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
inline Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline Vec3 operator*(Vec3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
inline float dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline Vec3 cross(Vec3 a, Vec3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
Vec3 normalized(Vec3 a);

// The normal the engine gives a triangle (a, b, c): the negated cross product of its edges.
Vec3 engineNormal(Vec3 a, Vec3 b, Vec3 c);

// One object's points, texture coordinates and triangles.
class MeshBuilder {
public:
    // A new point; its index.
    uint32_t point(Vec3 p, Vec2 uv);
    // A triangle over existing points kept exactly as given (a mesh whose winding is already right).
    void rawFace(uint32_t a, uint32_t b, uint32_t c) { faces_.insert(faces_.end(), {a, b, c}); }
    // A triangle over existing points, wound so its front looks along `outward`.
    void face(uint32_t a, uint32_t b, uint32_t c, Vec3 outward);
    // A triangle with points of its own (flat shading: no point shared with other faces).
    void triangle(Vec3 a, Vec3 b, Vec3 c, Vec2 ta, Vec2 tb, Vec2 tc, Vec3 outward);
    // A planar quad a-b-c-d (in order around it) as two triangles sharing its own four points.
    void quad(Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec2 ta, Vec2 tb, Vec2 tc, Vec2 td, Vec3 outward);
    // Appends every point and face of `other`.
    void append(const MeshBuilder& other);
    // Mirrors every point through the plane y = 0, rewinding the faces so they still face out.
    void mirrorY();

    size_t pointCount() const { return points_.size(); }
    size_t faceCount() const { return faces_.size() / 3; }
    Vec3 pointAt(size_t i) const { return points_[i]; }
    void setPoint(size_t i, Vec3 p) { points_[i] = p; }
    Vec2 uvAt(size_t i) const { return uvs_[i]; }
    void setUv(size_t i, Vec2 uv) { uvs_[i] = uv; }
    // The record for the model file.
    ModelFileWriter::Object object(const std::string& name, const std::string& material) const;

private:
    std::vector<Vec3> points_;
    std::vector<Vec2> uvs_;
    std::vector<uint32_t> faces_;
};
