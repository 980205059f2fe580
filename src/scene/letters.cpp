// The letters of the loaded theme: extruded meshes with their outlines, and the ground and
// shadow textures printed from the theme's font.
#include "scene/letters.h"

#include <GL/glu.h>
#include <SDL/SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "app/base/settings.h"
#include "engine/gl_font_truetype.h"
#include "engine/gl_screen.h"
#include "engine/gl_texture.h"
#include "game/level_file.h"
#include "scene/theme_settings.h"

// Holds the current level set's letter resources in Letters. buildLetterMeshes extrudes every
// letter, scales it so the capital M spans one cell, places it and gives it top and bottom outline
// strips. buildLetterTextures then prints each letter over the theme's tile image as a ground
// texture and derives a blurred black shadow from it. The texture pass reads Letters.count, which
// the mesh pass sets, so the meshes must be built first. freeLetterMeshes and deleteLetterTextures
// release the two halves independently.
LetterResources Letters;

namespace {

// A letter's scale is this cell size divided by the M's width in em units.
const float CellSize = 0.0625f;
const int Size = LetterTextureSize;

// Sixteen ones on a ring around an empty centre. Summed without division and clamped at 255, this
// spreads coverage outwards: a pixel whose ring touches one pixel of alpha 40 gets 40.
const int RingKernel[7][7] = {
    {0, 0, 1, 1, 1, 0, 0}, {0, 1, 0, 0, 0, 1, 0}, {1, 0, 0, 0, 0, 0, 1}, {1, 0, 0, 0, 0, 0, 1},
    {1, 0, 0, 0, 0, 0, 1}, {0, 1, 0, 0, 0, 1, 0}, {0, 0, 1, 1, 1, 0, 0},
};
// The weights sum to 12, the divisor used with this kernel, so uniform areas keep their value.
// Samples outside the image count as 0, so a 255 border pixel with one neighbour outside becomes
// 255 * 11 / 12 = 233.
const int BlurKernel[3][3] = {{0, 1, 0}, {1, 8, 1}, {0, 1, 0}};

template <int N>
void convolve(unsigned char* alpha, const int (&kernel)[N][N], int divisor) {
    // Reading from a copy keeps every output independent of pixels already written in this pass.
    unsigned char source[Size * Size];
    std::copy(alpha, alpha + Size * Size, source);
    const int half = N / 2;
    for (int y = 0; y < Size; ++y) {
        for (int x = 0; x < Size; ++x) {
            int sum = 0;
            for (int ky = 0; ky < N; ++ky) {
                int sy = y + ky - half;
                if (sy < 0 || sy >= Size) continue;
                for (int kx = 0; kx < N; ++kx) {
                    int sx = x + kx - half;
                    if (sx >= 0 && sx < Size) sum += kernel[ky][kx] * source[sy * Size + sx];
                }
            }
            sum /= divisor;
            alpha[y * Size + x] = static_cast<unsigned char>(sum < 0 ? 0 : sum > 255 ? 255 : sum);
        }
    }
}

// Clamped edges, GL_MODULATE, and mip-maps when the setting asks for them (read from the nearest
// level, like the ground they lie on).
void uploadLetterTexture(GLuint name, GLint internalFormat, GLenum format, const unsigned char* pixels) {
    glBindTexture(GL_TEXTURE_2D, name);
    // GL_CLAMP is the fallback when edge clamping is not supported.
    GLint wrap = EdgeClampSupported ? GL_CLAMP_TO_EDGE : GL_CLAMP;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    GLint filter = Config.mipmapping ? GL_LINEAR_MIPMAP_NEAREST : GL_LINEAR;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, magnificationFilter(filter));
    GLint alignment;
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
    // Rows are tightly packed, so the unpack alignment is set to 1 for this upload and restored
    // afterwards.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (Config.mipmapping)
        gluBuild2DMipmaps(GL_TEXTURE_2D, internalFormat, Size, Size, format, GL_UNSIGNED_BYTE, pixels);
    else
        glTexImage2D(GL_TEXTURE_2D, 0, internalFormat, Size, Size, 0, format, GL_UNSIGNED_BYTE, pixels);
    glPixelStorei(GL_UNPACK_ALIGNMENT, alignment);
}

