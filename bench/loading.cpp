// Loading times of the game headless, without drawing.
//
// StartToFirstPlayableFrame: from an empty template cache (as at app start) to
// the end of the first frame with the level in place: boot, the loading
// scene, the game scene and the level. The process's own start (loading the
// executable and libraries) is not included; `time sightline --headless
// --frames 1` shows that part.
// LevelReload: a won level going to the next one (the level released, the
// game scene loaded again, the next level placed), from the request to the
// end of the first frame with the new level in place.
#include <benchmark/benchmark.h>

#include "GameFixture.h"
#include "platform/scene/Assets.h"

namespace sl::bench {
namespace {

void StartToFirstPlayableFrame(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        Assets::clearCache();
        auto game = std::make_unique<Game>();
        state.ResumeTiming();
        if (!game->boot(1) || !game->runUntilPlaced()) {
            state.SkipWithError("level 1 was never placed");
            return;
        }
        state.PauseTiming();
        game.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(StartToFirstPlayableFrame)->Unit(benchmark::kMillisecond)->Iterations(10);

void LevelReload(benchmark::State& state) {
    Game game;
    if (!game.boot(1) || !game.runUntilPlaced()) {
        state.SkipWithError("level 1 was never placed");
        return;
    }
    for (auto _ : state) {
        game::SahneLeveli* s = game::SahneLeveli::instance.get();
        // What the win panel's "next" does: release the level, move the number on, reload the scene.
        s->Releaselevel();
        s->SonrakiLevelYukle(game::SahneLeveli::Level() % 3 + 1);
        s->SahneyiYenile();
        if (!game.runUntilPlaced()) {
            state.SkipWithError("the next level was never placed");
            return;
        }
    }
}
BENCHMARK(LevelReload)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace
}  // namespace sl::bench
