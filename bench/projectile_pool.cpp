// Cost of launching and parking projectiles from a full pool: every copy of a
// 32-bullet hero pool launched from a muzzle, then every copy parked, with and
// without the frame that follows. Heap allocations made by the spawn calls
// themselves are counted (the physics world rebuilds its bodies on the next
// step, which the frame figure includes).
#include <benchmark/benchmark.h>

#include "combat/ObjStartPoint.h"
#include "combat/Objectpool.h"
#include "combat/spawnbullet.h"
#include "platform/core/AllocationCount.h"
#include "platform/core/Time.h"
#include "platform/scene/Scene.h"
#include "player/movement.h"

namespace game {
namespace {

constexpr int kPool = 32;

struct PoolScene {
    sl::Scene scene{"bench"};
    spawnbullet* spawner = nullptr;
    sl::GameObject* muzzle = nullptr;

    PoolScene() {
        sl::Time::reset();
        scene.makeCurrent();
        sl::GameObject& hub = scene.createObject("Hub");
        hub.setActive(false);
        auto& pools = hub.addComponent<Objectpool>();
        pools.playerpools = {{{}, "projectiles/herobullet", kPool}};
        spawner = &hub.addComponent<spawnbullet>();
        spawner->objectPool = &pools;
        hub.setActive(true);
        muzzle = &scene.createObject("Muzzle");
        muzzle->transform().setPosition({0, 1.2f, 0});
        scene.runFrame(1.0f / 40);
        spawner->Player = &scene.createObject("Hero").addComponent<movement>();
    }
    void volley() {
        for (int i = 0; i < kPool; ++i) spawner->Playershoot(true, muzzle, ObjStartPoint(float(i) * 11.25f));
    }
    void parkAll() {
        for (int i = 0; i < kPool; ++i) spawner->Playershoot(false, muzzle, ObjStartPoint(0));
    }
};

void LaunchAndParkFullPool(benchmark::State& state) {
    PoolScene s;
    s.volley();  // warm up: the physics world's lists reach their size
    s.parkAll();
    s.scene.runFrame(1.0f / 40);
    long allocs = 0;
    for (auto _ : state) {
        const long before = long(sl::allocations::count);
        s.volley();
        s.parkAll();
        allocs += long(sl::allocations::count) - before;
    }
    state.SetItemsProcessed(state.iterations() * 2 * kPool);
    state.counters["allocs_per_call"] = double(allocs) / double(state.iterations() * 2 * kPool);
}
BENCHMARK(LaunchAndParkFullPool)->Unit(benchmark::kMicrosecond);

void FrameOfFullPoolVolley(benchmark::State& state) {
    PoolScene s;
    for (auto _ : state) {
        s.volley();
        s.scene.runFrame(1.0f / 40);
        s.parkAll();
        s.scene.runFrame(1.0f / 40);
    }
    state.SetItemsProcessed(state.iterations() * 2 * kPool);
}
BENCHMARK(FrameOfFullPoolVolley)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace game
