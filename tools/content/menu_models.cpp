// The menu backdrop and the title, extruded with the game's own glyph extruder.
#include "menu_models.h"

#include <cmath>
#include <cstdio>
#include <vector>

#include "bevelled_prism.h"
#include "mesh_builder.h"
#include "scene/glyph_extruder.h"

namespace {

const float Pi = 3.14159265f;

}  // namespace

ModelFileWriter curtainModel(bool morph, const std::string& material) {
    const int columns = 56, rows = 36;
    const float halfWidth = 1.7f, halfHeight = 1.15f, depth = -0.7f;
    float phase = morph ? Pi * 0.7f : 0.0f, sway = morph ? 0.8f : 0.0f;
    MeshBuilder m;
    for (int j = 0; j <= rows; ++j)
        for (int i = 0; i <= columns; ++i) {
            float x = -halfWidth + 2 * halfWidth * i / columns, y = halfHeight - 2 * halfHeight * j / rows;
            // Vertical folds that lean with height, and a slow ripple across them.
            float folds = 0.11f * std::sin(2 * Pi * x / 0.6f + phase + 0.7f * std::sin(1.3f * y + sway));
            float ripple = 0.04f * std::sin(2 * Pi * y / 1.2f + 1.5f * x + phase * 0.5f);
            // The texture repeats three times across and twice down.
            m.point({x, y, depth + folds + ripple}, {3.0f * i / columns, 2.0f * j / rows});
        }
    for (int j = 0; j < rows; ++j)
        for (int i = 0; i < columns; ++i) {
            uint32_t a = j * (columns + 1) + i, b = a + 1, c = a + columns + 1, d = c + 1;
            m.face(a, b, d, {0, 0, 1});
            m.face(a, d, c, {0, 0, 1});
        }
    ModelFileWriter file;
    file.add(m.object("fondmenu", material));
    return file;
}

namespace {

struct LogoLayout {
    float letterDepth = 0.2f;
    float rowGap = 0.72f;      // between the baseline of QUOR and the cap line of VANE
    float capHeight = 0.73f;
    float tracking = -0.03f;   // added to each advance
    float letterArc = 0.08f;   // letters: z = -letterArc * x^2
    float barArc = 0.2f;       // the bar: z = -barArc * x^2
    float barDepth = 0.14f;
    float wave = 0;            // vertical wave of the letters (morph)
};

// Letter placement on the arc: the glyph's local frame turned to follow the curve at its centre.
struct Placement {
    float centreX, baseY, centreZ, cosA, sinA;
    float shiftY;
};

Vec3 placePoint(const Placement& p, float localX, float glyphY, float depth) {
    float x = p.centreX + localX * p.cosA + depth * p.sinA;
    float z = p.centreZ - localX * p.sinA + depth * p.cosA;
    return {x, p.baseY + glyphY + p.shiftY, z};
}

// Appends one extruded character; its glyph-space mesh has x = glyph x, y = extrusion, z = -glyph y.
// Returns the advance in em.
float appendLetter(ExtruderFont& font, char c, float penX, float baseY, float shiftY, const LogoLayout& layout,
                   MeshBuilder& out, float& width) {
    LetterMesh mesh;
    buildGlyph(font, static_cast<uint16_t>(c), layout.letterDepth, mesh);
    float advance = font.face->glyph->advance.x / 64.0f / font.size;
    width = advance;
    float centreX = penX + advance / 2;
    float slope = 2 * layout.letterArc * centreX, length = std::sqrt(1 + slope * slope);
    Placement p = {centreX, baseY, -layout.letterArc * centreX * centreX, 1 / length, slope / length, shiftY};
    for (const Objet3D& o : mesh.model.objects) {
        uint32_t base = static_cast<uint32_t>(out.pointCount());
        for (uint32_t i = 0; i < o.nbPoints; ++i)
            out.point(placePoint(p, o.points[i][0] - advance / 2, -o.points[i][2], o.points[i][1]), {0, 0});
        // A proper rotation keeps the extruder's winding.
        for (uint32_t f = 0; f < o.nbFaces; ++f) out.rawFace(base + o.faces[f][0], base + o.faces[f][1], base + o.faces[f][2]);
    }
    freeGlyph(mesh);
    return advance + layout.tracking;
}

float rowWidth(ExtruderFont& font, const char* text, const LogoLayout& layout) {
    float width = 0;
    for (const char* c = text; *c; ++c) {
        FT_Load_Char(font.face, static_cast<FT_ULong>(*c), FT_LOAD_NO_BITMAP);
        width += font.face->glyph->advance.x / 64.0f / font.size + layout.tracking;
    }
    return width - layout.tracking;
}

// The bar between the rows: a slim band with pointed ends and a lozenge in the middle, its
// long edges cut into short pieces so that it can bend back along its arc.
Outline barOutline(float halfLength) {
    const float half = 0.05f, tipRun = 0.14f, lozengeHalfWidth = 0.32f, lozengeHalfHeight = 0.2f, step = 0.1f;
    std::vector<Vec2> upper;  // from the left tip to the right tip along the top (v = -glyph y)
    upper.push_back({-halfLength, 0});
    auto run = [&](float from, float to, float v) {
        int pieces = static_cast<int>(std::ceil((to - from) / step));
        for (int k = 0; k <= pieces; ++k) upper.push_back({from + (to - from) * k / pieces, v});
    };
    run(-halfLength + tipRun, -lozengeHalfWidth, -half);
    upper.push_back({0, -lozengeHalfHeight});
    run(lozengeHalfWidth, halfLength - tipRun, -half);
    upper.push_back({halfLength, 0});
    Outline o;
    o.points = upper;
    for (size_t i = upper.size() - 2; i >= 1; --i) o.points.push_back({upper[i].u, -upper[i].v});
    o.open.assign(o.points.size(), false);
    return o;
}

void appendBar(float halfLength, float centreY, const LogoLayout& layout, MeshBuilder& out) {
    PrismShape shape;
    shape.bottom = 0;
    shape.top = layout.barDepth / 2;
    shape.bevel = 0.03f;
    shape.topKind = PrismTop::Fan;
    MeshBuilder upper, lower;
    buildBevelledPrism(barOutline(halfLength), shape, upper, upper);
    lower = upper;
    lower.mirrorY();
    upper.append(lower);
    // (x, extrusion, -glyph y) -> (x, glyph y, extrusion), then bent back along the arc.
    for (size_t i = 0; i < upper.pointCount(); ++i) {
        Vec3 p = upper.pointAt(i);
        upper.setPoint(i, {p.x, centreY - p.z, p.y - layout.barArc * p.x * p.x});
    }
    out.append(upper);
}

}  // namespace

