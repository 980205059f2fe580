// The intro's 3D logo: the word QUOR / VANE extruded with a bevel on both faces, split into
// faces, bevels and sides, and the spot textures that its env-mapped materials reflect.
#include "ui/intro_logo.h"

#include <array>
#include <cmath>

#include "engine/model3d.h"
#include "scene/cap_triangulator.h"
#include "scene/glyph_extruder.h"

namespace {

// Layout of the word, in em units of the font unless said otherwise.
const char* const LogoRows[2] = {"QUOR", "VANE"};
const float LetterDepth = 0.26f;   // front face to back face
const float BevelWidth = 0.035f;   // inward and in depth
const float Tracking = -0.02f;     // added to every advance (DejaVu spaces its capitals widely)
const float RowGap = 0.24f;        // from the first row's baseline to the second row's cap line
const float LogoWidth = 1.9f;      // world width of the wider row
const float LetterArc = 0.12f;     // letters stand on the arc z = -LetterArc * x^2 (world units)
const int CurveSteps = 5;          // straight pieces per outline curve

struct Vec2 {
    float x, y;
};

Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
Vec2 operator*(Vec2 a, float s) { return {a.x * s, a.y * s}; }
float dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
Vec2 unit(Vec2 a) {
    float length = std::sqrt(dot(a, a));
    return length > 0 ? a * (1 / length) : Vec2{0, 0};
}

// One closed outline of a glyph (em units, y up) with the filled side on its right, and the
// same outline moved inward by the bevel's width.
struct Ring {
    std::vector<Vec2> outer;
    std::vector<Vec2> inset;
    int group = 0;
};

bool samePlace(Vec2 a, Vec2 b) { return std::fabs(a.x - b.x) < 1e-5f && std::fabs(a.y - b.y) < 1e-5f; }

// The outline's points without repeats and without points in the middle of a straight run:
// the cap triangulator would lay flat triangles along such a run, which leave the faces and
// the bevels meeting on different edges.
std::vector<Vec2> ringPoints(const Contour& contour) {
    std::vector<Vec2> points;
    for (const VertexT& v : contour.points) {
        Vec2 p = {v.x, v.y};
        if (points.empty() || !samePlace(p, points.back())) points.push_back(p);
    }
    while (points.size() > 1 && samePlace(points.front(), points.back())) points.pop_back();
    for (size_t k = 0; points.size() > 3 && k < points.size();) {
        size_t n = points.size();
        Vec2 in = unit(points[k] - points[(k + n - 1) % n]), out = unit(points[(k + 1) % n] - points[k]);
        if (std::fabs(in.x * out.y - in.y * out.x) < 1e-4f && dot(in, out) > 0)
            points.erase(points.begin() + static_cast<long>(k));
        else
            ++k;
    }
    return points;
}

float signedArea(const std::vector<Vec2>& points) {
    float area = 0;
    for (size_t i = 0, j = points.size() - 1; i < points.size(); j = i++)
        area += points[j].x * points[i].y - points[i].x * points[j].y;
    return area / 2;
}

// Each point moved to the filled side (the right of the walk) by `width`, along the bisector of
// its two edges; the mitre of a sharp corner is cut at three widths.
std::vector<Vec2> insetRing(const std::vector<Vec2>& ring, float width) {
    size_t n = ring.size();
    std::vector<Vec2> out(n);
    for (size_t k = 0; k < n; ++k) {
        Vec2 in = unit(ring[k] - ring[(k + n - 1) % n]), next = unit(ring[(k + 1) % n] - ring[k]);
        Vec2 right1 = {in.y, -in.x}, right2 = {next.y, -next.x};
        Vec2 bisector = unit(right1 + right2);
        if (dot(bisector, bisector) == 0) bisector = right1;
        float c = dot(bisector, right1);
        out[k] = ring[k] + bisector * (width / (c > 1.0f / 3 ? c : 1.0f / 3));
    }
    return out;
}

// The rings of one glyph, turned so that the filled side is always on the right (the
// TrueType way; outlines wound the other way are reversed).
std::vector<Ring> glyphRings(const LetterMesh& letter) {
    std::vector<Ring> rings;
    float total = 0;
    for (const Contour& c : letter.contours) {
        Ring r;
        r.outer = ringPoints(c);
        r.group = c.group;
        if (r.outer.size() < 3) continue;
        total += signedArea(r.outer);
        rings.push_back(r);
    }
    for (Ring& r : rings) {
        if (total > 0) r.outer.assign(r.outer.rbegin(), r.outer.rend());
        r.inset = insetRing(r.outer, BevelWidth);
    }
    return rings;
}

// Twice the signed area of a triangle (positive counter-clockwise, y up).
float turn(Vec2 a, Vec2 b, Vec2 c) { return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x); }

