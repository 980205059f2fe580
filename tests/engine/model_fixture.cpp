// Model helpers for the engine tests.
#include "model_fixture.h"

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
