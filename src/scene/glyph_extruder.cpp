// Glyph extrusion: outlines loaded through FreeType, flattened, grouped and extruded.
#include "scene/glyph_extruder.h"

#include <SDL/SDL.h>
#include FT_OUTLINE_H

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "app/base/file_access.h"
#include "scene/cap_triangulator.h"

namespace {

// Builds a solid model of one character from a FreeType font. The font file is read through an SDL
// stream, and each contour's quadratic pieces are flattened into points in em units. Contours
// whose bounding boxes overlap are grouped into one shape with its holes. Each group then adds a
// side-wall object joining its two faces, and a cap object whose triangles come from the cap
// triangulator, to the mesh's model. The library handle is shared by every font, so initFreeType
// must succeed before openExtruderFont can.
FT_Library FreeTypeLibrary = nullptr;

// FreeType's stream callback. A call with count 0 is a pure seek that returns 0 on success and
// nonzero on failure. A read returns the number of bytes read, or 0 when the seek or the read
// fails. Offsets go to SDL as absolute positions.
unsigned long streamRead(FT_Stream stream, unsigned long offset, unsigned char* buffer, unsigned long count) {
    SDL_RWops* file = static_cast<SDL_RWops*>(stream->descriptor.pointer);
    if (SDL_RWseek(file, static_cast<int>(offset), RW_SEEK_SET) < 0) return count ? 0 : 1;
    if (count == 0) return 0;
    int read = SDL_RWread(file, buffer, 1, static_cast<int>(count));
    return read < 0 ? 0 : static_cast<unsigned long>(read);
}

struct Point2 {
    float x, y;
};

Point2 midpoint(Point2 a, Point2 b) { return {(a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f}; }

// Only x and y are set; flags keep their default of 0.
void addPoint(Contour& contour, Point2 p) {
    VertexT& v = contour.points.pushBack();
    v.x = p.x;
    v.y = p.y;
}

// Adds the curve's start and its steps - 1 inner points; the end starts the next piece.
void addCurve(Contour& contour, Point2 q0, Point2 q1, Point2 q2, int steps) {
    addPoint(contour, q0);
    for (int k = 1; k < steps; ++k) {
        // These are the quadratic Bezier weights at t = k / steps. With steps 2 the one inner
        // point is 0.25 q0 + 0.5 q1 + 0.25 q2. With steps 0 or 1 only q0 is added, so the curve
        // becomes a straight edge to the next piece.
        float t = static_cast<float>(k) / static_cast<float>(steps);
        float a = (1 - t) * (1 - t), b = 2 * t * (1 - t), c = t * t;
        addPoint(contour, {a * q0.x + b * q1.x + c * q2.x, a * q0.y + b * q1.y + c * q2.y});
    }
}

// Walks a contour's points three at a time, turning every quadratic piece into points. The
// walk starts on an on-curve point when the contour has one: a contour that begins with a
// control point would otherwise lose the curve through it and get a corner at the control point.
void flattenContour(const FT_Outline& outline, int first, int last, float unit, int steps, Contour& contour) {
    int n = last - first + 1;
    // FreeType marks an on-curve point by bit 0 of its tag. A contour with no on-curve point keeps
    // start 0.
    int start = 0;
    while (start < n && !(outline.tags[first + start] & 1)) ++start;
    if (start == n) start = 0;
    // Indices k are relative to start and wrap around the contour. Coordinates are scaled by unit
    // from 26.6 values into em units.
    auto point = [&](int k) {
        int index = first + (start + k) % n;
        return Point2{outline.points[index].x * unit, outline.points[index].y * unit};
    };
    auto on = [&](int k) { return (outline.tags[first + (start + k) % n] & 1) != 0; };
    // A single point becomes a one-point contour; an empty contour adds nothing.
    if (n < 2) {
        if (n == 1) addPoint(contour, point(0));
        return;
    }
    Point2 p0 = point(0), p1 = point(1);
    bool on0 = on(0), on1 = on(1), skip = false;
    // Each pass looks at the window p0, p1, p2, which are points current - 1, current and next,
    // with next wrapping to 0 so the last windows close through the first point. Each piece adds
    // only its start point. An on-on pair gives a straight edge, on-off a curve with p1 as
    // control, and off-off a curve from their implied on-curve midpoint. Off-on adds nothing,
    // because the curve ending at p1 was already added.
    for (int current = 1; current <= n; ++current) {
        int next = current < n - 1 ? current + 1 : 0;
        Point2 p2 = point(next);
        bool on2 = on(next);
        if (skip) {
            skip = false;
        } else if (!on0 && !on1) {
            // When p2 is also off-curve, the curve ends at the midpoint of p1 and p2, which is
            // where the next window's curve starts.
            addCurve(contour, midpoint(p0, p1), p1, on2 ? p2 : midpoint(p1, p2), steps);
            skip = on2;
        } else if (on0 && !on1) {
            addCurve(contour, p0, p1, on2 ? p2 : midpoint(p1, p2), steps);
            skip = on2;
        } else if (on0 && on1) {
            addPoint(contour, p0);
        }
        p0 = p1;
        p1 = p2;
        on0 = on1;
        on1 = on2;
    }
}

void computeBoxes(LetterMesh& mesh) {
    for (Contour& c : mesh.contours) {
        // Boxes start inverted, so a contour without points keeps a box that overlaps nothing and
        // ends up alone in its own group.
        c.minX = c.minY = 100000.0f;
        c.maxX = c.maxY = -100000.0f;
        for (const VertexT& v : c.points) {
            if (v.x < c.minX) c.minX = v.x;
            if (v.y < c.minY) c.minY = v.y;
            if (v.x > c.maxX) c.maxX = v.x;
            if (v.y > c.maxY) c.maxY = v.y;
        }
    }
}

// Boxes that only touch along an edge still count as overlapping.
bool boxesOverlap(const Contour& a, const Contour& b) {
    return !(a.maxX < b.minX || b.maxX < a.minX || a.maxY < b.minY || b.maxY < a.minY);
}

// Both contours receive the union, so a member's box is the group's box at the moment it joined.
void uniteBoxes(Contour& a, Contour& b) {
    float minX = a.minX < b.minX ? a.minX : b.minX, minY = a.minY < b.minY ? a.minY : b.minY;
    float maxX = a.maxX > b.maxX ? a.maxX : b.maxX, maxY = a.maxY > b.maxY ? a.maxY : b.maxY;
    a.minX = b.minX = minX;
    a.minY = b.minY = minY;
    a.maxX = b.maxX = maxX;
    a.maxY = b.maxY = maxY;
}

// Gives every contour a group: a contour starts a group and takes in every unassigned contour
// whose box overlaps its growing box. The scan repeats while the box grows: a font may list a
// hole before its outer contour (the upper bowl of a B), and a second hole passed over while
// the box held only the first would otherwise become a filled shape of its own.
int groupContours(LetterMesh& mesh) {
    for (Contour& c : mesh.contours) c.assigned = 0;
    // Groups are numbered from 0 in the order their first contour appears.
    int groups = 0;
    for (auto* a = mesh.contours.head(); a; a = a->next) {
        if (a->value.assigned) continue;
        a->value.assigned = 1;
        a->value.group = groups;
        // Each pass rescans the whole list, and the loop ends after a pass in which nothing
        // joined.
        for (bool grew = true; grew;) {
            grew = false;
            for (auto* b = mesh.contours.head(); b; b = b->next) {
                if (b == a || b->value.assigned || !boxesOverlap(a->value, b->value)) continue;
                uniteBoxes(a->value, b->value);
                b->value.assigned = 1;
                b->value.group = groups;
                grew = true;
            }
        }
        ++groups;
    }
    return groups;
}

// The band between the two faces along every contour of the group.
void buildSideWalls(LetterMesh& mesh, int group, float depth) {
    // Each point gives two vertices, and its edge to the next point gives two triangles, so vertex
    // and face counts are both twice the group's point total.
    uint32_t total = 0;
    for (const Contour& c : mesh.contours)
        if (c.group == group) total += static_cast<uint32_t>(c.points.size());
    Objet3D* o = mesh.model.addObject();
    if (!o->allocate(2 * total, 2 * total)) return;
    uint32_t base = 0;
    for (const Contour& c : mesh.contours) {
        if (c.group != group) continue;
        uint32_t n = static_cast<uint32_t>(c.points.size()), k = 0;
        for (const VertexT& p : c.points) {
            // The top vertex of point k is 2 * (base + k) and the bottom one follows it. The last
            // point wraps back to the contour's first top vertex, 2 * base. For a three-point
            // contour at base 0, the last faces are (4, 5, 0) and (0, 5, 1).
            uint32_t v = 2 * (base + k);
            // u runs from 0 at the first point to (n - 1) / n at the last; v is 0 on the top edge
            // and 1 on the bottom.
            float u = static_cast<float>(k) / static_cast<float>(n);
            // Glyph y becomes -z, and the faces sit at y = +-depth / 2.
            float top[3] = {p.x, depth / 2, -p.y}, bottom[3] = {p.x, -depth / 2, -p.y};
            for (int a = 0; a < 3; ++a) {
                o->points[v][a] = top[a];
                o->points[v + 1][a] = bottom[a];
            }
            o->texCoords[0][v][0] = o->texCoords[0][v + 1][0] = u;
            o->texCoords[0][v][1] = 0;
            o->texCoords[0][v + 1][1] = 1;
            uint32_t next = k + 1 < n ? v + 2 : 2 * base;
            uint32_t* f = o->faces[v];
            f[0] = v, f[1] = v + 1, f[2] = next;
            f = o->faces[v + 1];
            f[0] = next, f[1] = v + 1, f[2] = next + 1;
            ++k;
        }
        base += n;
    }
    o->setMaterial(mesh.sideMaterial);
}

// Both faces of the group: its contours, last point first, triangulated in the plane y = 0.
void buildCaps(LetterMesh& mesh, int group, float depth, uint16_t character) {
    std::vector<TriVertex> input;
    CList<CLASS_NAME_FIGURE> figures;
    for (const Contour& c : mesh.contours) {
        if (c.group != group) continue;
        CLASS_NAME_FIGURE& figure = figures.pushBack();
        // Points are taken from tail to head, reversing each contour. Positions go into the
        // triangulator's x and z with y = 0, matching the normal below.
        for (auto* n = c.points.tail(); n; n = n->previous) {
            figure.indices.pushBack(static_cast<int>(input.size()));
            input.push_back(TriVertex{{n->value.x, 0.0f, n->value.y}, {0, 0, 0, 0}});
        }
    }
    // Too many points skip the caps entirely, while the side walls already built for this group
    // stay.
    if (static_cast<int>(input.size()) > ExtruderMaxVertices) {
        std::fprintf(stderr, "buildGlyph: character U+%04X: %d outline points exceed the %d-point work arrays; no caps\n",
                     character, static_cast<int>(input.size()), ExtruderMaxVertices);
        return;
    }
    const float normal[3] = {0, 1, 0};
    TriangulatorWork work(ExtruderMaxVertices, ExtruderMaxTriangles);
    // The message appears only on overflow, and the caps are still built from whatever triangles
    // fitted.
    if (!triangulateFigures(figures, input.data(), normal, work) && work.overflow)
        std::fprintf(stderr, "buildGlyph: character U+%04X: the cap does not fit the work arrays\n", character);
    // A group with nothing triangulated gets no cap object.
    int V = work.vertexCount, T = work.triangleCount;
    if (V == 0 || T == 0) return;
    float xmin = 1e9f, xmax = -1e9f, zmin = 1e9f, zmax = -1e9f;
    for (int i = 0; i < V; ++i) {
        float x = work.vertices[i].position[0], z = -work.vertices[i].position[2];
        if (x < xmin) xmin = x;
        if (x > xmax) xmax = x;
        if (z < zmin) zmin = z;
        if (z > zmax) zmax = z;
    }
    // The cap's x and z extent map to 0..1, so with x from -0.2 to 0.6, x = 0.2 gives u = 0.5. A
    // zero extent uses 1, giving 0 along that axis.
    float du = xmax > xmin ? xmax - xmin : 1.0f, dv = zmax > zmin ? zmax - zmin : 1.0f;
    Objet3D* o = mesh.model.addObject();
    if (!o->allocate(2 * V, 2 * T)) return;
    // Top copies take indices 0 to V - 1 and bottom copies V to 2V - 1, with the same texture
    // coordinates.
    for (int i = 0; i < V; ++i) {
        float x = work.vertices[i].position[0], z = -work.vertices[i].position[2];
        float u = (x - xmin) / du, v = (z - zmin) / dv;
        const float top[3] = {x, depth / 2, z}, bottom[3] = {x, -depth / 2, z};
        for (int a = 0; a < 3; ++a) {
            o->points[i][a] = top[a];
            o->points[V + i][a] = bottom[a];
        }
        o->texCoords[0][i][0] = o->texCoords[0][V + i][0] = u;
        o->texCoords[0][i][1] = o->texCoords[0][V + i][1] = v;
    }
    for (int t = 0; t < T; ++t) {
        const uint32_t* in = work.triangles[t].index;
        uint32_t* up = o->faces[t];
        uint32_t* down = o->faces[T + t];
        // Top triangles reverse the triangulator's order and bottom ones keep it, so the two faces
        // wind opposite ways.
        up[0] = in[0], up[1] = in[2], up[2] = in[1];
        down[0] = in[0] + V, down[1] = in[1] + V, down[2] = in[2] + V;
    }
    o->setMaterial(mesh.capMaterial);
}

}  // namespace

// FreeType returns 0 on success.
bool initFreeType() { return FT_Init_FreeType(&FreeTypeLibrary) == 0; }

void doneFreeType() {
    if (FreeTypeLibrary) FT_Done_FreeType(FreeTypeLibrary);
    FreeTypeLibrary = nullptr;
}

bool openExtruderFont(ExtruderFont& font, const char* fileName) {
    closeExtruderFont(font);
    font.file = openReadStream(fileName);
    if (!font.file) return false;
    // The stream size is the number of bytes from the current position to the end. The position is
    // restored before FreeType reads.
    int start = SDL_RWtell(font.file);
    int end = SDL_RWseek(font.file, 0, RW_SEEK_END);
    if (start < 0 || end < start || SDL_RWseek(font.file, start, RW_SEEK_SET) < 0) {
        SDL_RWclose(font.file);
        font.file = nullptr;
        return false;
    }
    // calloc zeroes every stream field not set below.
    font.stream = static_cast<FT_StreamRec*>(std::calloc(1, sizeof(FT_StreamRec)));
    font.stream->size = static_cast<unsigned long>(end - start);
    font.stream->pos = static_cast<unsigned long>(start);
    font.stream->descriptor.pointer = font.file;
    font.stream->read = streamRead;
    font.openArgs = FT_Open_Args();
    font.openArgs.flags = FT_OPEN_STREAM;
    font.openArgs.stream = font.stream;
    // If FreeType refuses the font, the whole open is undone and loaded stays 0.
    if (!FreeTypeLibrary || FT_Open_Face(FreeTypeLibrary, &font.openArgs, 0, &font.face) != 0) {
        std::fprintf(stderr, "Couldn't load Font %s\n", fileName);
        std::free(font.stream);
        font.stream = nullptr;
        SDL_RWclose(font.file);
        font.file = nullptr;
        font.face = nullptr;
        return false;
    }
    font.loaded = 1;
    // From here on the face is kept. A font that is not scalable returns false with loaded still
    // 1, so closeExtruderFont is still needed to release it.
    if (!(font.face->face_flags & FT_FACE_FLAG_SCALABLE)) {
        std::fprintf(stderr, "Font %s is not scalable\n", fileName);
        return false;
    }
    FT_Select_Charmap(font.face, FT_ENCODING_UNICODE);
    // The height is given in 26.6 points; with resolution 0 FreeType uses 72 dpi, so one em is
    // font.size pixels.
    FT_Set_Char_Size(font.face, 0, font.size * 64, 0, 0);
    return true;
}

void closeExtruderFont(ExtruderFont& font) {
    // Closing a font that is not loaded does nothing.
    if (!font.loaded) return;
    FT_Done_Face(font.face);
    font.face = nullptr;
    font.loaded = 0;
    std::free(font.stream);
    font.stream = nullptr;
    SDL_RWclose(font.file);
    font.file = nullptr;
}

void buildGlyph(ExtruderFont& font, uint16_t character, float depth, LetterMesh& mesh) {
    if (!font.loaded) return;
    // A character missing from the charmap gives glyph index 0, whose outline is then extruded.
    FT_UInt index = FT_Get_Char_Index(font.face, character);
    if (FT_Load_Glyph(font.face, index, FT_LOAD_NO_BITMAP) != 0) return;
    FT_GlyphSlot slot = font.face->glyph;
    if (slot->format != FT_GLYPH_FORMAT_OUTLINE) return;
    mesh.glyphIndex = index;
    const FT_Outline& outline = slot->outline;
    // This converts 26.6 coordinates at font.size pixels per em into em units. With size 256,
    // 16384 becomes 16384 / 64 / 256 = 1.0.
    float unit = 1.0f / 64.0f / static_cast<float>(font.size);
    int first = 0;
    for (int c = 0; c < outline.n_contours; ++c) {
        int last = outline.contours[c];
        // contours[c] is the index of contour c's last point. A decreasing or out-of-range entry
        // ends the walk.
        if (last < first || last >= outline.n_points) break;
        // Contours are appended to whatever the mesh already holds, and all of them take part in
        // grouping.
        flattenContour(outline, first, last, unit, font.steps, mesh.contours.pushBack());
        first = last + 1;
    }
    computeBoxes(mesh);
    int groups = groupContours(mesh);
    // Each group adds its side-wall object and then, when it has triangles, its cap object.
    for (int g = 0; g < groups; ++g) {
        buildSideWalls(mesh, g, depth);
        buildCaps(mesh, g, depth, character);
    }
    // Normals are computed over every object once all groups are built.
    mesh.model.computeFlatNormals();
    mesh.model.computeSmoothNormals();
}

void freeGlyph(LetterMesh& mesh) {
    mesh.contours.clear();
    mesh.model.clear();
}
