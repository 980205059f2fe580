// quorvane-view: the model viewer. Shows a .3do model turning and lit through one render path,
// prints its dump and bounds, and can write a screenshot, so every model can be checked by eye.
#include <GL/gl.h>
#include <GL/glu.h>
#include <SDL/SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/gl_screen.h"
#include "engine/model3d.h"
#include "engine/render_paths.h"

namespace {

// Model viewer: main parses the options, splits the model path into directory and file, opens an
// OpenGL window (retrying up to five times), loads the model and prints its dump, material dump,
// bounds and counts. It then fits the model to unit size, optionally prepares crease edges, builds
// display lists for the List or ModelList path, and draws frames turning 2 degrees each until the
// frame count is reached or the user quits. A screenshot, when asked for, is saved on the last
// frame before the swap; afterwards it prints the frame rate and releases the model, materials and
// window.
enum class Path { Immediate, Arrays, List, ModelList };

struct Options {
    std::string model;
    std::string textures;  // empty: the model's own directory
    std::string shot;
    int frames = -1;       // -1: until closed (60 when a shot is asked for)
    Path path = Path::List;
    int width = 800;
    int height = 600;
    bool edges = false;
};

void usage() {
    fprintf(stderr,
            "usage: quorvane-view MODEL.3do [--textures DIR] [--shot FILE.bmp] [--frames N]\n"
            "                     [--path immediate|arrays|list|modellist] [--size WxH] [--edges]\n");
}

// A flag given without its value falls through to the final else and fails; only the first
// non-dash argument becomes the model and a second one is an error. Example: "--shot a.bmp" alone
// gives 60 frames, shot on frame 59.
bool parseOptions(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        bool hasValue = i + 1 < argc;
        if (a == "--textures" && hasValue) {
            o.textures = argv[++i];
        } else if (a == "--shot" && hasValue) {
            o.shot = argv[++i];
        } else if (a == "--frames" && hasValue) {
            o.frames = atoi(argv[++i]);
        } else if (a == "--size" && hasValue) {
            // "640x480" sets 640 and 480; "640" or "0x480" fails.
            if (sscanf(argv[++i], "%dx%d", &o.width, &o.height) != 2 || o.width <= 0 || o.height <= 0) return false;
        } else if (a == "--path" && hasValue) {
            std::string p = argv[++i];
            if (p == "immediate") o.path = Path::Immediate;
            else if (p == "arrays") o.path = Path::Arrays;
            else if (p == "list") o.path = Path::List;
            else if (p == "modellist") o.path = Path::ModelList;
            else return false;
        } else if (a == "--edges") {
            o.edges = true;
        } else if (a[0] != '-' && o.model.empty()) {
            o.model = a;
        } else {
            return false;
        }
    }
    if (o.frames < 0 && !o.shot.empty()) o.frames = 60;
    return !o.model.empty();
}

// Directory part of a path with its trailing slash ("" when none).
std::string directoryOf(const std::string& path) {
    // "models/ship.3do" gives "models/", and main keeps "ship.3do" as the file; "ship.3do" gives
    // "".
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? "" : path.substr(0, slash + 1);
}

void setUpLight() {
    // A w of 0 makes a directional light; it is set once before the frame loop, so it stays fixed
    // relative to the viewer while the model turns.
    const float position[4] = {0.4f, 0.8f, 1.0f, 0.0f};
    const float diffuse[4] = {0.9f, 0.9f, 0.9f, 1}, ambient[4] = {0.25f, 0.25f, 0.25f, 1};
    glLightfv(GL_LIGHT0, GL_POSITION, position);
    glLightfv(GL_LIGHT0, GL_DIFFUSE, diffuse);
    glLightfv(GL_LIGHT0, GL_AMBIENT, ambient);
    glEnable(GL_LIGHT0);
}

void drawModel(Modele3D& model, Path path) {
    switch (path) {
        case Path::Immediate: drawModelImmediate(model); break;
        case Path::Arrays: drawModelArrays(model); break;
        // Opaque objects first, then transparent ones, so transparent surfaces are drawn over what
        // is already behind them; objects without a material count as opaque.
        case Path::List:
            for (const Objet3D& o : model.objects)
                if (!(o.material && (o.material->flags & Transparency))) drawList(o);
            for (const Objet3D& o : model.objects)
                if (o.material && (o.material->flags & Transparency)) drawList(o);
            break;
        // Needs the list built by buildModelList in main.
        case Path::ModelList: glCallList(model.displayList); break;
    }
}

