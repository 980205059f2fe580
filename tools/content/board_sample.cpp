// A sample board built from the theme's pieces, for looking at the theme as a whole.
#include "board_sample.h"

#include <cmath>
#include <cstdio>
#include <map>

#include "mesh_builder.h"
#include "scene/glyph_extruder.h"
#include "theme_models.h"
#include "wall_pieces.h"

namespace {

// '#' wall, '.' floor, a capital letter a block on the floor, '<' an arrow pointing left.
const char* const Layout[] = {
    "#########",
    "#Q..#..R#",
    "#..<U...#",
    "#...##..#",
    "#.O.....#",
    "####...##",
    "#....V..#",
    "#########",
};
// Must match the Layout table, which has 8 rows of 9 characters.
const int Rows = 8, Columns = 9;

// Cells outside the board count as floor, so border walls get no arms pointing off the board.
bool wallAt(int column, int row) {
    return row >= 0 && row < Rows && column >= 0 && column < Columns && Layout[row][column] == '#';
}

// Objects of one model file, merged by material and moved by (dx, dz) cells (scaled by `scale` first).
void merge(const ModelFileWriter& file, float dx, float dy, float dz, std::map<std::string, ModelFileWriter::Object>& into) {
    for (const ModelFileWriter::Object& o : file.objects) {
        // Objects are grouped by material name, so the result holds one object per material, named
        // after that material.
        ModelFileWriter::Object& target = into[o.material];
        target.name = o.material;
        target.material = o.material;
        // New indices are shifted past the points already in the target. For example, with 40
        // points already present, index 0 becomes 40.
        uint32_t base = static_cast<uint32_t>(target.points.size() / 3);
        for (size_t i = 0; i + 2 < o.points.size(); i += 3)
            target.points.insert(target.points.end(), {o.points[i] + dx, o.points[i + 1] + dy, o.points[i + 2] + dz});
        // Texture coordinates are appended unchanged.
        target.uvs.insert(target.uvs.end(), o.uvs.begin(), o.uvs.end());
        for (uint32_t f : o.faces) target.faces.push_back(base + f);
    }
}

// One letter block as the game shows it: extruded with depth 0.15 em, M one cell wide, lying flat.
ModelFileWriter letterBlock(ExtruderFont& font, char c, float scale) {
    LetterMesh mesh;
    buildGlyph(font, static_cast<uint16_t>(c), 0.15f, mesh);
    float lo[3], hi[3];
    mesh.model.computeBounds(lo, hi);
    MeshBuilder m;
    for (const Objet3D& o : mesh.model.objects) {
        uint32_t base = static_cast<uint32_t>(m.pointCount());
        for (uint32_t i = 0; i < o.nbPoints; ++i)
            m.point({(o.points[i][0] - (lo[0] + hi[0]) / 2) * scale, o.points[i][1] * scale,
                     (o.points[i][2] - (lo[2] + hi[2]) / 2) * scale},
                    {o.texCoords[0][i][0], o.texCoords[0][i][1]});
        for (uint32_t f = 0; f < o.nbFaces; ++f) m.rawFace(base + o.faces[f][0], base + o.faces[f][1], base + o.faces[f][2]);
    }
    // Freed once its points and faces have been copied into `m`.
    freeGlyph(mesh);
    ModelFileWriter file;
    file.add(m.object("lettre", "sample_lettre"));
    return file;
}

// The board's sides as the game draws them: one cell high below the floor, the border texture
// repeating once per cell along each side.
ModelFileWriter borderStrip() {
    MeshBuilder m;
    // The board is centred on the origin, running from -4.5 to 4.5 in x and from -4 to 4 in z.
    float x0 = -Columns / 2.0f, x1 = Columns / 2.0f, z0 = -Rows / 2.0f, z1 = Rows / 2.0f;
    const float w = static_cast<float>(Columns), h = static_cast<float>(Rows);
    // Each side runs from y 0 down to -1. u runs to the side's length in cells, so the texture
    // repeats 9 times along the x sides and 8 times along the z sides.
    m.quad({x0, 0, z1}, {x1, 0, z1}, {x1, -1, z1}, {x0, -1, z1}, {0, 0}, {w, 0}, {w, 1}, {0, 1}, {0, 0, 1});
    m.quad({x1, 0, z0}, {x0, 0, z0}, {x0, -1, z0}, {x1, -1, z0}, {0, 0}, {w, 0}, {w, 1}, {0, 1}, {0, 0, -1});
    m.quad({x1, 0, z1}, {x1, 0, z0}, {x1, -1, z0}, {x1, -1, z1}, {0, 0}, {h, 0}, {h, 1}, {0, 1}, {1, 0, 0});
    m.quad({x0, 0, z0}, {x0, 0, z1}, {x0, -1, z1}, {x0, -1, z0}, {0, 0}, {h, 0}, {h, 1}, {0, 1}, {-1, 0, 0});
    ModelFileWriter file;
    file.add(m.object("bordure", "sample_bordure"));
    return file;
}

ModelFileWriter::MaterialRecord material(const char* name, const char* texture, bool lit) {
    ModelFileWriter::MaterialRecord m;
    m.name = name;
    for (int i = 0; i < 3; ++i) m.ambient[i] = 0.45f, m.diffuse[i] = 0.85f, m.third[i] = 0;
    // A lit material is stored as unlit 0.
    m.unlit = lit ? 0 : 1;
    m.texture = texture;
    return m;
}

}  // namespace

