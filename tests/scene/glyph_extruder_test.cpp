// Extruded letters: contour flattening, grouping, and caps that cover exactly the glyph.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "game/level_file.h"
#include "scene/glyph_extruder.h"

namespace {

const std::string FontPath = std::string(QV_DATA_DIR) + "/DejaVuSans-Bold.ttf";
const float Depth = 0.15f;

class Extruder : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(initFreeType()); }
    static void TearDownTestSuite() { doneFreeType(); }
    void open(int steps) {
        font.steps = steps;
        font.size = 256;
        ASSERT_TRUE(openExtruderFont(font, FontPath.c_str()));
    }
    void TearDown() override { closeExtruderFont(font); }
    ExtruderFont font;
};

float signedArea(const Contour& c) {
    double sum = 0;
    for (auto* n = c.points.head(); n; n = n->next) {
        const VertexT& a = n->value;
        const VertexT& b = n->next ? n->next->value : c.points.head()->value;
        sum += static_cast<double>(a.x) * b.y - static_cast<double>(b.x) * a.y;
    }
    return static_cast<float>(sum * 0.5);
}

// Non-zero winding number of point (x, y) against every contour of the letter.
int winding(const LetterMesh& m, double x, double y) {
    int w = 0;
    for (const Contour& c : m.contours) {
        for (auto* n = c.points.head(); n; n = n->next) {
            const VertexT& a = n->value;
            const VertexT& b = n->next ? n->next->value : c.points.head()->value;
            double cross = (b.x - a.x) * (y - a.y) - (x - a.x) * (b.y - a.y);
            if (a.y <= y && b.y > y && cross > 0) ++w;
            if (a.y > y && b.y <= y && cross < 0) --w;
        }
    }
    return w;
}

struct CapFigures {
    double topArea = 0;
    int topTriangles = 0;
    int degenerate = 0;
    int outside = 0;      // top-cap triangles whose centre lies outside the glyph
    int wrongFacing = 0;  // cap faces whose normal does not point away from the letter
};

// Walks every cap triangle (all three corners on one face) of the model.
CapFigures measureCaps(const LetterMesh& m) {
    CapFigures f;
    for (const Objet3D& o : m.model.objects) {
        for (uint32_t t = 0; t < o.nbFaces; ++t) {
            const float* p[3] = {o.points[o.faces[t][0]], o.points[o.faces[t][1]], o.points[o.faces[t][2]]};
            bool top = p[0][1] > 0 && p[1][1] > 0 && p[2][1] > 0;
            bool bottom = p[0][1] < 0 && p[1][1] < 0 && p[2][1] < 0;
            if (!top && !bottom) continue;
            double area = 0.5 * std::fabs((p[1][0] - p[0][0]) * (p[2][2] - p[0][2]) -
                                          (p[2][0] - p[0][0]) * (p[1][2] - p[0][2]));
            if (area < 1e-9) ++f.degenerate;
            if ((top && o.faceNormals[t][1] <= 0) || (bottom && o.faceNormals[t][1] >= 0)) ++f.wrongFacing;
            if (!top) continue;
            f.topArea += area;
            ++f.topTriangles;
            double cx = (p[0][0] + p[1][0] + p[2][0]) / 3, cy = -(p[0][2] + p[1][2] + p[2][2]) / 3;
            if (winding(m, cx, cy) == 0) ++f.outside;
        }
    }
    return f;
}

// Every character a level can show: the letter sets of both shipped level sets, plus A-Z.
std::vector<uint16_t> shippedCharacters() {
    std::set<uint16_t> all;
    for (const char* file : {"english.lvl", "french.lvl"}) {
        std::string path = std::string(QV_DATA_DIR) + "/level/" + file;
        EXPECT_TRUE(loadLevelFile(path.c_str())) << path;
        for (int i = 0; i < LevelSet.letterCount; ++i) all.insert(LevelSet.letters[i]);
    }
    clearLevelSet();
    for (uint16_t c = 'A'; c <= 'Z'; ++c) all.insert(c);
    return std::vector<uint16_t>(all.begin(), all.end());
}

// The caps of every shipped character, at every detail, cover the flattened glyph exactly:
// same area (outer contours minus holes) within 0.5 %, nothing outside it, no sliver.
TEST_F(Extruder, CapsCoverExactlyTheGlyphOfEveryShippedCharacter) {
    std::vector<uint16_t> characters = shippedCharacters();
    ASSERT_GT(characters.size(), 26u);
    for (int steps = 0; steps <= 3; ++steps) {
        open(steps);
        for (uint16_t ch : characters) {
            LetterMesh m;
            buildGlyph(font, ch, Depth, m);
            double enclosed = 0;
            for (const Contour& c : m.contours) enclosed -= signedArea(c);
            CapFigures f = measureCaps(m);
            SCOPED_TRACE(testing::Message() << "U+" << std::hex << ch << std::dec << " steps " << steps);
            ASSERT_GT(enclosed, 0.01);
            EXPECT_NEAR(f.topArea, enclosed, 0.005 * enclosed);
            EXPECT_EQ(f.outside, 0);
            EXPECT_EQ(f.degenerate, 0);
            EXPECT_EQ(f.wrongFacing, 0);
            freeGlyph(m);
        }
        closeExtruderFont(font);
    }
}