namespace {

// The title's mesh for one layout; false when the font cannot be read.
bool buildTitle(const std::string& fontPath, const LogoLayout& layout, MeshBuilder& logo) {
    ExtruderFont font;
    font.size = 256;
    font.steps = 3;
    if (!initFreeType() || !openExtruderFont(font, fontPath.c_str())) {
        fprintf(stderr, "logoModels: %s: cannot open the font\n", fontPath.c_str());
        closeExtruderFont(font);
        return false;
    }
    const char* rows[2] = {"QUOR", "VANE"};
    float baselines[2] = {layout.rowGap / 2, -layout.rowGap / 2 - layout.capHeight};
    float widest = 0;
    int index = 0;
    for (int r = 0; r < 2; ++r) {
        float width = rowWidth(font, rows[r], layout);
        widest = std::fmax(widest, width);
        float pen = -width / 2, advance = 0;
        for (const char* c = rows[r]; *c; ++c, ++index) {
            float shift = layout.wave * std::sin(index * 1.4f);
            pen += appendLetter(font, *c, pen, baselines[r], shift, layout, logo, advance);
        }
    }
    appendBar(widest / 2 + 0.08f, 0, layout, logo);
    closeExtruderFont(font);
    doneFreeType();
    return true;
}

}  // namespace

bool logoModels(const std::string& fontPath, const std::string& material, ModelFileWriter& logoFile,
                ModelFileWriter& morphFile) {
    LogoLayout rest, pulse;
    pulse.letterDepth *= 1.35f;
    pulse.barArc *= 0.4f;
    pulse.wave = 0.06f;
    MeshBuilder logo, morph;
    if (!buildTitle(fontPath, rest, logo) || !buildTitle(fontPath, pulse, morph)) return false;

    float lo[3] = {1e9f, 1e9f, 1e9f}, hi[3] = {-1e9f, -1e9f, -1e9f};
    for (size_t i = 0; i < logo.pointCount(); ++i) {
        Vec3 p = logo.pointAt(i);
        const float c[3] = {p.x, p.y, p.z};
        for (int a = 0; a < 3; ++a) lo[a] = std::fmin(lo[a], c[a]), hi[a] = std::fmax(hi[a], c[a]);
    }
    // Texture: the front mapped once over the whole title, so the gold runs from top to bottom.
    for (MeshBuilder* m : {&logo, &morph})
        for (size_t i = 0; i < m->pointCount(); ++i) {
            Vec3 p = m->pointAt(i);
            m->setUv(i, {(p.x - lo[0]) / (hi[0] - lo[0]), (hi[1] - p.y) / (hi[1] - lo[1])});
        }
    // The menu stretches the title's box to the same size on every axis. Two points that no
    // face uses widen the box to a cube around the title, so the letters keep their shape.
    float side = std::fmax(hi[0] - lo[0], std::fmax(hi[1] - lo[1], hi[2] - lo[2])) / 2;
    for (MeshBuilder* m : {&logo, &morph})
        for (float sign : {-1.0f, 1.0f})
            m->point({(lo[0] + hi[0]) / 2 + sign * side, (lo[1] + hi[1]) / 2 + sign * side, (lo[2] + hi[2]) / 2 + sign * side},
                     {0, 0});
    logoFile.add(logo.object("logo", material));
    morphFile.add(morph.object("logo", material));
    return true;
}
