// Frames per second drawing a 20,000-triangle lit model at 1280x1024 through each render path
// (needs DISPLAY). Each frame clears, draws, swaps and waits for the GL to finish.
#include <GL/gl.h>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>

#include "engine/gl_screen.h"
#include "engine/render_paths.h"
#include "mesh_reference.h"

namespace {

// Shared by setUp, the benchmarks and main; Model stays null when no window opened, and drawFrames
// relies on that to skip.
GLScreen BenchScreen;
Modele3D* Model = nullptr;

enum Path { Immediate, Arrays, ObjectList, ModelList };

// Opens the window and builds a 20,000-triangle lit, smooth-shaded model, then builds both the
// object list and the model list before any benchmark runs, because two of the render paths only
// replay those lists.
bool setUp() {
    BenchScreen.fov = 45, BenchScreen.zNear = 0.01f, BenchScreen.zFar = 1000;
    // With overwrite 0, a video driver already chosen in the environment is kept.
    setenv("SDL_VIDEODRIVER", "x11", 0);
    int opened = 0;
    // Up to five tries to open the window, shutting down the SDL video subsystem after each
    // failure so the next try starts afresh.
    for (int attempt = 0; attempt < 5 && !opened; ++attempt) {
        opened = openVideoMode(BenchScreen, 1280, 1024, 0);
        if (!opened) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    if (!opened) return false;
    Model = new Modele3D;
    Material* m = Model->addMaterial("bench");
    m->flags = Lighted | SmoothShaded;
    for (int i = 0; i < 3; ++i) m->ambient[i] = 0.2f, m->diffuse[i] = 0.7f;
    Objet3D& o = *Model->addObject();
    makeTestMesh(o, 20000);
    o.setMaterial(m);
    o.normalMode = NormalSmooth;
    o.computeSmoothNormals();
    Model->fit(2, 2, 2);
    buildList(o);
    buildModelList(*Model);
    // A w of 0 makes GL_LIGHT0 a directional light.
    const float light[4] = {0.3f, 1, 0.5f, 0};
    glLightfv(GL_LIGHT0, GL_POSITION, light);
    glEnable(GL_LIGHT0);
    return true;
}

void drawFrames(benchmark::State& state, Path path) {
    if (!Model) {
        state.SkipWithError("no GL window (set DISPLAY)");
        return;
    }
    // The view is set once for all iterations: three units back and tilted 50 degrees about x.
    glLoadIdentity();
    glTranslatef(0, 0, -3);
    glRotatef(-50, 1, 0, 0);
    for (auto _ : state) {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        switch (path) {
            case Immediate: drawModelImmediate(*Model); break;
            case Arrays: drawModelArrays(*Model); break;
            case ObjectList:
                for (const Objet3D& o : Model->objects) drawList(o);
                break;
            case ModelList: glCallList(Model->displayList); break;
        }
        // glFinish after the swap makes each iteration wait for the whole frame to be drawn, not
        // just queued.
        SDL_GL_SwapBuffers();
        glFinish();
    }
    // The iteration count reported as a rate over real time gives frames per second.
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["triangles"] = Model->objectAt(0)->nbFaces;
}

// Real time is measured because the GL's work is not counted in the process's CPU time.
BENCHMARK_CAPTURE(drawFrames, immediate, Immediate)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(drawFrames, arrays, Arrays)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(drawFrames, objectList, ObjectList)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(drawFrames, modelList, ModelList)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    // The benchmarks run even when no window opened; each one then reports the skip error.
    if (!setUp()) fprintf(stderr, "render benchmark: cannot open a 1280x1024 GL window\n");
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The model is deleted and the global material table cleared before the window and its GL
    // context are closed.
    delete Model;
    Materials.clearAll();
    closeVideoMode(BenchScreen);
    return 0;
}
