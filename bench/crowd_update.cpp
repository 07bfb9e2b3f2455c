// One frame of crowd movement with 50 agents walking across a level-sized mesh.
#include <benchmark/benchmark.h>

#include "LevelFixture.h"
#include "platform/core/Log.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavigationWorld.h"

namespace sl::bench {
namespace {

void BM_CrowdUpdate(benchmark::State& state) {
    log::setSink([](log::Level, const std::string&) {});  // agents dropped on walls are moved, with a warning
    Scene scene("bench");
    GameObject& level = scene.createObject("Level");
    buildLevel(scene, level, 100, 0, 0);
    NavigationWorld& nav = NavigationWorld::of(scene);
    nav.build(level);
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> x(2.0f, kLevelWidth - 2.0f), z(2.0f, kLevelLength - 2.0f);
    std::vector<NavMeshAgent*> agents;
    for (int i = 0; i < int(state.range(0)); ++i) {
        GameObject& o = scene.createObject("Agent");
        o.transform().setPosition({x(rng), 0.0f, z(rng)});
        agents.push_back(&o.addComponent<NavMeshAgent>());
        agents.back()->setDestination({x(rng), 0.0f, z(rng)});
    }
    int frame = 0;
    for (auto _ : state) {
        nav.beforeFrameTicks(0.025f);
        // Keep them walking: a fresh destination for one agent per frame.
        if (++frame % 2 == 0) agents[size_t(frame / 2) % agents.size()]->setDestination({x(rng), 0.0f, z(rng)});
    }
    log::setSink(nullptr);
    state.counters["agents"] = nav.agentCount();
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CrowdUpdate)->Arg(50)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace sl::bench
