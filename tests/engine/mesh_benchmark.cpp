// Speed of the mesh computations on a 5,000-triangle mesh: the straightforward reference
// (every point against every face, every face against every face) and the grid-based engine.
#include <benchmark/benchmark.h>

#include "engine/model3d.h"
#include "mesh_reference.h"

namespace {

const int Triangles = 5000;

void smoothNormalsReference(benchmark::State& state) {
    Objet3D o;
    makeTestMesh(o, Triangles);
    for (auto _ : state) benchmark::DoNotOptimize(referenceSmoothNormals(o));
    state.counters["triangles"] = o.nbFaces;
}
BENCHMARK(smoothNormalsReference)->Unit(benchmark::kMillisecond);

void smoothNormalsGrid(benchmark::State& state) {
    Objet3D o;
    makeTestMesh(o, Triangles);
    for (auto _ : state) o.computeSmoothNormals();
    state.counters["triangles"] = o.nbFaces;
}
BENCHMARK(smoothNormalsGrid)->Unit(benchmark::kMillisecond);

void adjacencyReference(benchmark::State& state) {
    Objet3D o;
    makeTestMesh(o, Triangles);
    for (auto _ : state) benchmark::DoNotOptimize(referenceAdjacency(o));
    state.counters["triangles"] = o.nbFaces;
}
BENCHMARK(adjacencyReference)->Unit(benchmark::kMillisecond);

void adjacencyGrid(benchmark::State& state) {
    Objet3D o;
    makeTestMesh(o, Triangles);
    for (auto _ : state) o.computeAdjacency();
    state.counters["triangles"] = o.nbFaces;
}
BENCHMARK(adjacencyGrid)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
