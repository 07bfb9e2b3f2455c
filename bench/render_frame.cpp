// Frame time of the renderer on the demo scene grown to a level's worth of
// pieces: 500 boxes, cylinders and spheres in six materials over a 60 x 120
// floor, seen from the high follow camera, at the phone's 540 x 960.
// Run on the machine's GL (llvmpipe where there is no GPU); skipped without GL.
#include <benchmark/benchmark.h>

#include <epoxy/gl.h>

#include "platform/core/Random.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Assets.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Template.h"
#include "platform/window/OffscreenRenderer.h"

namespace {

void fillLevel(sl::Scene& scene, int pieces) {
    auto demo = sl::Assets::loadTemplate("scenes/demo");
    if (demo) demo->instantiateAll(scene);
    const char* materials[] = {"Materials/laciverttext", "Materials/kiraztext", "Materials/yesiltext",
                               "Materials/redtext",      "Materials/graytext",  "Materials/mavitext"};
    const char* meshes[] = {"box", "box", "box", "cylinder", "sphere"};
    auto& floor = scene.createObject("Level Floor");
    floor.transform().setLocalPosition({30, -0.01f, 60});
    floor.transform().setLocalScale({6, 1, 12});
    floor.addComponent<sl::MeshRenderer>().mesh = "plane";
    sl::Random::seed(7);
    for (int i = 0; i < pieces; ++i) {
        auto& o = scene.createObject("Piece");
        float h = sl::Random::range(0.5f, 2.5f);
        o.transform().setLocalPosition({sl::Random::range(-25.0f, 25.0f), h / 2, sl::Random::range(-5.0f, 115.0f)});
        o.transform().setLocalScale({sl::Random::range(0.5f, 3.0f), h, sl::Random::range(0.5f, 3.0f)});
        auto& r = o.addComponent<sl::MeshRenderer>();
        r.mesh = meshes[i % 5];
        r.material = materials[i % 6];
    }
}

void frame(benchmark::State& state, int samples, int pieces) {
    std::string error;
    sl::gl::RendererSettings settings;
    settings.samples = samples;
    auto renderer = sl::window::makeOffscreenRenderer(540, 960, error, settings);
    if (!renderer) {
        state.SkipWithError(("no GL: " + error).c_str());
        return;
    }
    sl::Scene scene;
    fillLevel(scene, pieces);
    renderer->draw(scene);  // uploads
    for (auto _ : state) {
        renderer->draw(scene);
        glFinish();
    }
    state.counters["drawCalls"] = double(renderer->drawCalls());
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

// The default settings (no multisampling on a software rasteriser).
void BM_RenderDemo500(benchmark::State& s) { frame(s, -1, 500); }
void BM_RenderDemo500Msaa4(benchmark::State& s) { frame(s, 4, 500); }
void BM_RenderDemoOnly(benchmark::State& s) { frame(s, -1, 0); }

}  // namespace

BENCHMARK(BM_RenderDemo500)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RenderDemo500Msaa4)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RenderDemoOnly)->Unit(benchmark::kMillisecond)->UseRealTime();