bool flat(Vec2 a, Vec2 b, Vec2 c) {
    return std::fabs(turn(a, b, c)) <= 1e-6f * std::sqrt(dot(b - a, b - a) * dot(c - a, c - a));
}

using Corners = std::array<uint32_t, 3>;

// The cap's triangles wound clockwise (the front face seen from the front). The triangulator
// lays flat triangles where a hole's edge runs on in line with the outline's (the counter of
// an R beside its stem); each is taken out by splitting the triangle across its long edge at
// its middle corner, so the face still meets the bevel on the same edges.
std::vector<Corners> frontTriangles(const std::vector<Vec2>& at, const std::vector<Corners>& triangles) {
    std::vector<Corners> solid, pending;
    for (const Corners& t : triangles) {
        if (flat(at[t[0]], at[t[1]], at[t[2]]))
            pending.push_back(t);
        else
            solid.push_back(turn(at[t[0]], at[t[1]], at[t[2]]) < 0 ? t : Corners{t[0], t[2], t[1]});
    }
    for (bool progress = true; progress && !pending.empty();) {
        progress = false;
        for (size_t i = 0; i < pending.size(); ++i) {
            // The middle corner b lies between a and c, the ends of the long edge.
            Corners t = pending[i];
            int m = 0;
            for (int k = 1; k < 3; ++k)
                if (dot(at[t[(k + 1) % 3]] - at[t[(k + 2) % 3]], at[t[(k + 1) % 3]] - at[t[(k + 2) % 3]]) >
                    dot(at[t[(m + 1) % 3]] - at[t[(m + 2) % 3]], at[t[(m + 1) % 3]] - at[t[(m + 2) % 3]]))
                    m = k;
            uint32_t b = t[m], a = t[(m + 1) % 3], c = t[(m + 2) % 3];
            for (Corners& n : solid) {
                int ka = -1, kc = -1;
                for (int k = 0; k < 3; ++k) ka = n[k] == a ? k : ka, kc = n[k] == c ? k : kc;
                if (ka < 0 || kc < 0) continue;
                uint32_t d = n[3 - ka - kc];
                if (flat(at[a], at[b], at[d]) || flat(at[b], at[c], at[d])) continue;
                Corners first = {a, b, d}, second = {b, c, d};
                n = turn(at[a], at[b], at[d]) < 0 ? first : Corners{a, d, b};
                solid.push_back(turn(at[b], at[c], at[d]) < 0 ? second : Corners{b, d, c});
                pending.erase(pending.begin() + static_cast<long>(i));
                progress = true;
                break;
            }
            if (progress) break;
        }
    }
    return solid;
}

// Writes into the logo mesh: glyph coordinates (em, y up) placed by the pen and baseline,
// scaled to world units, turned to face out of the arc the letters stand on, and stored with
// y growing downward.
struct LogoWriter {
    LogoMesh& mesh;
    float scale;
    float penX = 0, baseY = 0;
    // The current letter's place on the arc: its centre and the turn about the vertical axis.
    float centreX = 0, centreZ = 0, cosTurn = 1, sinTurn = 0;