// Side walls face outward: a step along each wall's normal leaves the glyph, a step against
// it enters it.
TEST_F(Extruder, SideWallsFaceOutward) {
    open(2);
    for (uint16_t ch : {u'O', u'B', u'g', u'\u00C9', u'%'}) {
        LetterMesh m;
        buildGlyph(font, ch, Depth, m);
        int wrong = 0, checked = 0;
        for (const Objet3D& o : m.model.objects) {
            for (uint32_t t = 0; t < o.nbFaces; ++t) {
                const float* p[3] = {o.points[o.faces[t][0]], o.points[o.faces[t][1]], o.points[o.faces[t][2]]};
                if ((p[0][1] > 0) == (p[1][1] > 0) && (p[1][1] > 0) == (p[2][1] > 0)) continue;
                const float* n = o.faceNormals[t];
                double nx = n[0], ny = -n[2], length = std::sqrt(nx * nx + ny * ny);
                if (length < 0.5) continue;
                double cx = (p[0][0] + p[1][0] + p[2][0]) / 3, cy = -(p[0][2] + p[1][2] + p[2][2]) / 3;
                const double step = 1e-3;
                ++checked;
                if (winding(m, cx + nx / length * step, cy + ny / length * step) != 0 ||
                    winding(m, cx - nx / length * step, cy - ny / length * step) == 0)
                    ++wrong;
            }
        }
        EXPECT_GT(checked, 8) << static_cast<int>(ch);
        EXPECT_LE(wrong, checked / 50) << "U+" << std::hex << ch;
        freeGlyph(m);
    }
}

TEST_F(Extruder, LetterOIsOneGroupWithTheHoleBridgedIntoARing) {
    open(2);
    LetterMesh m;
    buildGlyph(font, 'O', Depth, m);
    ASSERT_EQ(m.contours.size(), 2u);
    for (const Contour& c : m.contours) EXPECT_EQ(c.group, 0);
    EXPECT_EQ(m.model.objectCount, 2u);  // one side band, one pair of caps
    // The hole stays empty: the middle of the O is outside every cap triangle.
    EXPECT_EQ(winding(m, 0.4, 0.37), 0);
    EXPECT_EQ(measureCaps(m).outside, 0);
    freeGlyph(m);
    EXPECT_EQ(m.model.objectCount, 0u);
    EXPECT_TRUE(m.contours.empty());
}

// The B lists its upper hole before its outer contour: all three contours still form one
// shape and both bowls stay open.
TEST_F(Extruder, LetterBKeepsBothHolesOpen) {
    open(2);
    LetterMesh m;
    buildGlyph(font, 'B', Depth, m);
    ASSERT_EQ(m.contours.size(), 3u);
    for (const Contour& c : m.contours) EXPECT_EQ(c.group, 0);
    EXPECT_EQ(m.model.objectCount, 2u);
    CapFigures f = measureCaps(m);
    EXPECT_EQ(f.outside, 0);
    EXPECT_EQ(f.wrongFacing, 0);
}

TEST_F(Extruder, LetterIHasTwoGroupsAndSpaceHasNoGeometry) {
    open(2);
    LetterMesh i;
    buildGlyph(font, 'i', Depth, i);
    ASSERT_EQ(i.contours.size(), 2u);
    EXPECT_NE(i.contours.head()->value.group, i.contours.tail()->value.group);
    EXPECT_EQ(i.model.objectCount, 4u);
    LetterMesh space;
    buildGlyph(font, ' ', Depth, space);
    EXPECT_EQ(space.model.objectCount, 0u);
    EXPECT_TRUE(space.contours.empty());
}

// Each control point adds max(steps, 1) points, each straight edge one: 0 and 1 both draw
// curves as straight edges, 2 adds one point per curve and 3 two.
TEST_F(Extruder, DetailAddsOnePointPerCurvePerStep) {
    for (uint16_t ch : {u'S', u'O', u'@', u'\u00C7'}) {
        size_t points[4] = {};
        int controlPoints = 0;
        for (int steps = 0; steps <= 3; ++steps) {
            open(steps);
            LetterMesh m;
            buildGlyph(font, ch, Depth, m);
            for (const Contour& c : m.contours) points[steps] += c.points.size();
            const FT_Outline& outline = font.face->glyph->outline;
            controlPoints = 0;
            for (int k = 0; k < outline.n_points; ++k) controlPoints += (outline.tags[k] & 1) ? 0 : 1;
            closeExtruderFont(font);
        }
        SCOPED_TRACE(static_cast<int>(ch));
        ASSERT_GT(controlPoints, 0);
        EXPECT_EQ(points[0], points[1]);
        EXPECT_EQ(points[2] - points[1], static_cast<size_t>(controlPoints));
        EXPECT_EQ(points[3] - points[2], static_cast<size_t>(controlPoints));
    }
}

