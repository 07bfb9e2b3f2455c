// Levels laid out from colour maps, on the heaviest template (the one whose
// map places the most pieces):
//   LevelLoad          instantiate the template, run its generators and
//                      combiners (its first frame), load the stored bake
//   LevelLoadNoBake    the same, building the navigation mesh instead
//   LevelFrameMerged   one frame drawn from the follow camera, pieces merged
//   LevelFrameUnmerged the same with every piece drawn on its own
// Frames run on the machine's GL (llvmpipe where there is no GPU) at the
// phone's 540 x 960; skipped without GL.
#include <benchmark/benchmark.h>

#include <epoxy/gl.h>

#include <nlohmann/json.hpp>

#include "levelbuild/CombineMesh.h"
#include "levelbuild/LevelGenerator.h"
#include "levelbuild/LevelLayout.h"
#include "platform/core/Log.h"
#include "platform/navigation/NavMeshBake.h"
#include "platform/navigation/NavigationWorld.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Assets.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Template.h"
#include "platform/window/OffscreenRenderer.h"

namespace {

int pieceCount(sl::GameObject& root) {
    std::vector<sl::MeshRenderer*> all;
    root.getComponentsInChildren<sl::MeshRenderer>(all, true);
    return int(all.size());
}

// The template whose laid-out level holds the most mesh pieces.
const std::string& heaviest() {
    static const std::string address = [] {
        auto text = sl::Assets::readText("addresses.json");
        auto catalogue = text ? nlohmann::json::parse(*text, nullptr, false) : nlohmann::json::object();
        std::string best;
        int most = -1;
        for (auto& [a, file] : catalogue.items()) {
            sl::Scene scene("count " + a);
            scene.makeCurrent();
            auto tpl = sl::Assets::loadTemplate(a);
            sl::GameObject* root = tpl ? tpl->instantiate(scene) : nullptr;
            if (!root) continue;
            std::vector<game::LevelGenerator*> g;
            root->getComponentsInChildren<game::LevelGenerator>(g);
            for (auto* x : g) x->start();
            if (int n = pieceCount(*root); n > most) most = n, best = a;
        }
        return best;
    }();
    return address;
}

void load(benchmark::State& state, bool bake) {
    const std::string& address = heaviest();
    auto tpl = sl::Assets::loadTemplate(address);
    const auto file = sl::Assets::fileOf(address);
    if (!tpl || !file) {
        state.SkipWithError("no level template");
        return;
    }
    bool loaded = false;
    for (auto _ : state) {
        sl::Scene scene("load");
        scene.makeCurrent();
        sl::GameObject* root = tpl->instantiate(scene);
        game::layOutNow(*root);
        auto& nav = sl::NavigationWorld::of(scene);
        nav.build(*root, {}, bake ? sl::navbake::bakePathFor(*file) : std::filesystem::path{});
        loaded = nav.lastBuildLoadedBake();
        benchmark::DoNotOptimize(nav.navMesh());
    }
    state.SetLabel("level " + address + (loaded ? ", stored bake" : ", built"));
}

void frame(benchmark::State& state, bool merged) {
    std::string error;
    auto renderer = sl::window::makeOffscreenRenderer(540, 960, error, {});
    if (!renderer) {
        state.SkipWithError(("no GL: " + error).c_str());
        return;
    }
    const std::string& address = heaviest();
    sl::Scene scene("frame");
    scene.makeCurrent();
    auto tpl = sl::Assets::loadTemplate(address);
    sl::GameObject* root = tpl ? tpl->instantiate(scene) : nullptr;
    if (!root) {
        state.SkipWithError("no level template");
        return;
    }
    if (merged) {
        game::layOutNow(*root);
    } else {
        std::vector<game::LevelGenerator*> g;
        root->getComponentsInChildren<game::LevelGenerator>(g);
        for (auto* x : g) x->start();
    }
    // The follow camera over the middle of the level, and the sun.
    auto& cam = scene.createObject("Camera");
    cam.addComponent<sl::Camera>();
    cam.transform().setPosition({10.0f, 14.3f, 10.0f});
    cam.transform().setEulerAngles({52.0f, 0.0f, 0.0f});
    auto& sun = scene.createObject("Sun");
    sun.addComponent<sl::Light>().intensity = 1.0f;
    sun.transform().setEulerAngles({50.0f, -30.0f, 0.0f});
    renderer->draw(scene);  // uploads
    for (auto _ : state) {
        renderer->draw(scene);
        glFinish();
    }
    state.counters["drawCalls"] = double(renderer->drawCalls());
    state.SetLabel("level " + address);
}

void BM_LevelLoad(benchmark::State& s) { load(s, true); }
void BM_LevelLoadNoBake(benchmark::State& s) { load(s, false); }
void BM_LevelFrameMerged(benchmark::State& s) { frame(s, true); }
void BM_LevelFrameUnmerged(benchmark::State& s) { frame(s, false); }

}  // namespace

BENCHMARK(BM_LevelLoad)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LevelLoadNoBake)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LevelFrameMerged)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LevelFrameUnmerged)->Unit(benchmark::kMillisecond)->UseRealTime();
