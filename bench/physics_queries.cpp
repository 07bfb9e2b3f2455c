// Ray casts and overlap-sphere queries per second in a level-sized world.
#include <benchmark/benchmark.h>

#include "LevelFixture.h"
#include "platform/core/Time.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"

namespace sl::bench {
namespace {

// The level with its default 100 walls, 20 guards and 20 props, plus 1024 ray origins and
// directions drawn ahead so that the timed loops do no random number work.
struct World {
    World() {
        buildLevel(scene, scene.createObject("Level"));
        scene.makeCurrent();
        for (int i = 0; i < 10; ++i) scene.runFrame(Time::fixedDeltaTime());  // let props settle
        std::mt19937 rng(99);
        std::uniform_real_distribution<float> x(0.0f, kLevelWidth), z(0.0f, kLevelLength), a(0.0f, 6.2831853f);
        for (int i = 0; i < 1024; ++i) {
            points.push_back({x(rng), 1.0f, z(rng)});
            const float t = a(rng);
            // Sine and cosine of one angle give a level direction of length 1.
            dirs.push_back({std::sin(t), 0.0f, std::cos(t)});
        }
    }
    // Initialised before the constructor body runs, which already builds the level in it.
    Scene scene{"bench"};
    std::vector<Vec3> points, dirs;
};

World& world() {
    // Built on the first call and shared by the benchmarks below, which fetch it before their
    // loops. What one case changes stays for the next: BM_PhysicsStep moves this same world on.
    static World w;
    return w;
}

void BM_Raycast(benchmark::State& state) {
    World& w = world();
    const float length = float(state.range(0));
    size_t i = 0, hits = 0;
    for (auto _ : state) {
        RaycastHit hit;
        // The mask wraps the index because 1024 is a power of two: i = 1024 starts again at 0.
        hits += Physics::raycast(w.points[i & 1023], w.dirs[i & 1023], &hit, length, Layers::kAll, false);
        ++i;
    }
    state.SetItemsProcessed(int64_t(i));
    state.counters["hitRate"] = double(hits) / double(i);
}
BENCHMARK(BM_Raycast)->Arg(10)->Arg(30)->Arg(300);

void BM_OverlapSphere(benchmark::State& state) {
    World& w = world();
    const float radius = float(state.range(0));
    // The size is repeated as the limit passed to overlapSphere, so the two must change together.
    Collider* buffer[220];
    size_t i = 0, found = 0;
    for (auto _ : state) {
        found += size_t(Physics::overlapSphere(w.points[i & 1023], radius, buffer, 220));
        ++i;
    }
    state.SetItemsProcessed(int64_t(i));
    state.counters["perQuery"] = double(found) / double(i);
}
BENCHMARK(BM_OverlapSphere)->Arg(5)->Arg(11)->Arg(15);

void BM_PhysicsStep(benchmark::State& state) {
    World& w = world();
    PhysicsWorld& pw = PhysicsWorld::of(w.scene);
    // Steps the physics world directly instead of through runFrame, which keeps the rest of a
    // frame out of the timing.
    for (auto _ : state) pw.physicsStep(Time::fixedDeltaTime());
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PhysicsStep);

}  // namespace
}  // namespace sl::bench
