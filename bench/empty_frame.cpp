// Cost of one frame of the loop with 1,000 objects of 3 components each that do
// nothing: the engine's own per-frame overhead (ticks, physics steps, routines).
#include <benchmark/benchmark.h>

#include "platform/core/Time.h"
#include "platform/scene/Component.h"
#include "platform/scene/Scene.h"

namespace sl {

class IdleA : public Component {
    SL_COMPONENT(IdleA)
public:
    void update() override {}
};
class IdleB : public Component {
    SL_COMPONENT(IdleB)
public:
    void fixedUpdate() override {}
};
class IdleC : public Component {
    SL_COMPONENT(IdleC)
public:
    void lateUpdate() override {}
};
SL_REGISTER(IdleA) {}
SL_REGISTER(IdleB) {}
SL_REGISTER(IdleC) {}

static void EmptyFrame1000Objects(benchmark::State& state) {
    Time::reset();
    Scene scene("bench");
    for (int i = 0; i < 1000; ++i) {
        GameObject& o = scene.createObject("Object", i % 10 ? &scene.roots()[0]->gameObject().transform() : nullptr);
        o.addComponent<IdleA>();
        o.addComponent<IdleB>();
        o.addComponent<IdleC>();
    }
    scene.runFrame(1.0f / 40);  // first frames
    for (auto _ : state) scene.runFrame(1.0f / 40);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(EmptyFrame1000Objects)->Unit(benchmark::kMicrosecond);

}  // namespace sl
