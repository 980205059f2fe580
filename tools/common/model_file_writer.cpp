// Writes .3do model files record by record.
#include "model_file_writer.h"

#include <cstdio>
#include <cstring>

namespace {

// Writes the lowest byte first, the order Cursor::u32 reads back.
void putU32(std::vector<unsigned char>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<unsigned char>(v >> (8 * i)));
}
void putF32(std::vector<unsigned char>& out, float f) {
    uint32_t v;
    // Stores the float's bit pattern unchanged as a 32-bit integer.
    memcpy(&v, &f, 4);
    putU32(out, v);
}
// An 80-byte name field, always NUL-terminated.
void putName(std::vector<unsigned char>& out, const std::string& name) {
    unsigned char field[80] = {};
    // The array starts zeroed and at most 79 bytes are copied, so byte 79 is always zero. Any name
    // bytes past 79 are dropped.
    memcpy(field, name.data(), name.size() < 79 ? name.size() : 79);
    out.insert(out.end(), field, field + 80);
}

}  // namespace

ModelFileWriter::ModelFileWriter() = default;

std::vector<unsigned char> ModelFileWriter::bytes() const {
    // The seven header bytes are not read by the loader; they name the format and its version.
    std::vector<unsigned char> out = {'3', 'D', 'O', 1, 0, 0, 0};
    putU32(out, static_cast<uint32_t>(objects.size()));
    for (const Object& o : objects) {
        putName(out, o.name);
        putName(out, o.material);
        // The point count is the float count divided by three, so trailing floats that do not make
        // a whole point are never written. For example, 10 floats give 3 points and 9 written
        // floats.
        uint32_t nbp = static_cast<uint32_t>(o.points.size() / 3);
        putU32(out, nbp);
        putU32(out, static_cast<uint32_t>(o.faces.size() / 3));
        for (uint32_t i = 0; i < 3 * nbp; ++i) putF32(out, o.points[i]);
        // Texture coordinates the object lacks are written as zero, so the file always holds
        // exactly 2 floats per point.
        for (uint32_t i = 0; i < 2 * nbp; ++i) putF32(out, i < o.uvs.size() ? o.uvs[i] : 0.0f);
        // The index count is rounded down to whole triangles. With 7 indices only 6 are written,
        // matching the face count stored just above.
        for (size_t i = 0; i < o.faces.size() / 3 * 3; ++i) putU32(out, o.faces[i]);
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
    // The result of writeBytes is dropped, so the path is returned even when nothing was written.
    writeBytes(path, bytes());
    return path;
}

bool ModelFileWriter::save(const std::string& path) const {
    if (writeBytes(path, bytes())) return true;
    fprintf(stderr, "ModelFileWriter::save: %s: cannot write the file\n", path.c_str());
    return false;
}

bool writeBytes(const std::string& path, const std::vector<unsigned char>& bytes) {
    FILE* file = fopen(path.c_str(), "wb");
    if (!file) return false;
    // An empty buffer counts as written without calling fwrite. fclose runs on every path once the
    // file is open, and a failed close also makes the result false.
    bool written = bytes.empty() || fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    return fclose(file) == 0 && written;
}
