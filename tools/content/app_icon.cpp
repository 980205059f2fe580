// The game's icon: a golden Q block painted at every size, and the same block as SVG.
#include "app_icon.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <string>

#include "image.h"
#include "text_mask.h"
#include "title_cards.h"

// Nine sizes, each written into its own NxN/apps directory.
const int AppIconSizes[] = {16, 22, 24, 32, 48, 64, 128, 256, 512};
// The element count follows from the array's size, so adding a size needs no other change.
const int AppIconSizeCount = sizeof AppIconSizes / sizeof AppIconSizes[0];

namespace {

// The block's place on an icon of side 1: centre and half-width; the shadow falls below right.
const float BlockX = 0.47f, BlockY = 0.45f, BlockHalf = 0.40f;
// Drawn by both the painted PNGs and the SVG outline.
const char IconLetter = 'Q';

bool makeDirectories(const std::string& path) {
    // Creates every prefix that ends just before a '/', then the whole path. For example, "a/b/c"
    // creates "a", "a/b" and "a/b/c". Starting at index 1 skips an empty prefix for an absolute
    // path, and a directory that already exists is accepted.
    for (size_t i = 1; i <= path.size(); ++i) {
        if (i < path.size() && path[i] != '/') continue;
        if (mkdir(path.substr(0, i).c_str(), 0755) != 0 && errno != EEXIST) {
            std::fprintf(stderr, "writeAppIcons: %s: cannot create the directory\n", path.substr(0, i).c_str());
            return false;
        }
    }
    return true;
}

// The block painted `factor` times larger than `size` on a transparent ground, then averaged
// down with premultiplied alpha so that the edges keep their colour.
Image paintedIcon(TextFont& bold, int size, int factor) {
    // Painting at `factor` times the size and then averaging factor × factor blocks gives the
    // antialiasing.
    const int big = size * factor;
    Image canvas(big, big);
    for (int y = 0; y < big; ++y)
        for (int x = 0; x < big; ++x) canvas.at(x, y) = {0, 0, 0, 0};
    letterBlock(canvas, bold, IconLetter, BlockX * big, BlockY * big, BlockHalf * big, true, 1.0f);
    for (int y = 0; y < big; ++y)
        for (int x = 0; x < big; ++x) {
            Colour& c = canvas.at(x, y);
            // Premultiplies the colour by its alpha so transparent black pixels add nothing to the
            // average. For example, an opaque white pixel averaged with a transparent one gives
            // (0.5, 0.5, 0.5, 0.5), which divides back to white at half alpha, whereas averaging
            // the straight values would give grey.
            c = {c.r * c.a, c.g * c.a, c.b * c.a, c.a};
        }
    Image icon = canvas.downsampled(factor);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            Colour& c = icon.at(x, y);
            // Undoes the premultiplication. Fully transparent pixels are left as they are, which
            // avoids dividing by zero.
            if (c.a > 0) c = {c.r / c.a, c.g / c.a, c.b / c.a, c.a};
        }
    return icon;
}

// --- SVG -----------------------------------------------------------------------------------

struct PathWriter {
    // Path data accumulated so far, with each command and its points appended as text.
    std::string d;
    // Maps font units, where y points up, to SVG units, where y points down.
    float scale, originX, originY;  // font units to icon units (y flipped)
    void point(const FT_Vector* p) {
        char text[64];
        // y is subtracted from the origin because SVG's y axis points down. Coordinates are
        // written with two decimals.
        std::snprintf(text, sizeof text, " %.2f %.2f", originX + p->x * scale, originY - p->y * scale);
        d += text;
    }
};

int moveTo(const FT_Vector* to, void* user) {
    auto* w = static_cast<PathWriter*>(user);
    // A move starts a new contour, so the previous one is closed first. letterPath appends the Z
    // for the last contour.
    if (!w->d.empty()) w->d += " Z";
    w->d += " M";
    w->point(to);
    return 0;
}
int lineTo(const FT_Vector* to, void* user) {
    auto* w = static_cast<PathWriter*>(user);
    w->d += " L";
    w->point(to);
    return 0;
}
int conicTo(const FT_Vector* control, const FT_Vector* to, void* user) {
    auto* w = static_cast<PathWriter*>(user);
    // A conic segment is a quadratic with one control point, which maps directly to SVG's Q
    // command.
    w->d += " Q";
    w->point(control);
    w->point(to);
    return 0;
}
int cubicTo(const FT_Vector* c1, const FT_Vector* c2, const FT_Vector* to, void* user) {
    auto* w = static_cast<PathWriter*>(user);
    w->d += " C";
    w->point(c1);
    w->point(c2);
    w->point(to);
    return 0;
}

