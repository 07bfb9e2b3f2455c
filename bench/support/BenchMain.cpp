// Every benchmark program's main: registers the engine's and the game's
// classes and services, and runs the benchmarks in one engine context.
#include <benchmark/benchmark.h>

#include "app/Boot.h"
#include "platform/engine/EngineContext.h"

int main(int argc, char** argv) {
    sl::EngineContext engine;
    sl::UseEngine use(engine);
    sl::app::registerEverything();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
