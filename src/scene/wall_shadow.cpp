// The wall shadows of a level, flattened once into a texture over the board.
#include "scene/wall_shadow.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "app/base/settings.h"
#include "engine/gl_screen.h"
#include "engine/gl_texture.h"
#include "game/board.h"
#include "scene/board_scene.h"
#include "scene/theme.h"
#include "scene/theme_settings.h"

namespace {

const float S = 0.0625f;     // one cell
const int TexelsPerCell = 64;
const int MaxSize = 1024;
const int MinTile = 128;     // rendered a tile at a time, as large as the window allows

GLTexture WallShadow;
float SpannedCells = 0;      // cells the texture spans on each side, from the board's corner

// Cells first to last of one row with some shadow on them: only these are drawn, so the
// ground without shadow costs nothing.
struct ShadowRun {
    int row, first, last;
};
std::vector<ShadowRun> Runs;

// Never smaller than a tile, which is read back whole.
int textureSize(int cells) {
    int size = MinTile;
    while (size < cells * TexelsPerCell && size < MaxSize) size *= 2;
    return size;
}

// The largest square tile of the window, a power of two no larger than the texture.
int tileSize(int size) {
    const SDL_Surface* screen = SDL_GetVideoSurface();
    int room = screen ? std::min(screen->w, screen->h) : MinTile;
    int tile = MinTile;
    while (tile * 2 <= room && tile * 2 <= size) tile *= 2;
    return tile;
}

// How many cells from its own a wall's shadow can reach: its height (at most about a cell and a
// half with a letter standing in it) carried along the light.
float shadowReach() {
    float up = std::max(std::fabs(Theme.light0Position[1]), 0.05f);
    return 1.0f + 1.5f * std::max(std::fabs(Theme.light0Position[0]), std::fabs(Theme.light0Position[2])) / up;
}

// The walls flattened into the back buffer's corner for the tile of `tile` texels whose first
// texel is (tx, ty), seen straight from above: texel columns follow x, rows follow z. The buffer
// starts white and every shadow triangle darkens it as the projected pass darkens the ground.
void renderTile(int tx, int ty, int tile, float cellsPerTexel, const float shadowMatrix[16]) {
    float c0 = -0.5f + tx * cellsPerTexel, c1 = c0 + tile * cellsPerTexel;
    float r0 = -0.5f + ty * cellsPerTexel, r1 = r0 + tile * cellsPerTexel;
    glClear(GL_COLOR_BUFFER_BIT);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(c0 * S, c1 * S, -r1 * S, -r0 * S, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glRotatef(90, 1, 0, 0);  // looking down: the ground's z runs down the screen
    glMultMatrixf(shadowMatrix);
    float reach = shadowReach();
    for (const BoardItem& item : WallList)
        if (item.x + reach >= c0 && item.x - reach <= c1 && item.z + reach >= r0 && item.z - reach <= r1)
            drawWallPositions(item);
}

void setFlatteningState(int tile) {
    glViewport(0, 0, tile, tile);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_LIGHTING);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_ALPHA_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glFrontFace(GL_CW);
    glEnable(GL_CULL_FACE);
    glShadeModel(GL_FLAT);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glClearColor(1, 1, 1, 1);
    glColor4f(0, 0, 0, Theme.shadowStrength);
}

// The light the shadows left of white at every texel, row 0 along the board's first row.
std::vector<uint8_t> flattenWalls(int size) {
    std::vector<uint8_t> light(static_cast<size_t>(size) * size, 255);
    const float ground[4] = {0, 1, 0, 0};
    const float sun[4] = {Theme.light0Position[0], Theme.light0Position[1], Theme.light0Position[2], 0};
    float shadowMatrix[16];
    buildShadowMatrix(shadowMatrix, ground, sun);
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    int t = tileSize(size);
    setFlatteningState(t);
    glReadBuffer(GL_BACK);
    GLint packAlignment = 4;
    glGetIntegerv(GL_PACK_ALIGNMENT, &packAlignment);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    std::vector<uint8_t> tile(static_cast<size_t>(t) * t);
    for (int ty = 0; ty < size; ty += t)
        for (int tx = 0; tx < size; tx += t) {
            renderTile(tx, ty, t, SpannedCells / size, shadowMatrix);
            glReadPixels(0, 0, t, t, GL_RED, GL_UNSIGNED_BYTE, tile.data());
            // The buffer's bottom row is the tile's last: z grows down the screen.
            for (int r = 0; r < t; ++r)
                std::copy_n(&tile[static_cast<size_t>(r) * t], t, &light[static_cast<size_t>(ty + t - 1 - r) * size + tx]);
        }
    glPixelStorei(GL_PACK_ALIGNMENT, packAlignment);
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    glPopAttrib();
    return light;
}

// The shadow colour everywhere, as opaque as the light the walls took.
bool fillTexture(const std::vector<uint8_t>& light, int size) {
    if (!WallShadow.createBlank(size, size, 32)) return false;
    SDL_Surface* s = WallShadow.surface;
    if (SDL_MUSTLOCK(s)) SDL_LockSurface(s);
    auto channel = [](float v) { return static_cast<Uint8>(std::clamp(v, 0.0f, 1.0f) * 255 + 0.5f); };
    const SDL_PixelFormat* f = s->format;
    Uint32 colour = SDL_MapRGBA(s->format, channel(Theme.shadowColor[0]), channel(Theme.shadowColor[1]),
                                channel(Theme.shadowColor[2]), 0);
    for (int y = 0; y < size; ++y) {
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + static_cast<size_t>(y) * s->pitch);
        const uint8_t* kept = &light[static_cast<size_t>(y) * size];
        for (int x = 0; x < size; ++x)
            row[x] = colour | (static_cast<Uint32>((255 - kept[x]) >> f->Aloss) << f->Ashift);
    }
    if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
    return true;
}

