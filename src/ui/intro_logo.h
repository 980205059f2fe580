// The intro's 3D logo, made at run time: the bevelled word QUOR / VANE as one mesh whose
// triangles fall into three groups, and the glowing spot textures its materials reflect.
#pragma once
#include <cstdint>
#include <vector>

class Objet3D;

// Groups of the logo's triangles, one object each.
enum LogoGroup : int { LogoFaces = 0, LogoBevels = 1, LogoSides = 2, LogoGroupCount = 3 };

// The generated mesh. Positions are laid out like lines of text: x to the right, y growing
// downward from the first row to the second, z toward the viewer; triangles wind clockwise
// seen from outside once y is turned upward.
struct LogoMesh {
    struct Triangle {
        uint32_t corner[3];
        int group;  // LogoGroup
    };
    std::vector<float> points;  // x, y, z per point
    std::vector<Triangle> triangles;

    uint32_t pointCount() const { return static_cast<uint32_t>(points.size() / 3); }
};

// Builds the logo from the outlines of the TrueType font `fontPath` (plain or "zip:" path),
// starting and ending the extruder's FreeType library around the work. The word is centred
// on the vertical axis, about 1.9 units wide, its letters standing on a shallow arc that bends
// away from the viewer. false (mesh empty, no message) when the font cannot be read.
bool buildLogoMesh(const char* fontPath, LogoMesh& mesh);

// Fills `object` with the triangles of `group`: only the points they use, y negated, smooth
// normals (normalMode 4) computed. 1, or 0 when the group is empty or allocation fails.
int logoObject(const LogoMesh& mesh, int group, Objet3D& object);

// Side of the square logo textures in texels.
const int LogoTextureSize = 128;
// One texel of the logo texture for colour (r, g, b) in 0..1: a spot of the colour fading to
// black at radius 55 around (64, 64), with a white-hot centre. Writes 3 bytes R, G, B.
void logoTexel(int x, int y, const float colour[3], unsigned char rgb[3]);
