// Every benchmark program's main: registers the engine's and the game's
// classes and services, reads the source tree's assets, and runs the
// benchmarks in one engine context.
#include <benchmark/benchmark.h>

#include "app/Boot.h"
#include "platform/engine/EngineContext.h"
#include "platform/scene/Assets.h"

int main(int argc, char** argv) {
    sl::EngineContext engine;
    sl::UseEngine use(engine);
    sl::app::registerEverything();
    sl::Assets::setRoot(SIGHTLINE_ASSET_DIR);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