// The outline of the icon's letter as SVG path data on a 512-unit icon, placed as the painted
// block places it: centred on its advance, its capitals' middle on the block's centre.
bool letterPath(const std::string& fontPath, std::string& d) {
    FT_Library library;
    if (FT_Init_FreeType(&library) != 0) return false;
    FT_Face face;
    bool ok = FT_New_Face(library, fontPath.c_str(), 0, &face) == 0;
    if (ok) {
        // The letter gets 1.25 times the block's half-width per em: 0.40 × 512 × 1.25 = 256 units.
        // With 2048 font units per em, for example, the scale is 0.125.
        const float side = 512, pixels = BlockHalf * side * 1.25f, scale = pixels / face->units_per_EM;
        // Loading with FT_LOAD_NO_SCALE keeps outlines and metrics in font units, so the scale
        // above applies. The cap height is taken from the top bearing of H.
        ok = FT_Load_Char(face, 'H', FT_LOAD_NO_SCALE) == 0;
        float cap = ok ? face->glyph->metrics.horiBearingY * scale : 0;
        ok = ok && FT_Load_Char(face, IconLetter, FT_LOAD_NO_SCALE) == 0 &&
             face->glyph->format == FT_GLYPH_FORMAT_OUTLINE;
        if (ok) {
            // x starts where the glyph's advance is centred on the block's centre. y is flipped,
            // so a point at cap height lands at BlockY * 512 - cap / 2 and a baseline point at
            // BlockY * 512 + cap / 2, which puts the capitals' middle on the block's centre.
            PathWriter w{"", scale, BlockX * side - face->glyph->metrics.horiAdvance * scale / 2, BlockY * side + cap / 2};
            // Shift and delta are zero, so FreeType passes the points through unchanged.
            FT_Outline_Funcs funcs = {moveTo, lineTo, conicTo, cubicTo, 0, 0};
            // An outline that yields no path data counts as a failure. `d` is filled either way,
            // but the caller uses it only when the result is true.
            ok = FT_Outline_Decompose(&face->glyph->outline, &funcs, &w) == 0 && !w.d.empty();
            d = w.d + " Z";
        }
        FT_Done_Face(face);
    }
    FT_Done_FreeType(library);
    return ok;
}

