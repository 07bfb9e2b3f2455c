// The heaviest shipped levels drawn offscreen at the phone's 540 x 960 on the
// machine's GL (llvmpipe where there is no GPU) while the autoplay bot plays
// them (LevelPlay.h), each level in a process of its own. After the first
// second of play, kUncapped frames run uncapped, each a whole frame,
// simulation and drawing, waited for until the GL has drawn it; then kCapped
// frames run paced at 40 fps as the window paces them, and the CPU time of
// the whole process over them (the GL driver's threads included) over their
// wall time is the cores busy at the cap.
//
// Reports the median uncapped frame and the frame rate it allows, the draw
// calls of a frame, the allocations per frame, cores_at_40fps, and the
// memory at the end: resident (the window build holds the same scene and GL
// objects), its anonymous and file-backed parts, and the game's heap.
// Skipped where no GL context can be made; a level where the hero did not
// move or nothing fired fails its case. With SIGHTLINE_BENCH_PICTURES set to
// a folder, a picture of the middle uncapped frame of each level goes there.
// SIGHTLINE_BENCH_RENDER_SCALE=S (0.5 to 1) draws the 3D view at that scale.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "LevelPlay.h"
#include "platform/window/OffscreenRenderer.h"

namespace sl::bench {
namespace {

constexpr int kUncapped = 200, kCapped = 200;

struct DrawFigures {
    PlayFigures play;
    char address[64] = {};
    bool noGl = false;
    double medianMs = 0, cores = 0, allocsPerFrame = 0;
    long drawCalls = 0;
};

void drawOne(long level, DrawFigures& f) {
    auto renderer = createOffscreenRenderer(540, 960);
    if (!renderer) {
        f.noGl = true;
        return;
    }
    if (const char* scale = std::getenv("SIGHTLINE_BENCH_RENDER_SCALE"))
        if (gl::GlRenderer* gl = window::glRendererOf(*renderer)) gl->setRenderScale(float(std::atof(scale)));
    Game game(std::move(renderer));
    if (!game.boot(level)) {
        std::snprintf(f.play.error, sizeof f.play.error, "start-up failed");
        return;
    }
    using Clock = std::chrono::steady_clock;
    app::FrameStats stats;
    std::vector<double> times;
    times.reserve(kUncapped + 64);
    unsigned long long allocs = 0;
    int frames = 0;
    double cpuStart = 0;
    Clock::time_point wallStart, next;
    const char* pictures = std::getenv("SIGHTLINE_BENCH_PICTURES");
    LevelPlay play(game);
    const bool ok = play.run(kUncapped + kCapped, stats, f.play, [&] {
        const auto finishStart = Clock::now();
        window::finishFrame(*game.renderer);
        const double finish = std::chrono::duration<double>(Clock::now() - finishStart).count();
        allocs += stats.last().allocations;
        // A picture of a measured frame, to see that the bench sees play.
        if (frames == kUncapped / 2 && pictures) {
            game.runner.screenshot(std::string(pictures) + "/level-" + std::to_string(level) + ".png");
        }
        if (++frames <= kUncapped) {
            times.push_back(stats.last().frameMs * 1e-3 + finish);
            if (frames == kUncapped) {
                cpuStart = processCpuSeconds();
                wallStart = next = Clock::now();
            }
            return;
        }
        // Paced as the window paces: the next frame starts a 1/40 s after this one began.
        next += std::chrono::microseconds(25000);
        std::this_thread::sleep_until(next);
    });
    std::snprintf(f.address, sizeof f.address, "%s", levelAddress().c_str());
    f.drawCalls = game.renderer->drawCalls();
    readResident(f.play);
    if (!ok) return;
    if (frames > kUncapped) {
        const double wall = std::chrono::duration<double>(Clock::now() - wallStart).count();
        f.cores = wall > 0 ? (processCpuSeconds() - cpuStart) / wall : 0;
    }
    std::nth_element(times.begin(), times.begin() + std::ptrdiff_t(times.size() / 2), times.end());
    f.medianMs = times.empty() ? 0.0 : times[times.size() / 2] * 1e3;
    f.allocsPerFrame = double(allocs) / double(std::max(1, frames));
}

void LevelDraw(benchmark::State& state) {
    DrawFigures f;
    std::string error;
    for (auto _ : state) {
        if (!inOwnProcess(f, [&](DrawFigures& r) { drawOne(state.range(0), r); }, error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        state.SetIterationTime(f.medianMs * 1e-3);
    }
    if (f.noGl) return state.SkipWithError("no GL context");
    if (f.play.error[0]) return state.SkipWithError(f.play.error);
    state.counters["median_ms"] = f.medianMs;
    state.counters["fps"] = f.medianMs > 0 ? 1e3 / f.medianMs : 0.0;
    state.counters["draw_calls"] = double(f.drawCalls);
    state.counters["cores_at_40fps"] = f.cores;
    state.counters["allocs_per_frame"] = f.allocsPerFrame;
    state.counters["travel_m"] = f.play.travel;
    state.counters["projectiles"] = f.play.projectilesMax;
    state.counters["resident_MB"] = f.play.residentMB;
    state.counters["anon_MB"] = f.play.anonymousMB;
    state.counters["file_MB"] = f.play.fileMB;
    state.counters["heap_MB"] = f.play.heapMB;
    state.SetLabel(std::string("level ") + f.address);
}
BENCHMARK(LevelDraw)
    ->Arg(69)
    ->Arg(59)
    ->Arg(27)
    ->Arg(56)
    ->Arg(0)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace sl::bench
