// Writes .3do model files and PNG images for the engine tests.
#include "model_fixture.h"

#include <png.h>

#include <cstdio>
#include <cstring>

namespace {

void putU32(std::vector<unsigned char>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<unsigned char>(v >> (8 * i)));
}
void putF32(std::vector<unsigned char>& out, float f) {
    uint32_t v;
    memcpy(&v, &f, 4);
    putU32(out, v);
}
void putName(std::vector<unsigned char>& out, const std::string& name) {
    unsigned char field[80] = {};
    memcpy(field, name.data(), name.size() < 80 ? name.size() : 80);
    out.insert(out.end(), field, field + 80);
}

}  // namespace

ModelFileWriter::ModelFileWriter() = default;

std::vector<unsigned char> ModelFileWriter::bytes() const {
    std::vector<unsigned char> out = {'3', 'D', 'O', 1, 0, 0, 0};
    putU32(out, static_cast<uint32_t>(objects.size()));
    for (const Object& o : objects) {
        putName(out, o.name);
        putName(out, o.material);
        uint32_t nbp = static_cast<uint32_t>(o.points.size() / 3);
        putU32(out, nbp);
        putU32(out, static_cast<uint32_t>(o.faces.size() / 3));
        for (float f : o.points) putF32(out, f);
        for (uint32_t i = 0; i < 2 * nbp; ++i) putF32(out, i < o.uvs.size() ? o.uvs[i] : 0.0f);
        for (uint32_t f : o.faces) putU32(out, f);
    }
    putU32(out, static_cast<uint32_t>(materials.size()));
    for (const MaterialRecord& m : materials) {
        putName(out, m.name);
        for (float f : m.ambient) putF32(out, f);
        for (float f : m.diffuse) putF32(out, f);
        for (float f : m.third) putF32(out, f);
        putF32(out, m.opacity);
        putU32(out, static_cast<uint32_t>(m.shading));
        putU32(out, static_cast<uint32_t>(m.unlit));
        putU32(out, static_cast<uint32_t>(m.twoSided));
        putName(out, m.texture);
        putName(out, m.envTexture);
    }
    return out;
}

std::string ModelFileWriter::write(const std::string& path) const {
    writeBytes(path, bytes());
    return path;
}

void writeBytes(const std::string& path, const std::vector<unsigned char>& bytes) {
    FILE* file = fopen(path.c_str(), "wb");
    if (!file) return;
    if (!bytes.empty()) fwrite(bytes.data(), 1, bytes.size(), file);
    fclose(file);
}

bool writePng(const std::string& path, int width, int height, int colorType,
              const std::vector<unsigned char>& pixels, const std::vector<unsigned char>& palette) {
    FILE* file = fopen(path.c_str(), "wb");
    if (!file) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!png || !info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        fclose(file);
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, width, height, 8, colorType, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    std::vector<png_color> colours;
    for (size_t i = 0; i + 2 < palette.size(); i += 3) colours.push_back({palette[i], palette[i + 1], palette[i + 2]});
    if (colorType == PNG_COLOR_TYPE_PALETTE) png_set_PLTE(png, info, colours.data(), static_cast<int>(colours.size()));
    png_write_info(png, info);
    int channels = colorType == PNG_COLOR_TYPE_RGBA ? 4 : colorType == PNG_COLOR_TYPE_RGB ? 3 : 1;
    for (int y = 0; y < height; ++y)
        png_write_row(png, const_cast<unsigned char*>(&pixels[static_cast<size_t>(y) * width * channels]));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    fclose(file);
    return true;
}

ModelFileWriter::Object squareObject(const std::string& name, const std::string& material,
                                     float x0, float y0, float x1, float y1, float z) {
    ModelFileWriter::Object o;
    o.name = name;
    o.material = material;
    o.points = {x0, y0, z, x1, y0, z, x1, y1, z, x0, y1, z};
    o.uvs = {0, 0, 1, 0, 1, 1, 0, 1};
    // Clockwise seen from +z: (x0,y0) -> (x0,y1) -> (x1,y1).
    o.faces = {0, 3, 2, 0, 2, 1};
    return o;
}