    // Places the next letter, `advance` em wide, at the pen.
    void placeLetter(float advance) {
        centreX = (penX + advance / 2) * scale;
        centreZ = -LetterArc * centreX * centreX;
        float slope = 2 * LetterArc * centreX, length = std::sqrt(1 + slope * slope);
        cosTurn = 1 / length;
        sinTurn = slope / length;
    }

    uint32_t point(Vec2 p, float depth) {
        uint32_t index = mesh.pointCount();
        float x = (penX + p.x) * scale - centreX, z = depth * scale;
        mesh.points.insert(mesh.points.end(), {centreX + x * cosTurn + z * sinTurn, -(baseY + p.y) * scale,
                                               centreZ - x * sinTurn + z * cosTurn});
        return index;
    }
    void triangle(uint32_t a, uint32_t b, uint32_t c, int group) { mesh.triangles.push_back({{a, b, c}, group}); }

    // The band from ring `upper` at depth `upperDepth` to ring `lower` at `lowerDepth`, facing
    // away from the filled side.
    void band(const std::vector<Vec2>& upper, float upperDepth, const std::vector<Vec2>& lower, float lowerDepth, int group) {
        uint32_t n = static_cast<uint32_t>(upper.size()), base = mesh.pointCount();
        for (uint32_t k = 0; k < n; ++k) {
            point(upper[k], upperDepth);
            point(lower[k], lowerDepth);
        }
        for (uint32_t k = 0; k < n; ++k) {
            uint32_t a = base + 2 * k, b = a + 1, a1 = base + 2 * ((k + 1) % n), b1 = a1 + 1;
            triangle(a, b, a1, group);
            triangle(a1, b, b1, group);
        }
    }

    // Front face (toward the viewer) and back face of one group of inset rings.
    void caps(const std::vector<Ring>& rings, int glyphGroup, float depth) {
        std::vector<TriVertex> input;
        CList<CLASS_NAME_FIGURE> figures;
        for (const Ring& r : rings) {
            if (r.group != glyphGroup) continue;
            CLASS_NAME_FIGURE& figure = figures.pushBack();
            for (size_t k = r.inset.size(); k-- > 0;) {
                figure.indices.pushBack(static_cast<int>(input.size()));
                input.push_back(TriVertex{{r.inset[k].x, 0.0f, r.inset[k].y}, {0, 0, 0, 0}});
            }
        }
        if (input.empty() || static_cast<int>(input.size()) > ExtruderMaxVertices) return;
        const float normal[3] = {0, 1, 0};
        TriangulatorWork work(ExtruderMaxVertices, ExtruderMaxTriangles);
        triangulateFigures(figures, input.data(), normal, work);
        std::vector<Vec2> at;
        for (int i = 0; i < work.vertexCount; ++i) at.push_back({work.vertices[i].position[0], work.vertices[i].position[2]});
        std::vector<Corners> front;
        for (int t = 0; t < work.triangleCount; ++t)
            front.push_back({work.triangles[t].index[0], work.triangles[t].index[1], work.triangles[t].index[2]});
        front = frontTriangles(at, front);
        for (int side = 0; side < 2; ++side) {
            uint32_t base = mesh.pointCount();
            for (Vec2 p : at) point(p, side == 0 ? depth : -depth);
            for (const Corners& t : front) triangle(base + t[0], base + t[side == 0 ? 1 : 2], base + t[side == 0 ? 2 : 1], LogoFaces);
        }
    }

    void letter(const std::vector<Ring>& rings) {
        float half = LetterDepth / 2, edge = half - BevelWidth;
        int groups = 0;
        for (const Ring& r : rings) {
            band(r.inset, half, r.outer, edge, LogoBevels);
            band(r.outer, edge, r.outer, -edge, LogoSides);
            band(r.outer, -edge, r.inset, -half, LogoBevels);
            if (r.group + 1 > groups) groups = r.group + 1;
        }
        for (int g = 0; g < groups; ++g) caps(rings, g, half);
    }
};

float advanceOf(ExtruderFont& font, char c) {
    if (FT_Load_Char(font.face, static_cast<FT_ULong>(static_cast<unsigned char>(c)), FT_LOAD_NO_BITMAP) != 0) return 0;
    return font.face->glyph->advance.x / 64.0f / static_cast<float>(font.size);
}