// An image file as tightly packed 64 x 64 pixels of `bitsPerPixel` (24 or 32); false after a
// one-line message when it cannot be read or has another size.
bool loadTileImage(const std::string& path, int bitsPerPixel, std::vector<unsigned char>& pixels) {
    SDL_Surface* image = loadImage(path.c_str());
    if (!image) {
        std::fprintf(stderr, "Couldn't load texture %s\n", path.c_str());
        return false;
    }
    // The loaded surface is freed at once; only the converted one is kept until its pixels are
    // copied.
    SDL_Surface* converted = convertImage(image, bitsPerPixel);
    SDL_FreeSurface(image);
    if (!converted || converted->w != Size || converted->h != Size) {
        if (converted)
            std::fprintf(stderr, "buildLetterTextures: %s is %dx%d, not %dx%d\n", path.c_str(), converted->w,
                         converted->h, Size, Size);
        SDL_FreeSurface(converted);
        return false;
    }
    int bytes = bitsPerPixel / 8;
    pixels.resize(static_cast<size_t>(Size * Size * bytes));
    SDL_LockSurface(converted);
    // Copying row by row drops any padding the surface pitch adds after each row.
    for (int y = 0; y < Size; ++y) {
        const unsigned char* row = static_cast<const unsigned char*>(converted->pixels) + y * converted->pitch;
        std::copy(row, row + Size * bytes, pixels.begin() + y * Size * bytes);
    }
    SDL_UnlockSurface(converted);
    SDL_FreeSurface(converted);
    return true;
}

// The glyph's coverage (its alpha channel) as one byte per pixel.
std::vector<unsigned char> glyphCoverage(SDL_Surface* glyph) {
    std::vector<unsigned char> coverage(static_cast<size_t>(glyph->w * glyph->h));
    const SDL_PixelFormat* f = glyph->format;
    SDL_LockSurface(glyph);
    for (int y = 0; y < glyph->h; ++y) {
        for (int x = 0; x < glyph->w; ++x) {
            const unsigned char* p = static_cast<const unsigned char*>(glyph->pixels) + y * glyph->pitch + x * f->BytesPerPixel;
            Uint32 value = 0;
            // Only BytesPerPixel bytes are read into value before the alpha mask and shift are
            // applied. A format without an alpha mask counts the whole glyph box as fully covered.
            std::memcpy(&value, p, f->BytesPerPixel < 4 ? f->BytesPerPixel : 4);
            coverage[y * glyph->w + x] = f->Amask ? static_cast<unsigned char>((value & f->Amask) >> f->Ashift) : 255;
        }
    }
    SDL_UnlockSurface(glyph);
    return coverage;
}

// The capital M sets the letters' scale (its width becomes one cell) and their depth placement:
// the middle of its height lands on the middle of the cell. A font whose capitals fill the em
// puts that middle at half an em; with others a fixed half em would push every letter towards
// the next row, into a wall standing there.
struct Reference {
    float width = 0;
    float middle = 0.5f;  // em units, along the glyph's height
};

Reference measureReferenceM(ExtruderFont& font) {
    LetterMesh m;
    buildGlyph(font, 'M', LetterDepth, m);
    Reference r;
    // A font without an M outline leaves width 0, which gives every letter a scale of 0, and keeps
    // middle at half an em.
    if (m.model.objectCount > 0) {
        float lo[3], hi[3];
        m.model.computeBounds(lo, hi);
        r.width = hi[0] - lo[0];
        // Model z is minus glyph y, so the negated z midpoint is the glyph-y midpoint. An M from y
        // = 0 to 0.7 em gives middle 0.35.
        r.middle = -(lo[2] + hi[2]) / 2;
    }
    freeGlyph(m);
    return r;
}

// Places letter i and records its outline on the top face. false when the outline edges
// cannot be computed.
bool placeLetter(int i, float s, float middle) {
    LetterMesh& mesh = Letters.meshes[i];
    const float offset[3] = {0, 0, -middle}, scale[3] = {s, s, s}, origin[3] = {0, 0, 0};
    mesh.model.transform(offset, scale);
    float lo[3] = {0, 0, 0}, hi[3] = {0, 0, 0};
    mesh.model.computeBounds(lo, hi);
    // The centre is measured after scaling but before align, and an empty model uses 0. The
    // outline's x and y are shifted by it below.
    float centre[3] = {(lo[0] + hi[0]) / 2, (lo[1] + hi[1]) / 2, (lo[2] + hi[2]) / 2};
    if (mesh.model.objectCount == 0) centre[0] = centre[1] = centre[2] = 0;
    mesh.model.align(0x1 | 0x2, 0, origin);
    // The crease threshold is the cosine of 45 degrees, about 0.707.
    if (!mesh.model.computeAdjacency() || !mesh.model.computeCreaseEdges(std::cos(3.14159265f / 4))) return false;
    LetterOutline& outline = Letters.outlines[i];
    // Each glyph contour gives one outline contour, empty ones included. Points are scaled by s, z
    // is (-y + middle) * s, and y is the top-face height of half the letter depth, scaled.
    for (const Contour& c : mesh.contours) {
        std::vector<OutlinePoint>& points = outline.contours.emplace_back();
        for (const VertexT& v : c.points)
            points.push_back({v.x * s - centre[0], 0.5f * LetterDepth * s - centre[1], (-v.y + middle) * s});
    }
    buildOutlineStrips(outline);
    return true;
}

}  // namespace

