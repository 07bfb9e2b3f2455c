// Every shipped level played headless, one Google Benchmark case per level
// number (Level/N; 5 is the boss level, 6 the bonus level): the game starts at
// that level, the hero runs in a slow circle, and after the level's start-up
// each iteration is one 1/40 s frame without drawing.
//
// Reports the median frame, how many times faster than real time that is, the
// heap allocations per frame, and the level's irreducible work: after each
// frame, the ray casts and overlap queries it made are asked again alone in
// the same world and timed with its crowd update (queries_us, median), and
// x_queries is the median frame over that. A steady frame that allocates fails the case
// (the report says which frame and how many), so the goal of allocation-free
// play is checked on every level.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>

#include "GameFixture.h"
#include "platform/core/AllocationCount.h"
#include "platform/navigation/NavigationWorld.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"

namespace sl::bench {
namespace {

constexpr int kStartupFrames = 160;  // loading screen, level load, countdown and the first steps

double medianOf(std::vector<double>& v) {
    if (v.empty()) return 0.0;
    std::nth_element(v.begin(), v.begin() + std::ptrdiff_t(v.size() / 2), v.end());
    return v[v.size() / 2];
}

// Apart from the start-up frames, so a profiler can single out steady play
// (valgrind --toggle-collect='*steadyFrame*').
[[gnu::noinline]] void steadyFrame(Game& game) { game.frame(); }

void Level(benchmark::State& state) {
    Game game;
    if (!game.boot(state.range(0))) {
        state.SkipWithError("start-up failed");
        return;
    }
    while (game.frames < kStartupFrames) game.frame();
    const std::string address = levelAddress();

    Scene& scene = *SceneManager::activeScene();
    PhysicsWorld& physics = PhysicsWorld::of(scene);
    NavigationWorld& navigation = NavigationWorld::of(scene);
    physics.recordQueries(true);
    std::vector<double> times, queryTimes;
    times.reserve(1 << 16);
    queryTimes.reserve(1 << 16);
    std::uint64_t allocs = 0, worst = 0;
    long worstFrame = -1, allocating = 0;
    for (auto _ : state) {
        const long frame = game.frames;
        const std::uint64_t before = allocations::count;
        const auto start = std::chrono::steady_clock::now();
        steadyFrame(game);
        const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        const std::uint64_t made = allocations::count - before;
        state.SetIterationTime(s);
        if (times.size() < times.capacity()) times.push_back(s);
        // The frame's own queries, asked again alone in the same world, and its crowd update.
        physics.syncTransforms();
        const auto queriesStart = std::chrono::steady_clock::now();
        physics.replayQueries();
        const double q = std::chrono::duration<double>(std::chrono::steady_clock::now() - queriesStart).count();
        if (queryTimes.size() < queryTimes.capacity()) queryTimes.push_back(q + navigation.lastCrowdUpdateSeconds());
        allocs += made;
        allocating += made ? 1 : 0;
        if (made > worst) {
            worst = made;
            worstFrame = frame;
        }
    }
    physics.recordQueries(false);
    const double median = medianOf(times), queries = medianOf(queryTimes);
    state.counters["median_us"] = median * 1e6;
    state.counters["queries_us"] = queries * 1e6;
    state.counters["x_queries"] = queries > 0 ? median / queries : 0.0;
    state.counters["x_realtime"] = median > 0 ? app::kScriptFrameSeconds / median : 0.0;
    state.counters["allocs_per_frame"] = double(allocs) / double(std::max<long>(1, long(state.iterations())));
    state.counters["allocs_max"] = double(worst);
    state.SetLabel("level " + address);
    if (worst > 0) {
        char text[256];
        std::snprintf(text, sizeof text,
                      "level %s: %ld of %ld steady frames allocated (most %llu, at frame %ld); median %.1f us",
                      address.c_str(), allocating, long(state.iterations()), (unsigned long long)worst, worstFrame,
                      median * 1e6);
        state.SkipWithError(text);
    }
}

// The level numbers that reach each shipped level file once.
void levelNumbers(benchmark::internal::Benchmark* b) {
    for (int n : {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  11, 13, 14, 16, 17, 19, 21, 22, 23, 26, 27, 28, 29, 31, 32, 33,
                  34, 37, 38, 39, 41, 43, 44, 46, 47, 49, 51, 52, 53, 56, 57, 58, 59, 61, 62, 63, 64, 67, 68, 69, 71})
        b->Arg(n);
}
BENCHMARK(Level)->Apply(levelNumbers)->Iterations(400)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace sl::bench
