// Writes .3do model files and PNG images for the engine tests.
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
    // The whole file.
    std::vector<unsigned char> bytes() const;
    // Writes the file; its path.
    std::string write(const std::string& path) const;

    std::vector<Object> objects;
    std::vector<MaterialRecord> materials;
};

// Writes raw bytes to a file.
void writeBytes(const std::string& path, const std::vector<unsigned char>& bytes);
// Writes an 8-bit-per-channel PNG: colorType 2 (RGB), 6 (RGBA) or 3 (paletted: `pixels` are
// indices into `palette`, 3 bytes per entry).
bool writePng(const std::string& path, int width, int height, int colorType,
              const std::vector<unsigned char>& pixels,
              const std::vector<unsigned char>& palette = {});
// A square of two triangles in the z = 0 plane from (x0, y0) to (x1, y1), wound to face +z.
ModelFileWriter::Object squareObject(const std::string& name, const std::string& material,
                                     float x0, float y0, float x1, float y1, float z = 0.0f);