// The block as vectors, in the painted icon's colours: a blurred shadow, the face with its
// vertical shading and a highlight towards the light (upper left), the engraved letter.
bool writeSvgIcon(const std::string& path, const std::string& fontPath) {
    std::string d;
    if (!letterPath(fontPath, d)) {
        std::fprintf(stderr, "writeAppIcons: %s: no outline for the letter %c\n", fontPath.c_str(), IconLetter);
        return false;
    }
    // On the 512 side, half is 204.8, and the block's corner is 0.47 × 512 - 204.8 = 35.84 by 0.45
    // × 512 - 204.8 = 25.6.
    const float side = 512, half = BlockHalf * side, x = BlockX * side - half, y = BlockY * side - half;
    // The corner radius is 22% of the half-width. `unit` splits the half-width into 49 steps, in
    // which the shadow's blur and offsets and the letter's highlight shift are measured.
    const float radius = half * 0.22f, unit = half / 49;
    FILE* f = std::fopen(path.c_str(), "w");
    if (!f) {
        std::fprintf(stderr, "writeAppIcons: %s: cannot write the icon\n", path.c_str());
        return false;
    }
    // The %% in the filter bounds prints a literal percent sign. The letter path is drawn twice: a
    // pale copy shifted by (unit, 2 unit) at half opacity, then the dark letter on top, so a light
    // edge shows below and to the right.
    std::fprintf(f,
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"512\" height=\"512\" viewBox=\"0 0 512 512\">\n"
        "  <title>Quorvane</title>\n"
        "  <defs>\n"
        "    <linearGradient id=\"face\" x1=\"0\" y1=\"0\" x2=\"0\" y2=\"1\">\n"
        "      <stop offset=\"0\" stop-color=\"#ffcc66\"/>\n"
        "      <stop offset=\"0.5\" stop-color=\"#f9be5f\"/>\n"
        "      <stop offset=\"1\" stop-color=\"#e6963b\"/>\n"
        "    </linearGradient>\n"
        "    <linearGradient id=\"light\" x1=\"0\" y1=\"0\" x2=\"1\" y2=\"1\">\n"
        "      <stop offset=\"0\" stop-color=\"#ffffff\" stop-opacity=\"0.45\"/>\n"
        "      <stop offset=\"0.45\" stop-color=\"#ffffff\" stop-opacity=\"0\"/>\n"
        "      <stop offset=\"1\" stop-color=\"#000000\" stop-opacity=\"0.25\"/>\n"
        "    </linearGradient>\n"
        "    <filter id=\"shadow\" x=\"-20%%\" y=\"-20%%\" width=\"140%%\" height=\"140%%\">\n"
        "      <feGaussianBlur stdDeviation=\"%.1f\"/>\n"
        "    </filter>\n"
        "  </defs>\n"
        "  <rect x=\"%.1f\" y=\"%.1f\" width=\"%.1f\" height=\"%.1f\" rx=\"%.1f\" fill=\"#000000\" opacity=\"0.65\" filter=\"url(#shadow)\"/>\n"
        "  <rect x=\"%.1f\" y=\"%.1f\" width=\"%.1f\" height=\"%.1f\" rx=\"%.1f\" fill=\"url(#face)\"/>\n"
        "  <rect x=\"%.1f\" y=\"%.1f\" width=\"%.1f\" height=\"%.1f\" rx=\"%.1f\" fill=\"url(#light)\"/>\n"
        "  <path transform=\"translate(%.1f %.1f)\" fill=\"#fffff2\" opacity=\"0.5\" d=\"%s\"/>\n"
        "  <path fill=\"#5c2608\" d=\"%s\"/>\n"
        "</svg>\n",
        8 * unit, x + 6 * unit, y + 11 * unit, 2 * half, 2 * half, radius, x, y, 2 * half, 2 * half, radius, x, y,
        2 * half, 2 * half, radius, unit, 2 * unit, d.c_str(), d.c_str());
    // ferror catches a failed fprintf. The close can still fail when flushing, so both results are
    // checked.
    bool ok = std::ferror(f) == 0;
    if (std::fclose(f) != 0) ok = false;
    if (!ok) std::fprintf(stderr, "writeAppIcons: %s: cannot write the icon\n", path.c_str());
    return ok;
}

}  // namespace

bool writeAppIcons(const std::string& directory, const std::string& boldFont) {
    // A slash is appended unless the directory is empty or already ends in one. An empty directory
    // writes relative paths such as "16x16/apps".
    std::string root = directory.empty() || directory.back() == '/' ? directory : directory + "/";
    TextFont bold;
    if (!bold.open(boldFont)) return false;
    for (int i = 0; i < AppIconSizeCount; ++i) {
        const int size = AppIconSizes[i];
        std::string dir = root + std::to_string(size) + "x" + std::to_string(size) + "/apps";
        if (!makeDirectories(dir)) return false;
        // The supersampling factor shrinks as the size grows, so 16 px paints at 128, and 128, 256
        // and 512 each paint at 1024.
        int factor = size >= 512 ? 2 : size >= 256 ? 4 : 8;
        if (!paintedIcon(bold, size, factor).saveRgba(dir + "/quorvane.png")) {
            std::fprintf(stderr, "writeAppIcons: %s/quorvane.png: cannot write the image\n", dir.c_str());
            return false;
        }
    }
    std::string scalable = root + "scalable/apps";
    // The SVG is written only after every PNG succeeds. It loads the outline from `boldFont`
    // through its own FreeType library, separately from `bold`.
    return makeDirectories(scalable) && writeSvgIcon(scalable + "/quorvane.svg", boldFont);
}
