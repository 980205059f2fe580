// Shared helpers of the content tests.
#include "content_fixture.h"

#include <cstring>

#include "engine/model3d.h"

// Joins QV_GFX_DIR and the relative path with a single '/', without normalising either part.
std::string gfxPath(const std::string& relative) { return std::string(QV_GFX_DIR) + "/" + relative; }

ModelFileWriter readModel(const std::string& relative) {
    ModelFileWriter model;
    // On failure, whatever was partly read is replaced by an empty writer, so callers can test
    // objects.empty() alone.
    if (!readModelFile(gfxPath(relative), model)) model = ModelFileWriter();
    return model;
}

std::vector<Triangle> trianglesOf(const ModelFileWriter& model) {
    std::vector<Triangle> out;
    for (const ModelFileWriter::Object& o : model.objects) {
        // The engine's own face normals, so the winding convention is the game's.
        Objet3D mesh;
        // The divisions by 3 drop any trailing partial triplet. An object whose mesh cannot be
        // allocated is skipped without notice.
        uint32_t points = static_cast<uint32_t>(o.points.size() / 3), faces = static_cast<uint32_t>(o.faces.size() / 3);
        if (!mesh.allocate(points, faces)) continue;
        // Each copy runs only when its count is non-zero. The face indices must lie inside the
        // points, because the loop below indexes points with them.
        if (points) memcpy(mesh.points, o.points.data(), sizeof(float) * 3 * points);
        if (faces) memcpy(mesh.faces, o.faces.data(), sizeof(uint32_t) * 3 * faces);
        mesh.computeFlatNormals();
        for (uint32_t f = 0; f < faces; ++f) {
            Triangle t;
            for (int k = 0; k < 3; ++k)
                for (int a = 0; a < 3; ++a) t.corner[k][a] = mesh.points[mesh.faces[f][k]][a];
            for (int a = 0; a < 3; ++a) t.normal[a] = mesh.faceNormals[f][a];
            out.push_back(t);
        }
    }
    return out;
}

std::vector<Point> pointsOf(const ModelFileWriter& model) {
    std::vector<Point> out;
    for (const ModelFileWriter::Object& o : model.objects)
        for (size_t i = 0; i + 2 < o.points.size(); i += 3) out.push_back({o.points[i], o.points[i + 1], o.points[i + 2]});
    return out;
}