bool quitRequested() {
    // Drains every pending event each frame; Escape counts on key release.
    SDL_Event event;
    while (SDL_PollEvent(&event))
        if (event.type == SDL_QUIT || (event.type == SDL_KEYUP && event.key.keysym.sym == SDLK_ESCAPE)) return true;
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!parseOptions(argc, argv, options)) {
        usage();
        return 2;
    }
    std::string directory = directoryOf(options.model);
    std::string file = options.model.substr(directory.size());
    std::string textures = options.textures.empty() ? directory : options.textures;
    // Ensures a trailing slash, e.g. "tex" becomes "tex/".
    if (!textures.empty() && textures.back() != '/') textures += '/';

    GLScreen screen;
    screen.fov = 45, screen.zNear = 0.01f, screen.zFar = 1000;
    // Without a display SDL would fall back to a text-mode driver that has no GL.
    setenv("SDL_VIDEODRIVER", "x11", 0);
    // A busy X server now and then refuses a connection: a few attempts before giving up.
    int opened = 0;
    for (int attempt = 0; attempt < 5 && !opened; ++attempt) {
        opened = openVideoMode(screen, options.width, options.height, 0);
        // The video subsystem is shut down after a failed attempt so the next one starts afresh;
        // there is no delay between attempts.
        if (!opened) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    if (!opened) {
        fprintf(stderr, "quorvane-view: couldn't open a %dx%d OpenGL window: %s\n", options.width, options.height,
                SDL_GetError());
        return 1;
    }
    SDL_WM_SetCaption(("quorvane-view " + file).c_str(), nullptr);
    setModelDirectory(directory.c_str());
    setTextureDirectory(textures.c_str());
    MipmapTextures = 1;
    Modele3D model;
    if (!model.load(file.c_str())) {
        closeVideoMode(screen);
        return 1;
    }
    model.dumpObjects();
    Materials.dump();
    float lo[3], hi[3];
    model.computeBounds(lo, hi);
    printf("Bounds : (%f,%f,%f) - (%f,%f,%f)\n", lo[0], lo[1], lo[2], hi[0], hi[1], hi[2]);
    printf("Points = %u  Faces = %u\n", model.totalPoints, model.totalFaces);
    fflush(stdout);

    // Shown centred at unit size whatever its own scale.
    model.fit(1, 1, 1);
    if (options.edges) {
        model.computeFlatNormals();
        model.computeAdjacency();
        // 0.70710678 is the cosine of 45 degrees.
        model.computeCreaseEdges(0.70710678f);
    }
    // Lists are built once, after fit and the edge preparation, before the frame loop.
    if (options.path == Path::List)
        for (Objet3D& o : model.objects) buildList(o);
    if (options.path == Path::ModelList) buildModelList(model);

    setUpLight();
    glClearColor(0.15f, 0.18f, 0.22f, 1);
    Uint32 start = SDL_GetTicks();
    int frame = 0;
    for (; options.frames < 0 || frame < options.frames; ++frame) {
        if (quitRequested()) break;
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glLoadIdentity();
        glTranslatef(0, 0, -2.2f);
        glRotatef(25, 1, 0, 0);
        // Tilted 25 degrees about X, then turned 2 degrees per frame from 30, e.g. frame 60 is at
        // 150 degrees.
        glRotatef(30 + frame * 2.0f, 0, 1, 0);
        // Environment-map coordinates are recomputed each frame from the current modelview because
        // the model turns; the ModelList path skips this and draws its list as recorded.
        if (options.path != Path::ModelList) {
            double modelview[16];
            glGetDoublev(GL_MODELVIEW_MATRIX, modelview);
            computeModelEnvMapCoords(model, modelview);
        }
        drawModel(model, options.path);
        if (options.edges) {
            glDisable(GL_LIGHTING);
            glDisable(GL_TEXTURE_2D);
            glColor3f(0, 0, 0);
            model.drawCreaseEdges();
            glEnable(GL_TEXTURE_2D);
        }
        // With frames at -1 no frame is last, so no screenshot is taken.
        bool last = options.frames >= 0 && frame + 1 == options.frames;
        if (last && !options.shot.empty()) {
            // Waits for rendering to finish so the screenshot reads a complete frame.
            glFinish();
            if (!saveScreenshot(screen, options.shot.c_str())) fprintf(stderr, "quorvane-view: couldn't write %s\n", options.shot.c_str());
        }
        SDL_GL_SwapBuffers();
    }
    Uint32 elapsed = SDL_GetTicks() - start;
    // Example: 60 frames in 1500 ms prints 40.0; the time includes event polling and any
    // screenshot.
    if (frame > 0 && elapsed > 0) printf("Frames = %d  FPS = %.1f\n", frame, frame * 1000.0 / elapsed);
    checkGLError(screen);
    model.clear();
    Materials.clearAll();
    closeVideoMode(screen);
    SDL_Quit();
    return 0;
}
