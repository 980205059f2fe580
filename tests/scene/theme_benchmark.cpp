// Time to load the shipped theme (models, textures, the letters of a whole level set) at the
// two higher letter details, and to build the letter meshes alone (needs DISPLAY).
#include <GL/gl.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "app/base/settings.h"
#include "engine/gl_font_truetype.h"
#include "engine/gl_screen.h"
#include "game/level_file.h"
#include "scene/glyph_extruder.h"
#include "scene/letters.h"
#include "scene/theme.h"

namespace {

GLScreen BenchScreen;
bool Ready = false;

// Runs from the game directory so the relative data paths resolve. The X11 video driver is set
// only when none is set already. The window gets up to five tries, with SDL video shut down
// between failed ones, and the later steps run only while each earlier one succeeds.
bool setUp() {
    if (chdir(QV_GAME_DIR) != 0) return false;
    setenv("SDL_VIDEODRIVER", "x11", 0);
    int opened = 0;
    for (int attempt = 0; attempt < 5 && !opened; ++attempt) {
        opened = openVideoMode(BenchScreen, 320, 240, 0);
        if (!opened) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    return opened && initFreeType() && initText() && loadLevelFile("data/level/french.lvl") && enumerateThemes();
}

// The argument is the letter detail, 2 or 3. glFinish makes each timed load include the GL work it
// queued; the letter counter reads the last load.
void loadWholeTheme(benchmark::State& state) {
    if (!Ready) {
        state.SkipWithError("no GL window or no game data");
        return;
    }
    Config.detailLetter = static_cast<int>(state.range(0));
    for (auto _ : state) {
        if (!loadTheme(0)) state.SkipWithError("the theme did not load");
        glFinish();
    }
    state.counters["letters"] = Letters.count;
    unloadTheme();
}

// Only the letter meshes are built, with no GL loading; the triangle counter sums the faces of the
// last build.
void buildLettersOnly(benchmark::State& state) {
    if (!Ready) {
        state.SkipWithError("no GL window or no game data");
        return;
    }
    Config.detailLetter = static_cast<int>(state.range(0));
    for (auto _ : state) buildLetterMeshes("data/gfx/theme1/", nullptr);
    int triangles = 0;
    for (int i = 0; i < Letters.count; ++i)
        for (const Objet3D& o : Letters.meshes[i].model.objects) triangles += static_cast<int>(o.nbFaces);
    state.counters["triangles"] = triangles;
    freeLetterMeshes();
}

BENCHMARK(loadWholeTheme)->Arg(2)->Arg(3)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(buildLettersOnly)->Arg(2)->Arg(3)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

// Setup runs before the benchmarks are registered; when it fails each benchmark skips with an
// error, and the window is closed only if it opened.
int main(int argc, char** argv) {
    Ready = setUp();
    if (!Ready) std::fprintf(stderr, "theme benchmark: needs DISPLAY and the built game data\n");
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    doneFreeType();
    Materials.clearAll();
    if (BenchScreen.ready) closeVideoMode(BenchScreen);
    return 0;
}
