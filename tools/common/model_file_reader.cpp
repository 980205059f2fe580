// Reads .3do model files record by record, checking every count against the bytes present.
#include "model_file_reader.h"

#include <cstdio>
#include <cstring>
#include <vector>

namespace {

// Reads little-endian fields from a byte vector at a running offset. The reads do no bounds checks
// of their own, so readModelFile calls has() for a whole record before reading any of it.
class Cursor {
public:
    explicit Cursor(const std::vector<unsigned char>& bytes) : bytes_(bytes) {}
    // True when at least `count` bytes remain after the offset. This holds only while the offset
    // stays within the vector, which the record checks in readModelFile keep.
    bool has(size_t count) const { return bytes_.size() - at_ >= count; }
    uint32_t u32() {
        uint32_t v = 0;
        // The least significant byte comes first, so the bytes 01 02 00 00 give 0x0201, which is
        // 513.
        for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(bytes_[at_ + i]) << (8 * i);
        at_ += 4;
        return v;
    }
    float f32() {
        uint32_t v = u32();
        float f;
        // Copies the 32-bit pattern into the float, which reverses the writer's putF32.
        memcpy(&f, &v, 4);
        return f;
    }
    std::string name() {
        const char* field = reinterpret_cast<const char*>(&bytes_[at_]);
        at_ += 80;
        // The field is always 80 bytes. The name ends at its first NUL, or at 80 bytes when the
        // field has no NUL.
        return std::string(field, strnlen(field, 80));
    }
    void skip(size_t count) { at_ += count; }

private:
    // Held by reference, so the vector must outlive the cursor.
    const std::vector<unsigned char>& bytes_;
    size_t at_ = 0;
};

bool fail(const std::string& path, const char* why) {
    fprintf(stderr, "readModelFile: %s: %s\n", path.c_str(), why);
    return false;
}

}  // namespace

bool readModelFile(const std::string& path, ModelFileWriter& model) {
    FILE* file = fopen(path.c_str(), "rb");
    if (!file) return fail(path, "cannot open the file");
    std::vector<unsigned char> bytes;
    unsigned char buffer[65536];
    // The whole file is read into memory in 64 KiB chunks, and the counts are then checked against
    // its real length.
    for (size_t n; (n = fread(buffer, 1, sizeof buffer, file)) > 0;) bytes.insert(bytes.end(), buffer, buffer + n);
    fclose(file);
    Cursor in(bytes);
    // Needs seven header bytes plus the four-byte object count.
    if (!in.has(11)) return fail(path, "shorter than its header");
    // The header bytes are skipped without being checked.
    in.skip(7);
    int32_t objects = static_cast<int32_t>(in.u32());
    for (int32_t k = 0; k < objects; ++k) {
        // Two 80-byte names and two counts make 80 + 80 + 4 + 4 = 168 bytes.
        if (!in.has(168)) return fail(path, "cut inside an object record");
        ModelFileWriter::Object o;
        o.name = in.name();
        o.material = in.name();
        uint32_t points = in.u32(), faces = in.u32();
        // Each point takes 12 bytes of position and 8 of texture coordinates, and each triangle
        // takes 12 bytes of indices. Capping each count by the file size first keeps 3 * points
        // and 3 * faces well inside uint32_t; for example, a 1000-byte file allows at most 50
        // points.
        if (points > bytes.size() / 20 || faces > bytes.size() / 12 || !in.has(20ull * points + 12ull * faces))
            return fail(path, "cut inside an object's arrays");
        for (uint32_t i = 0; i < 3 * points; ++i) o.points.push_back(in.f32());
        for (uint32_t i = 0; i < 2 * points; ++i) o.uvs.push_back(in.f32());
        for (uint32_t i = 0; i < 3 * faces; ++i) {
            o.faces.push_back(in.u32());
            // Indices are checked as they are read. On failure the current object is dropped, but
            // objects added before it stay in `model`.
            if (o.faces.back() >= points) return fail(path, "a triangle names a point that does not exist");
        }
        model.add(o);
    }
    if (!in.has(4)) return fail(path, "no material count");
    int32_t materials = static_cast<int32_t>(in.u32());
    for (int32_t k = 0; k < materials; ++k) {
        // One 80-byte name, nine colour floats, opacity, three ints and two more 80-byte names
        // make 292 bytes.
        if (!in.has(292)) return fail(path, "cut inside a material record");
        ModelFileWriter::MaterialRecord m;
        m.name = in.name();
        for (float& f : m.ambient) f = in.f32();
        for (float& f : m.diffuse) f = in.f32();
        for (float& f : m.third) f = in.f32();
        m.opacity = in.f32();
        m.shading = static_cast<int32_t>(in.u32());
        m.unlit = static_cast<int32_t>(in.u32());
        m.twoSided = static_cast<int32_t>(in.u32());
        m.texture = in.name();
        m.envTexture = in.name();
        model.add(m);
    }
    // Any bytes after the last material record are ignored.
    return true;
}