// Whether any texel cell (column, row) samples holds shadow (a texel of margin each side, for
// the filtering).
bool cellShaded(const std::vector<uint8_t>& light, int size, int column, int row) {
    float perCell = size / SpannedCells;
    int x0 = std::max(0, static_cast<int>(column * perCell) - 1), x1 = std::min(size, static_cast<int>((column + 1) * perCell) + 2);
    int y0 = std::max(0, static_cast<int>(row * perCell) - 1), y1 = std::min(size, static_cast<int>((row + 1) * perCell) + 2);
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            if (light[static_cast<size_t>(y) * size + x] != 255) return true;
    return false;
}

void findRuns(const std::vector<uint8_t>& light, int size) {
    Runs.clear();
    for (int row = 0; row < static_cast<int>(Board.height); ++row)
        for (int column = 0; column < static_cast<int>(Board.width); ++column) {
            if (!cellShaded(light, size, column, row)) continue;
            if (!Runs.empty() && Runs.back().row == row && Runs.back().last == column - 1)
                Runs.back().last = column;
            else
                Runs.push_back({row, column, column});
        }
}

// The run's cells on the ground, with the texture placed over the whole board.
void drawRun(const ShadowRun& run) {
    const float x0 = (run.first - 0.5f) * S, x1 = (run.last + 0.5f) * S;
    const float z0 = (run.row - 0.5f) * S, z1 = z0 + S;
    const float s0 = run.first / SpannedCells, s1 = (run.last + 1) / SpannedCells;
    const float t0 = run.row / SpannedCells, t1 = (run.row + 1) / SpannedCells;
    glBegin(GL_TRIANGLE_STRIP);
    glTexCoord2f(s0, t0);
    glVertex3f(x0, 0, z0);
    glTexCoord2f(s1, t0);
    glVertex3f(x1, 0, z0);
    glTexCoord2f(s0, t1);
    glVertex3f(x0, 0, z1);
    glTexCoord2f(s1, t1);
    glVertex3f(x1, 0, z1);
    glEnd();
}

}  // namespace

void buildWallShadow() {
    SpannedCells = 0;
    Runs.clear();
    if (WallList.empty() || Config.shadow != 2) return;
    int cells = static_cast<int>(std::max(Board.width, Board.height));
    int size = textureSize(cells);
    SpannedCells = static_cast<float>(cells);
    std::vector<uint8_t> light = flattenWalls(size);
    findRuns(light, size);
    if (!fillTexture(light, size)) {
        SpannedCells = 0;
        return;
    }
    WallShadow.wrapS = WallShadow.wrapT = EdgeClampSupported ? GL_CLAMP_TO_EDGE : GL_CLAMP;
    WallShadow.envMode = GL_REPLACE;
    WallShadow.mipmaps = Config.mipmapping;
    WallShadow.minFilter = Config.mipmapping ? GL_LINEAR_MIPMAP_NEAREST : GL_LINEAR;  // as the ground
    WallShadow.magFilter = GL_LINEAR;
    if (!WallShadow.upload()) SpannedCells = 0;
}

bool drawWallShadow() {
    GLuint name = WallShadow.glName;
    if (SpannedCells <= 0 || name == NoGLName) return false;
    GLint envMode = GL_MODULATE;
    glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &envMode);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, name);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    for (const ShadowRun& run : Runs) drawRun(run);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, envMode);
    glDisable(GL_TEXTURE_2D);
    return true;
}