float rowWidth(ExtruderFont& font, const char* text) {
    float width = 0;
    for (const char* c = text; *c; ++c) width += advanceOf(font, *c) + (c[1] ? Tracking : 0);
    return width;
}

// Cap height of the font in em (the top of the H).
float capHeight(ExtruderFont& font) {
    LetterMesh h;
    buildGlyph(font, 'H', LetterDepth, h);
    float top = 0;
    for (const Contour& c : h.contours) top = c.maxY > top ? c.maxY : top;
    freeGlyph(h);
    return top > 0 ? top : 0.73f;
}

void buildWord(ExtruderFont& font, LogoMesh& mesh) {
    float widths[2] = {rowWidth(font, LogoRows[0]), rowWidth(font, LogoRows[1])};
    float cap = capHeight(font);
    LogoWriter out{mesh, LogoWidth / (widths[0] > widths[1] ? widths[0] : widths[1])};
    // Baselines placed so that the two rows together are centred on y = 0.
    float height = 2 * cap + RowGap;
    float baselines[2] = {height / 2 - cap, -height / 2};
    for (int row = 0; row < 2; ++row) {
        out.penX = -widths[row] / 2;
        out.baseY = baselines[row];
        for (const char* c = LogoRows[row]; *c; ++c) {
            LetterMesh letter;
            out.placeLetter(advanceOf(font, *c));
            buildGlyph(font, static_cast<uint16_t>(*c), LetterDepth, letter);
            out.letter(glyphRings(letter));
            freeGlyph(letter);
            out.penX += advanceOf(font, *c) + Tracking;
        }
    }
}

}  // namespace

bool buildLogoMesh(const char* fontPath, LogoMesh& mesh) {
    mesh.points.clear();
    mesh.triangles.clear();
    if (!initFreeType()) return false;
    ExtruderFont font;
    font.steps = CurveSteps;
    bool opened = openExtruderFont(font, fontPath);
    if (opened) buildWord(font, mesh);
    closeExtruderFont(font);
    doneFreeType();
    return opened && !mesh.triangles.empty();
}

int logoObject(const LogoMesh& mesh, int group, Objet3D& object) {
    std::vector<uint32_t> newIndex(mesh.pointCount(), NoIndex);
    uint32_t points = 0, faces = 0;
    for (const LogoMesh::Triangle& t : mesh.triangles) {
        if (t.group != group) continue;
        ++faces;
        for (uint32_t corner : t.corner)
            if (newIndex[corner] == NoIndex) newIndex[corner] = points++;
    }
    if (faces == 0 || !object.allocate(points, faces)) return 0;
    uint32_t f = 0;
    for (const LogoMesh::Triangle& t : mesh.triangles) {
        if (t.group != group) continue;
        for (int k = 0; k < 3; ++k) object.faces[f][k] = newIndex[t.corner[k]];
        ++f;
    }
    for (uint32_t i = 0; i < mesh.pointCount(); ++i) {
        if (newIndex[i] == NoIndex) continue;
        const float* p = &mesh.points[3 * i];
        float* q = object.points[newIndex[i]];
        q[0] = p[0];
        q[1] = -p[1];
        q[2] = p[2];
    }
    object.normalMode = NormalSmooth;
    return object.computeSmoothNormals();
}

void logoTexel(int x, int y, const float colour[3], unsigned char rgb[3]) {
    int d = ((x - 64) * (x - 64) + (y - 64) * (y - 64)) / 12;
    if (d > 255) d = 255;
    int v = 255 - d;
    int h = v;
    for (int i = 0; i < 4; ++i) h = (h * h) >> 8;
    for (int c = 0; c < 3; ++c) {
        int value = static_cast<int>(std::lround(colour[c] * static_cast<float>(v))) + h;
        rgb[c] = static_cast<unsigned char>(value > 255 ? 255 : value < 0 ? 0 : value);
    }
}