// The exact area of each contour of the loaded TrueType outline: straight edges by the
// shoelace formula, each quadratic piece P0-C-P2 by (2 P0xC + 2 CxP2 + P0xP2) / 6, in em units.
std::vector<double> exactContourAreas(const FT_Outline& o, float unit) {
    std::vector<double> areas;
    int first = 0;
    for (int c = 0; c < o.n_contours; ++c) {
        double area = 0;
        int last = o.contours[c], n = last - first + 1;
        auto pt = [&](int k) {
            const FT_Vector& v = o.points[first + ((k % n) + n) % n];
            return std::pair<double, double>(v.x * unit, v.y * unit);
        };
        auto on = [&](int k) { return (o.tags[first + ((k % n) + n) % n] & 1) != 0; };
        auto cross = [](std::pair<double, double> a, std::pair<double, double> b) {
            return a.first * b.second - a.second * b.first;
        };
        auto mid = [](std::pair<double, double> a, std::pair<double, double> b) {
            return std::pair<double, double>((a.first + b.first) / 2, (a.second + b.second) / 2);
        };
        // Each point's outgoing piece, starting from an on-curve point or the midpoint before it.
        for (int k = 0; k < n; ++k) {
            if (on(k)) {
                if (on(k + 1)) area += cross(pt(k), pt(k + 1)) / 2;
                continue;
            }
            auto p0 = on(k - 1) ? pt(k - 1) : mid(pt(k - 1), pt(k));
            auto p2 = on(k + 1) ? pt(k + 1) : mid(pt(k), pt(k + 1));
            auto ctl = pt(k);
            area += (2 * cross(p0, ctl) + 2 * cross(ctl, p2) + cross(p0, p2)) / 6;
        }
        areas.push_back(area);
        first = last + 1;
    }
    return areas;
}

// Flattened contours follow the real curves, also in glyphs whose contours begin on a control
// point (walked from such a point, the closing curve would become a corner at the control point).
TEST_F(Extruder, FlattenedContoursFollowTheCurvesWhereverTheyStart) {
    open(16);  // fine enough that the chords' own shortfall stays far below the tolerance
    for (uint16_t ch : {u'O', u'S', u'\u0185', u'\u0238', u'\u0239'}) {
        LetterMesh m;
        buildGlyph(font, ch, Depth, m);
        std::vector<double> exact = exactContourAreas(font.face->glyph->outline, 1.0f / 64 / 256);
        ASSERT_EQ(exact.size(), m.contours.size());
        size_t k = 0;
        for (const Contour& c : m.contours) {
            EXPECT_NEAR(signedArea(c), exact[k], 0.002 * std::fabs(exact[k])) << "U+" << std::hex << ch << " contour " << k;
            ++k;
        }
        freeGlyph(m);
    }
}

TEST_F(Extruder, FacesLieAtHalfTheDepthAndTheGlyphLiesFlat) {
    open(2);
    LetterMesh m;
    buildGlyph(font, 'L', Depth, m);
    float lo[3], hi[3];
    m.model.computeBounds(lo, hi);
    EXPECT_FLOAT_EQ(lo[1], -Depth / 2);
    EXPECT_FLOAT_EQ(hi[1], Depth / 2);
    // The glyph stands above the baseline, so it lies at negative z.
    EXPECT_LT(lo[2], -0.5f);
    EXPECT_LE(hi[2], 0.01f);
    EXPECT_GT(m.glyphIndex, 0u);
}

TEST(ExtruderFontFile, MissingOrDamagedFontsAreRefused) {
    ASSERT_TRUE(initFreeType());
    ExtruderFont font;
    EXPECT_FALSE(openExtruderFont(font, "no/such/font.ttf"));
    std::string junk = testing::TempDir() + "junk.ttf";
    FILE* f = std::fopen(junk.c_str(), "wb");
    ASSERT_TRUE(f);
    std::fputs("not a font at all, only some text", f);
    std::fclose(f);
    testing::internal::CaptureStderr();
    EXPECT_FALSE(openExtruderFont(font, junk.c_str()));
    EXPECT_NE(testing::internal::GetCapturedStderr().find("Couldn't load Font " + junk), std::string::npos);
    EXPECT_EQ(font.loaded, 0);
    LetterMesh m;
    buildGlyph(font, 'A', Depth, m);  // a closed font builds nothing
    EXPECT_EQ(m.model.objectCount, 0u);
    doneFreeType();
}

}  // namespace
