// Nav-mesh build time of a level-sized floor with 100 wall pieces.
#include <benchmark/benchmark.h>

#include "LevelFixture.h"
#include "platform/navigation/NavMeshBuilder.h"

namespace sl::bench {
namespace {

// The geometry is collected once, ahead of the loop, so only the build is timed. The benchmark's
// argument is the number of walls.
void BM_NavMeshBuild(benchmark::State& state) {
    Scene scene("bench");
    GameObject& level = scene.createObject("Level");
    buildLevel(scene, level, int(state.range(0)), 0, 0);
    const NavGeometry geometry = NavMeshBuilder::collect(level);
    int polys = 0;
    for (auto _ : state) {
        auto mesh = NavMeshBuilder::build(geometry, {});
        // A build that yields no mesh shows up as 0 polygons.
        polys = mesh ? mesh->polygonCount() : 0;
        benchmark::DoNotOptimize(mesh);
    }
    state.counters["polygons"] = polys;
}
BENCHMARK(BM_NavMeshBuild)->Arg(100)->Unit(benchmark::kMillisecond);

// Times the other half, gathering the geometry from the object tree, again with 100 walls and no
// guards or props.
void BM_NavMeshCollect(benchmark::State& state) {
    Scene scene("bench");
    GameObject& level = scene.createObject("Level");
    buildLevel(scene, level, 100, 0, 0);
    for (auto _ : state) benchmark::DoNotOptimize(NavMeshBuilder::collect(level));
}
BENCHMARK(BM_NavMeshCollect)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace sl::bench
