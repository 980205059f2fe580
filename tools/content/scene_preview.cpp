// quorvane-content-preview: renders the generated content the way the game frames it, into a
// screenshot: a sample board with the theme's background, lights and camera, or the menu scene
// with its backdrop and title placed and morphed as the menus do.
#include <GL/gl.h>
#include <GL/glu.h>
#include <SDL/SDL.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "app/base/config_file.h"
#include "engine/gl_screen.h"
#include "engine/model3d.h"
#include "engine/render_paths.h"

namespace {

// Sample boards are scaled by this factor on every axis before drawing.
const float CellSize = 0.0625f;
const float Pi = 3.14159265f;

// Filled by parse; the defaults apply when --size, --camera or --time is not given.
struct Options {
    std::string command, directory, sample, shot;
    int width = 1024, height = 768;
    float yaw = 20, pitch = -45, distance = 0.75f;
    float time = 0;  // animation clock in ticks (menu)
};

void usage() {
    fprintf(stderr,
            "usage: quorvane-content-preview board THEMEDIR SAMPLE.3do OUT.bmp [--size WxH] [--camera YAW,PITCH,DISTANCE]\n"
            "       quorvane-content-preview menu MENUDIR OUT.bmp [--size WxH] [--time TICKS]\n");
}

// Positional arguments come first: command, directory, the sample (board only) and the screenshot
// path. Flag and value pairs follow. An unknown command, a missing positional, an unknown flag or
// a value that doesn't scan makes it return false. Example: "board theme/ s.3do out.bmp --size
// 800x600" gives width 800 and height 600.
bool parse(int argc, char** argv, Options& o) {
    if (argc < 4) return false;
    o.command = argv[1];
    o.directory = argv[2];
    int next = 3;
    if (o.command == "board") {
        if (argc < 5) return false;
        o.sample = argv[next++];
    } else if (o.command != "menu") {
        return false;
    }
    o.shot = argv[next++];
    for (int i = next; i < argc; ++i) {
        std::string a = argv[i];
        // Every flag takes a value, so a flag in last place fails.
        if (i + 1 >= argc) return false;
        const char* value = argv[++i];
        if (a == "--size" && sscanf(value, "%dx%d", &o.width, &o.height) == 2) continue;
        if (a == "--camera" && sscanf(value, "%f,%f,%f", &o.yaw, &o.pitch, &o.distance) == 3) continue;
        if (a == "--time" && sscanf(value, "%f", &o.time) == 1) continue;
        return false;
    }
    // Files are later named by plain concatenation, such as directory + "theme.ini", so the
    // directory needs its slash.
    if (!o.directory.empty() && o.directory.back() != '/') o.directory += '/';
    return true;
}

// Overwrite flag 0 keeps any SDL_VIDEODRIVER already set in the environment. A failed mode is
// retried up to five times, and the video subsystem is shut down between attempts.
bool openWindow(GLScreen& screen, const Options& o) {
    screen.fov = 45, screen.zNear = 0.01f, screen.zFar = 1000;
    setenv("SDL_VIDEODRIVER", "x11", 0);
    for (int attempt = 0; attempt < 5; ++attempt) {
        if (openVideoMode(screen, o.width, o.height, 0)) return true;
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    fprintf(stderr, "quorvane-content-preview: couldn't open a %dx%d OpenGL window: %s\n", o.width, o.height, SDL_GetError());
    return false;
}

// A w of 0 makes the light directional in OpenGL, so only the direction of `position` counts.
// Colour alphas are 1.
void setLight(GLenum light, const float position[3], const float ambient[3], const float diffuse[3]) {
    const float p[4] = {position[0], position[1], position[2], 0}, a[4] = {ambient[0], ambient[1], ambient[2], 1},
                d[4] = {diffuse[0], diffuse[1], diffuse[2], 1};
    glLightfv(light, GL_POSITION, p);
    glLightfv(light, GL_AMBIENT, a);
    glLightfv(light, GL_DIFFUSE, d);
    glEnable(light);
}

struct ThemeLights {
    float position[2][3], ambient[2][3], diffuse[2][3];
};

// All six keys must be present, and each must scan as three comma-separated floats. The first one
// that fails stops the read with a message naming it.
bool readLights(const std::string& path, ThemeLights& lights) {
    ZevConfigFile ini;
    if (!ini.load(path.c_str())) return false;
    const char* keys[2][3] = {{"Light0_Position", "Light0_Ambient", "Light0_Diffuse"},
                              {"Light1_Position", "Light1_Ambient", "Light1_Diffuse"}};
    for (int l = 0; l < 2; ++l) {
        float* targets[3] = {lights.position[l], lights.ambient[l], lights.diffuse[l]};
        for (int k = 0; k < 3; ++k) {
            std::string value;
            if (!ini.get(keys[l][k], value) || sscanf(value.c_str(), "%f,%f,%f", &targets[k][0], &targets[k][1], &targets[k][2]) != 3) {
                fprintf(stderr, "quorvane-content-preview: %s: no %s\n", path.c_str(), keys[l][k]);
                return false;
            }
        }
    }
    return true;
}

// Directory part of a path with its trailing slash, and the file part.
void splitPath(const std::string& path, std::string& directory, std::string& file) {
    // Example: "a/b/c.3do" gives "a/b/" and "c.3do"; with no slash, the directory is "" and the
    // file is the whole path.
    size_t slash = path.find_last_of('/');
    directory = slash == std::string::npos ? "" : path.substr(0, slash + 1);
    file = path.substr(directory.size());
}

// The background loads from the theme's 3d/ directory. The model directory is then switched to the
// sample's own directory for the board, while textures still come from the theme's texture/
// directory.
bool renderBoard(GLScreen& screen, const Options& o) {
    ThemeLights lights;
    if (!readLights(o.directory + "theme.ini", lights)) return false;
    setModelDirectory((o.directory + "3d/").c_str());
    setTextureDirectory((o.directory + "texture/").c_str());
    Modele3D background, board;
    // MipmapTextures is 0 while the background loads and its list is built, and 1 again before the
    // board loads, so the order of these steps matters.
    MipmapTextures = 0;
    if (!background.load("fond.3do")) return false;
    buildModelList(background);
    MipmapTextures = 1;
    std::string sampleDirectory, sampleFile;
    splitPath(o.sample, sampleDirectory, sampleFile);
    setModelDirectory(sampleDirectory.c_str());
    if (!board.load(sampleFile.c_str())) return false;
    const float offset[3] = {0, 0, 0}, scale[3] = {CellSize, CellSize, CellSize};
    board.transform(offset, scale);
    const float globalAmbient[4] = {0.5f, 0.5f, 0.5f, 1};
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, globalAmbient);
    // Three frames are drawn with identical settings. Only the third is saved, and the save
    // happens before that frame's buffer swap.
    for (int frame = 0; frame < 3; ++frame) {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        // Camera: pushed back by `distance`, then pitched about -x and yawed about -y.
        glTranslatef(0, 0, -o.distance);
        glRotatef(o.pitch, -1, 0, 0);
        glRotatef(o.yaw, 0, -1, 0);
        glPushMatrix();
        // The background adds +yaw/2 on top of the camera's -yaw, so it turns by only half the
        // camera's yaw. The push and pop keep this turn off the board.
        glRotatef(o.yaw * 0.5f, 0, 1, 0);
        glCallList(background.displayList);
        glPopMatrix();
        // The lights are placed after the camera matrix is set, because OpenGL transforms
        // GL_POSITION by the current modelview, so they turn with the scene.
        setLight(GL_LIGHT0, lights.position[0], lights.ambient[0], lights.diffuse[0]);
        setLight(GL_LIGHT1, lights.position[1], lights.ambient[1], lights.diffuse[1]);
        // The current camera matrix is read back and handed to the environment-map step before the
        // board is drawn.
        double modelview[16];
        glGetDoublev(GL_MODELVIEW_MATRIX, modelview);
        computeModelEnvMapCoords(board, modelview);
        drawModelImmediate(board);
        if (frame == 2 && !saveScreenshot(screen, o.shot.c_str())) return false;
        SDL_GL_SwapBuffers();
    }
    return true;
}

// Both models centred and stretched to 0.45 units on every axis, as the menu places the title.
void placeTitle(Modele3D& logo, Modele3D& morph) {
    // The centre and scale come from the logo's bounds alone and are applied to both models.
    // Example: x bounds -2..2 give centre 0 and scale 0.45 / 4 = 0.1125. An axis with no extent
    // keeps scale 1.
    float lo[3], hi[3];
    logo.computeBounds(lo, hi);
    float centre[3], scale[3];
    for (int a = 0; a < 3; ++a) {
        centre[a] = (lo[a] + hi[a]) * 0.5f;
        scale[a] = hi[a] > lo[a] ? 0.45f / (hi[a] - lo[a]) : 1.0f;
    }
    logo.transform(centre, scale);
    morph.transform(centre, scale);
}

// Each morph object is a clone of its start model, set to blend toward the target. The logo morph
// also gets adjacency, flat normals and crease edges at cos 45° ≈ 0.707.
bool renderMenu(GLScreen& screen, const Options& o) {
    setModelDirectory(o.directory.c_str());
    setTextureDirectory(o.directory.c_str());
    MipmapTextures = 1;
    Modele3D backdrop, backdropTo, backdropMorph, logo, logoTo, logoMorph;
    if (!backdrop.load("fondmenu.3do") || !backdropTo.load("fondmenumorph.3do") || !logo.load("logo.3do") ||
        !logoTo.load("logomorph.3do"))
        return false;
    backdropMorph.clone(backdrop);
    backdropMorph.setupMorph(&backdrop, &backdropTo);
    placeTitle(logo, logoTo);
    logoMorph.clone(logo);
    logoMorph.setupMorph(&logo, &logoTo);
    logoMorph.computeAdjacency();
    logoMorph.computeFlatNormals();
    logoMorph.computeCreaseEdges(std::cos(Pi / 4));
    const float position[3] = {0, 0, 2}, ambient[3] = {0, 0, 0}, diffuse[3] = {1, 1, 1};
    const float globalAmbient[4] = {0.5f, 0.5f, 0.5f, 1};
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, globalAmbient);
    // Only GL_LIGHT0 lights the menu.
    glDisable(GL_LIGHT1);
    // t is never advanced, so all three frames show the same moment.
    float t = o.time;
    for (int frame = 0; frame < 3; ++frame) {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glTranslatef(0, 0, -1.2f);
        setLight(GL_LIGHT0, position, ambient, diffuse);
        // Blend weight (cos(πt/64) + 1) / 2: 1 at t = 0, 0 at t = 64, repeating every 128 ticks.
        // The logo below uses πt/32, so at t = 32 the backdrop weight is 0.5 and the logo weight
        // is 0.
        backdropMorph.morph((std::cos(Pi * t / 64) + 1) * 0.5f);
        drawModelArrays(backdropMorph);
        glPushMatrix();
        // The title bobs ±0.05 in depth every 128 ticks and swings ±16° about y every 256 ticks.
        glTranslatef(0, 0.15f, 0.05f * std::cos(Pi * t / 64));
        glRotatef(16 * std::cos(Pi * t / 128), 0, 1, 0);
        logoMorph.morph((std::cos(Pi * t / 32) + 1) * 0.5f);
        drawModelArrays(logoMorph);
        glPopMatrix();
        if (frame == 2 && !saveScreenshot(screen, o.shot.c_str())) return false;
        SDL_GL_SwapBuffers();
    }
    return true;
}

}  // namespace

// Exit code 2 is a usage error, 1 is a window or render failure and 0 is success. Cleanup runs
// even after a failed render.
int main(int argc, char** argv) {
    Options options;
    if (!parse(argc, argv, options)) {
        usage();
        return 2;
    }
    GLScreen screen;
    if (!openWindow(screen, options)) return 1;
    // parse accepts only "board" and "menu", so anything other than board here is the menu.
    bool ok = options.command == "board" ? renderBoard(screen, options) : renderMenu(screen, options);
    checkGLError(screen);
    Materials.clearAll();
    closeVideoMode(screen);
    SDL_Quit();
    return ok ? 0 : 1;
}
