// Writes .3do model files: object records (points, texture coordinates, triangles) and
// material records, little-endian, in the layout the engine's loader reads.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// Builds the bytes of a .3do file record by record.
class ModelFileWriter {
public:
    ModelFileWriter();
    struct Object {
        std::string name, material;
        std::vector<float> points;     // x, y, z per point
        std::vector<float> uvs;        // u, v per point (zeros when empty)
        std::vector<uint32_t> faces;   // 3 indices per triangle
    };
    struct MaterialRecord {
        std::string name;
        float ambient[3] = {0.2f, 0.2f, 0.2f};
        float diffuse[3] = {0.8f, 0.8f, 0.8f};
        float third[3] = {0, 0, 0};
        float opacity = 1.0f;
        int32_t shading = 1;   // 1 flat
        int32_t unlit = 0;     // 0 lighted
        int32_t twoSided = 0;
        std::string texture, envTexture;
    };
    void add(const Object& object) { objects.push_back(object); }
    void add(const MaterialRecord& material) { materials.push_back(material); }
    // The whole file. Names longer than 79 bytes are cut so each stays NUL-terminated.
    std::vector<unsigned char> bytes() const;
    // Writes the file; its path (the file may be missing when it could not be written).
    std::string write(const std::string& path) const;
    // Writes the file; false after a one-line message when it cannot be written.
    bool save(const std::string& path) const;

    std::vector<Object> objects;
    std::vector<MaterialRecord> materials;
};

// Writes raw bytes to a file; false when the file cannot be written.
bool writeBytes(const std::string& path, const std::vector<unsigned char>& bytes);
