// Every shipped level played headless by the autoplay bot, one Google
// Benchmark case per level number (Level/N; 5 is the boss level, 6 the bonus
// level), each in a process of its own: the bot plays from the first playable
// frame (LevelPlay.h), and after the first second up to kFrames 1/40 s frames
// without drawing are measured, while the hero runs, guards chase and shoot.
// A level where the hero did not move or nothing fired fails its case.
//
// Reports the median frame, how many times faster than real time that is, the
// heap allocations per frame, the level's irreducible work (after each frame,
// the ray casts and overlap queries it made are asked again alone in the same
// world and timed with its crowd update: queries_us, median; x_queries is the
// median frame over that), and the process's memory at the end: resident,
// its anonymous and file-backed parts, and the heap the game holds. A measured
// frame that allocates fails the case, so allocation-free play is checked on
// every level.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>

#include "LevelPlay.h"
#include "platform/navigation/NavigationWorld.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"

namespace sl::bench {
namespace {

constexpr int kFrames = 400;
constexpr int kLateFrom = 120;  // three seconds into the measured frames

struct LevelFigures {
    PlayFigures play;
    char address[64] = {};
    double medianUs = 0, queriesUs = 0, worstUs = 0;
    unsigned long long allocs = 0, allocsMax = 0;
    int allocating = 0, worstAllocFrame = -1;
    int allocatingLate = 0;  // of the frames after the first kLateFrom measured ones
};

double medianOf(std::vector<double>& v) {
    if (v.empty()) return 0.0;
    std::nth_element(v.begin(), v.begin() + std::ptrdiff_t(v.size() / 2), v.end());
    return v[v.size() / 2];
}

void playOne(long level, LevelFigures& f) {
    Game game;
    if (!game.boot(level)) {
        std::snprintf(f.play.error, sizeof f.play.error, "start-up failed");
        return;
    }
    app::FrameStats stats;
    std::vector<double> times, queryTimes;
    times.reserve(kFrames + 64);
    queryTimes.reserve(kFrames + 64);
    PhysicsWorld* physics = nullptr;
    LevelPlay play(game);
    const bool ok = play.run(
        kFrames, stats, f.play,
        [&] {
            const app::FrameSample& s = stats.last();
            const int frame = int(times.size());
            times.push_back(s.frameMs * 1e-3);
            f.allocs += s.allocations;
            if (s.allocations) ++f.allocating;
            if (s.allocations && frame >= kLateFrom) ++f.allocatingLate;
            if (s.allocations > f.allocsMax) {
                f.allocsMax = s.allocations;
                f.worstAllocFrame = frame;
            }
            // The frame's own queries, asked again alone in the same world, and its crowd update.
            physics->syncTransforms();
            const auto start = std::chrono::steady_clock::now();
            physics->replayQueries();
            const double q = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            queryTimes.push_back(q + NavigationWorld::of(*SceneManager::activeScene()).lastCrowdUpdateSeconds());
        },
        [&] {
            physics = &PhysicsWorld::of(*SceneManager::activeScene());
            physics->recordQueries(true);
        });
    if (physics) physics->recordQueries(false);
    std::snprintf(f.address, sizeof f.address, "%s", levelAddress().c_str());
    readResident(f.play);
    if (!ok) return;
    f.worstUs = times.empty() ? 0 : *std::max_element(times.begin(), times.end()) * 1e6;
    f.medianUs = medianOf(times) * 1e6;
    f.queriesUs = medianOf(queryTimes) * 1e6;
}

void Level(benchmark::State& state) {
    LevelFigures f;
    std::string error;
    for (auto _ : state) {
        if (!inOwnProcess(f, [&](LevelFigures& r) { playOne(state.range(0), r); }, error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        state.SetIterationTime(f.medianUs * 1e-6);
    }
    if (f.play.error[0]) {
        state.SkipWithError(f.play.error);
        return;
    }
    const double median = f.medianUs * 1e-6;
    state.counters["median_us"] = f.medianUs;
    state.counters["worst_us"] = f.worstUs;
    state.counters["queries_us"] = f.queriesUs;
    state.counters["x_queries"] = f.queriesUs > 0 ? f.medianUs / f.queriesUs : 0.0;
    state.counters["x_realtime"] = median > 0 ? app::kScriptFrameSeconds / median : 0.0;
    state.counters["frames"] = f.play.frames;
    state.counters["travel_m"] = f.play.travel;
    state.counters["projectiles"] = f.play.projectilesMax;
    state.counters["allocs_per_frame"] = double(f.allocs) / double(std::max(1, f.play.frames));
    state.counters["allocs_max"] = double(f.allocsMax);
    state.counters["resident_MB"] = f.play.residentMB;
    state.counters["anon_MB"] = f.play.anonymousMB;
    state.counters["file_MB"] = f.play.fileMB;
    state.counters["heap_MB"] = f.play.heapMB;
    state.SetLabel(std::string("level ") + f.address);
    if (f.allocsMax > 0) {
        char text[384];
        std::snprintf(text, sizeof text,
                      "level %s: %d of %d measured frames allocated, %d after frame %d (most %llu, at frame %d); "
                      "median %.1f us, "
                      "x_queries %.1f, travel %.1f m, projectiles %d, heap %.1f MB",
                      f.address, f.allocating, f.play.frames, f.allocatingLate, kLateFrom, f.allocsMax,
                      f.worstAllocFrame, f.medianUs,
                      f.queriesUs > 0 ? f.medianUs / f.queriesUs : 0.0, f.play.travel, f.play.projectilesMax,
                      f.play.heapMB);
        state.SkipWithError(text);
    }
}

// The level numbers that reach each shipped level file once.
void levelNumbers(benchmark::internal::Benchmark* b) {
    for (int n : {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  11, 13, 14, 16, 17, 19, 21, 22, 23, 26, 27, 28, 29, 31, 32, 33,
                  34, 37, 38, 39, 41, 43, 44, 46, 47, 49, 51, 52, 53, 56, 57, 58, 59, 61, 62, 63, 64, 67, 68, 69, 71})
        b->Arg(n);
}
BENCHMARK(Level)->Apply(levelNumbers)->Iterations(1)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace sl::bench