void buildOutlineStrips(LetterOutline& outline) {
    outline.strips.clear();
    outline.stripStarts.clear();
    // Each non-empty contour yields two closed strips, first at +y and then mirrored to -y, each
    // repeating its first point at the end. stripStarts holds every strip's first index plus a
    // final end index. One three-point contour therefore gives 8 points and starts 0, 4, 8, while
    // an outline without points gives just 0.
    for (const std::vector<OutlinePoint>& contour : outline.contours) {
        if (contour.empty()) continue;
        for (float ySign : {1.0f, -1.0f}) {
            outline.stripStarts.push_back(static_cast<int>(outline.strips.size()));
            for (const OutlinePoint& p : contour) outline.strips.push_back({p.x, ySign * p.y, p.z});
            outline.strips.push_back({contour[0].x, ySign * contour[0].y, contour[0].z});
        }
    }
    outline.stripStarts.push_back(static_cast<int>(outline.strips.size()));
}

void filterShadowAlpha(unsigned char* alpha) {
    // The ring first widens the coverage into a halo, then the blur softens its edge.
    convolve(alpha, RingKernel, 1);
    convolve(alpha, BlurKernel, 12);
}

void composeLetterTiles(const unsigned char* tile, const unsigned char* coverage, int glyphWidth, int glyphHeight,
                        const float letterColour[3], unsigned char* shadowAlpha, unsigned char* ground) {
    std::vector<unsigned char> letter(Size * Size * 3, 0);
    std::fill(shadowAlpha, shadowAlpha + Size * Size, 0);
    // The glyph is centred horizontally with its bottom row on row 59, and pixels outside the tile
    // are clipped. A width or height of 0 leaves the shadow empty and the ground equal to the
    // tile.
    int left = (Size - glyphWidth) / 2, top = 60 - glyphHeight;
    for (int gy = 0; gy < glyphHeight; ++gy) {
        int y = top + gy;
        if (y < 0 || y >= Size) continue;
        for (int gx = 0; gx < glyphWidth; ++gx) {
            int x = left + gx;
            if (x < 0 || x >= Size) continue;
            unsigned char a = coverage[gy * glyphWidth + gx];
            shadowAlpha[y * Size + x] = a;
            // Each channel is the coverage times the colour, so with a colour of 1 full coverage
            // gives 255.
            for (int c = 0; c < 3; ++c)
                letter[(y * Size + x) * 3 + c] = static_cast<unsigned char>(std::lround(a * letterColour[c]));
        }
    }
    filterShadowAlpha(shadowAlpha);
    for (int p = 0; p < Size * Size; ++p) {
        int alpha = shadowAlpha[p];
        for (int c = 0; c < 3; ++c) {
            int e = tile[p * 3 + c], l = letter[p * 3 + c];
            // Each ground pixel blends the average of letter and tile over the tile by the
            // filtered alpha. With tile 200 and letter 0, alpha 255 gives 100 and alpha 0 keeps
            // 200, so the halo darkens the tile around the letter.
            ground[p * 3 + c] = static_cast<unsigned char>((((l + e) >> 1) * alpha + e * (255 - alpha)) / 255);
        }
    }
}

bool buildLetterMeshes(const char* themeDirectory, Material* blockMaterial) {
    // Any previous meshes, outlines and letter set are dropped first.
    freeLetterMeshes();
    std::string fontPath = std::string(themeDirectory) + Theme.font;
    ExtruderFont font;
    font.size = 256;
    // Curve subdivisions follow the letter detail setting.
    font.steps = Config.detailLetter;
    if (!openExtruderFont(font, fontPath.c_str())) {
        // Closing after a failed open releases a face that opened but was not scalable.
        closeExtruderFont(font);
        return false;
    }
    int n = LevelSet.letterCount;
    // The mesh array always has at least one element, even for a set without letters.
    Letters.meshes.reset(new LetterMesh[n > 0 ? n : 1]);
    Letters.outlines.assign(static_cast<size_t>(n), LetterOutline());
    Letters.count = n;
    Letters.letterSet.assign(LevelSet.letters, LevelSet.letters + (n > 0 ? n : 0));
    Reference m = measureReferenceM(font);
    // An M 0.8 em wide gives a scale of 0.0625 / 0.8 = 0.078125.
    Letters.scale = m.width > 0 ? CellSize / m.width : 0;
    Letters.middle = m.middle;
    for (int i = 0; i < n; ++i) {
        LetterMesh& mesh = Letters.meshes[i];
        mesh.capMaterial = mesh.sideMaterial = blockMaterial;
        buildGlyph(font, LevelSet.letters[i], LetterDepth, mesh);
    }
    // Placing the letters does not use the font, so it is closed first.
    closeExtruderFont(font);
    for (int i = 0; i < n; ++i) {
        // One failed placement discards every letter built so far.
        if (!placeLetter(i, Letters.scale, Letters.middle)) {
            freeLetterMeshes();
            return false;
        }
    }
    return true;
}