bool writeBoardSample(const std::string& path, const std::string& letterFont) {
    ExtruderFont font;
    font.size = 256;
    font.steps = 3;
    if (!initFreeType() || !openExtruderFont(font, letterFont.c_str())) {
        fprintf(stderr, "writeBoardSample: %s: cannot open the font\n", letterFont.c_str());
        return false;
    }
    LetterMesh reference;
    buildGlyph(font, 'M', 0.15f, reference);
    float lo[3], hi[3];
    reference.model.computeBounds(lo, hi);
    // Scales the extruded M to one cell wide. For example, an M 200 units wide gives 0.005.
    float letterScale = 1.0f / (hi[0] - lo[0]);
    freeGlyph(reference);

    WallStyle style;
    style.stoneMaterial = "theme1_mur";
    style.trimMaterial = "theme1_murhaut";
    std::map<std::string, ModelFileWriter::Object> objects;
    for (int row = 0; row < Rows; ++row)
        for (int column = 0; column < Columns; ++column) {
            // Cell centres: column 0 sits at x -4 and column 8 at 4, while row 0 sits at z -3.5.
            float x = column - (Columns - 1) / 2.0f, z = row - (Rows - 1) / 2.0f;
            char cell = Layout[row][column];
            if (cell == '#') {
                // Builds one bit per neighbouring wall, so each wall piece reaches toward the
                // walls next to it.
                unsigned arms = (wallAt(column, row - 1) ? ArmTop : 0u) | (wallAt(column + 1, row) ? ArmRight : 0u) |
                                (wallAt(column, row + 1) ? ArmBottom : 0u) | (wallAt(column - 1, row) ? ArmLeft : 0u);
                merge(wallPiece(arms, style), x, 0, z, objects);
            }
            // The game lays the floor under every cell, walls included.
            merge(groundModel("theme1_sol"), x, 0, z, objects);
            // The arrow and letter blocks are lifted 0.3 above the floor.
            if (cell == '<') merge(arrowModel(ArrowShape(), "sample_fleche"), x, 0.3f, z, objects);
            if (cell >= 'A' && cell <= 'Z') merge(letterBlock(font, cell, letterScale), x, 0.3f, z, objects);
        }
    // The font is closed only after every letter block has been built, and borderStrip does not
    // need it.
    closeExtruderFont(font);
    doneFreeType();
    merge(borderStrip(), 0, 0, 0, objects);

    ModelFileWriter file;
    // std::map orders entries by material name, so the objects come out sorted by material name,
    // not in layout order.
    for (auto& entry : objects) file.add(entry.second);
    file.add(material("theme1_mur", "mur.png", true));
    file.add(material("theme1_murhaut", "murhaut.png", true));
    file.add(material("theme1_sol", "sol.png", true));
    file.add(material("sample_lettre", "objet.png", false));
    file.add(material("sample_bordure", "bordure.png", false));
    // The arrow material has no texture, only an environment texture.
    ModelFileWriter::MaterialRecord chrome = material("sample_fleche", "", false);
    chrome.envTexture = "flecheon.png";
    chrome.shading = 0;
    file.add(chrome);
    // save prints a one-line message itself when the file cannot be written.
    return file.save(path);
}
