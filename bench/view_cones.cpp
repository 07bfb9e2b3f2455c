// The guards' view cones in a level-sized world: 20 guards from the guard
// templates in a ring around the hero, every one close enough to draw its
// cone and see the hero. Measures the cones' share of a physics tick and a
// whole 0.02 s frame with them.
#include <benchmark/benchmark.h>

#include <cmath>

#include "LevelFixture.h"
#include "enemies/FieldOfViewenemy.h"
#include "flow/FixedObjects.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/render/Mesh.h"
#include "platform/scene/Assets.h"
#include "platform/scene/Template.h"
#include "player/movement.h"

namespace sl::bench {
namespace {

constexpr int kGuards = 20;

struct ConeWorld {
    ConeWorld() {
        Assets::setRoot(SIGHTLINE_ASSET_DIR);
        scene.makeCurrent();
        buildLevel(scene, scene.createObject("Level"), 100, 0, 20);

        GameObject& hubObject = scene.createObject("FixedObjects");
        auto& hub = hubObject.addComponent<game::FixedObjects>();
        hub.setEnabled(false);
        hub.enemycounts = kGuards;
        const Vec3 centre{kLevelWidth / 2, 0, kLevelLength / 2};
        GameObject* heroObject = Assets::loadTemplate("characters/hero")->instantiate(scene, nullptr, centre);
        auto& hero = *heroObject->getComponent<game::movement>();
        hero.start_ = true;
        hero.say = 1;
        hub.Player = heroObject;

        auto guard = Assets::loadTemplate("characters/guard");
        auto runner = Assets::loadTemplate("characters/guard_runner");
        for (int i = 0; i < kGuards; ++i) {
            const float a = 6.2831853f * float(i) / kGuards;
            const Vec3 at = centre + Vec3(std::sin(a), 0, std::cos(a)) * (4.0f + float(i % 4));
            GameObject* g = (i % 2 ? runner : guard)->instantiate(scene, nullptr, at, math::lookRotation(centre - at));
            g->getComponent<NavMeshAgent>()->setEnabled(false);  // no walking mesh here; cones only
            cones.push_back(g->getComponent<game::FieldOfViewenemy>());
        }
        for (int i = 0; i < 5; ++i) scene.runFrame(Time::fixedDeltaTime());
    }
    Scene scene{"bench"};
    std::vector<game::FieldOfViewenemy*> cones;
};

ConeWorld& world() {
    static ConeWorld w;
    return w;
}

void countSeen(benchmark::State& state, const ConeWorld& w) {
    int seen = 0, vertices = 0;
    for (auto* c : w.cones) {
        seen += !c->visibleTargets.empty();
        vertices += int(c->viewMesh->vertices.size());
    }
    state.counters["guardsSeeing"] = seen;
    state.counters["coneVertices"] = vertices;
}

// The 20 cones' physics ticks alone: proximity stage, view test, mesh rebuild.
void BM_ViewConesTick(benchmark::State& state) {
    ConeWorld& w = world();
    for (auto _ : state)
        for (auto* c : w.cones) c->fixedUpdate();
    state.SetItemsProcessed(int64_t(state.iterations()) * kGuards);
    countSeen(state, w);
}
BENCHMARK(BM_ViewConesTick)->Unit(benchmark::kMicrosecond);

// A whole frame holding one physics tick: cones, the step with 20 guards and
// their rag-doll bodies, the animators.
void BM_FrameWithTwentyGuards(benchmark::State& state) {
    ConeWorld& w = world();
    for (auto _ : state) w.scene.runFrame(Time::fixedDeltaTime());
    countSeen(state, w);
}
BENCHMARK(BM_FrameWithTwentyGuards)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace sl::bench