bool buildLetterTextures(const char* themeDirectory) {
    std::string dir = std::string(themeDirectory) + "texture/";
    GLFontTrueType font;
    // The same font file is opened at size 60 for the printed letters.
    if (!openFont(font, (std::string(themeDirectory) + Theme.font).c_str(), 60)) {
        std::fprintf(stderr, "buildLetterTextures: %s%s: the letter font cannot be opened\n", themeDirectory, Theme.font);
        return false;
    }
    std::vector<unsigned char> tile;
    // Without the tile image, no texture is created or changed.
    if (!loadTileImage(dir + "echec.png", 24, tile)) {
        closeFont(font);
        return false;
    }
    int n = Letters.count;
    // Names for every letter are generated before any texture is filled.
    Letters.groundTextures.assign(static_cast<size_t>(n), GLName());
    Letters.shadowTextures.assign(static_cast<size_t>(n), GLName());
    for (int i = 0; i < n; ++i) {
        Letters.groundTextures[i] = genTextureName();
        Letters.shadowTextures[i] = genTextureName();
    }
    // These buffers are reused for every letter: shadow is RGBA, ground RGB, and alpha one byte
    // per pixel.
    std::vector<unsigned char> shadow(Size * Size * 4), ground(Size * Size * 3), alpha(Size * Size);
    for (int i = 0; i < n; ++i) {
        SDL_Surface* glyph = renderGlyph(font, LevelSet.letters[i]);
        // A glyph that cannot be rendered gives empty coverage and size 0, so that letter gets the
        // plain tile and an empty shadow.
        std::vector<unsigned char> coverage = glyph ? glyphCoverage(glyph) : std::vector<unsigned char>();
        composeLetterTiles(tile.data(), coverage.data(), glyph ? glyph->w : 0, glyph ? glyph->h : 0,
                           Theme.groundLetterColor, alpha.data(), ground.data());
        if (glyph) SDL_FreeSurface(glyph);
        for (int p = 0; p < Size * Size; ++p) {
            // The shadow is black, carrying only the filtered alpha.
            shadow[p * 4] = shadow[p * 4 + 1] = shadow[p * 4 + 2] = 0;
            shadow[p * 4 + 3] = alpha[p];
        }
        uploadLetterTexture(Letters.shadowTextures[i], GL_RGBA8, GL_RGBA, shadow.data());
        uploadLetterTexture(Letters.groundTextures[i], GL_RGB8, GL_RGB, ground.data());
    }
    closeFont(font);
    std::vector<unsigned char> arrow;
    // A missing arrow image returns false, while the letter textures made above stay in Letters.
    if (!loadTileImage(dir + "shadowarrow.png", 32, arrow)) return false;
    Letters.arrowShadowTexture = genTextureName();
    uploadLetterTexture(Letters.arrowShadowTexture, GL_RGBA8, GL_RGBA, arrow.data());
    return true;
}

void freeLetterMeshes() {
    // Textures are not touched here; deleteLetterTextures releases them.
    Letters.outlines.clear();
    Letters.meshes.reset();
    Letters.count = 0;
    Letters.letterSet.clear();
}

bool lettersMatchLevelSet() {
    // A negative count compares like an empty set.
    int n = LevelSet.letterCount > 0 ? LevelSet.letterCount : 0;
    return Letters.letterSet.size() == static_cast<size_t>(n) &&
           std::equal(Letters.letterSet.begin(), Letters.letterSet.end(), LevelSet.letters);
}

void deleteLetterTextures() {
    for (GLName& name : Letters.groundTextures) deleteTextureName(name);
    for (GLName& name : Letters.shadowTextures) deleteTextureName(name);
    Letters.groundTextures.clear();
    Letters.shadowTextures.clear();
    deleteTextureName(Letters.arrowShadowTexture);
}
