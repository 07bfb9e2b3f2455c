// The heaviest shipped levels drawn offscreen at the phone's 540 x 960 on the
// machine's GL (llvmpipe where there is no GPU), hero running: each iteration
// is a whole frame, simulation and drawing, uncapped, waited for until the GL
// has drawn it.
//
// Reports the median frame and the frame rate it allows, the draw calls of a
// frame, the CPU time of the whole process per frame (the GL driver's
// threads included) as the cores busy at the 40 fps cap, and the resident
// memory at the end (the window build holds the same scene and GL objects).
// Skipped where no GL context can be made.
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <fstream>

#include "GameFixture.h"
#include "platform/core/AllocationCount.h"
#include "platform/window/OffscreenRenderer.h"

namespace sl::bench {
namespace {

constexpr int kStartupFrames = 160;

double processCpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) * 1e-6;
}

double residentMegabytes() {
    std::ifstream status("/proc/self/status");
    std::string key;
    double kb = 0;
    while (status >> key) {
        if (key == "VmRSS:") {
            status >> kb;
            break;
        }
        status.ignore(1 << 12, '\n');
    }
    return kb / 1024.0;
}

void LevelDraw(benchmark::State& state) {
    auto renderer = createOffscreenRenderer(540, 960);
    if (!renderer) {
        state.SkipWithError("no GL context");
        return;
    }
    Game game(std::move(renderer));
    if (!game.boot(state.range(0))) {
        state.SkipWithError("start-up failed");
        return;
    }
    while (game.frames < kStartupFrames) game.frame();

    std::vector<double> times;
    times.reserve(1 << 14);
    const double cpuBefore = processCpuSeconds();
    const std::uint64_t allocsBefore = allocations::count;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        game.frame();
        window::finishFrame(*game.renderer);
        const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(s);
        if (times.size() < times.capacity()) times.push_back(s);
    }
    const double frames = double(std::max<long>(1, long(state.iterations())));
    std::nth_element(times.begin(), times.begin() + std::ptrdiff_t(times.size() / 2), times.end());
    const double median = times.empty() ? 0.0 : times[times.size() / 2];
    state.counters["median_ms"] = median * 1e3;
    state.counters["fps"] = median > 0 ? 1.0 / median : 0.0;
    state.counters["draw_calls"] = double(game.renderer->drawCalls());
    state.counters["cores_at_40fps"] = (processCpuSeconds() - cpuBefore) / frames * 40.0;
    state.counters["allocs_per_frame"] = double(allocations::count - allocsBefore) / frames;
    state.counters["resident_MB"] = residentMegabytes();
    state.SetLabel("level " + levelAddress());
}
BENCHMARK(LevelDraw)->Arg(69)->Arg(59)->Arg(27)->Iterations(200)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace sl::bench
