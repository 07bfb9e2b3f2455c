/*
 * Keeps the one running scene and swaps it for another, with the state held in a single
 * function-local static. A load request made while a scene runs only fills pendingSwitch; frame
 * carries it out after runFrame, so a queued switch does not destroy a scene from inside its own
 * frame. Async operations wait in asyncOps and feed the same slot once they reach 0.9. Both paths
 * end in switchTo, which does the actual replacement.
 */
#include "platform/scene/SceneManager.h"

#include <optional>

#include <nlohmann/json.hpp>

#include "platform/core/Log.h"
#include "platform/scene/AssetLoader.h"
#include "platform/scene/Assets.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Template.h"
#include "platform/storage/Files.h"

namespace sl::SceneManager {

namespace {
struct Pending {
    std::string address;
    int buildIndex;
    std::shared_ptr<SceneLoadOperation> operation;
};
struct State {
    std::unique_ptr<Scene> active;
    // Without a value the list has not been read yet; an empty vector means it was read or set and
    // holds nothing.
    std::optional<std::vector<std::string>> build;
    std::optional<Pending> pendingSwitch;
    std::vector<std::shared_ptr<SceneLoadOperation>> asyncOps;
};
State& state() {
    static State s;
    return s;
}

// The template loads before anything is torn down, so a failed load returns false with the old
// scene intact.
bool switchTo(const std::string& address, int buildIndex, std::vector<std::string>* errorsOut = nullptr) {
    std::vector<std::string> errors;
    auto tpl = Assets::loadTemplate(address, &errors);
    if (errorsOut) errorsOut->insert(errorsOut->end(), errors.begin(), errors.end());
    if (!tpl) {
        log::error("scene '" + address + "' did not load; the running scene stays");
        return false;
    }
    auto& s = state();
    AssetLoader::reset();  // notices for the old scene's components must not arrive
    s.active.reset();
    s.active = std::make_unique<Scene>(address);
    // Set before instantiateAll, which wakes components: code they run already sees the new scene
    // and its index through activeScene and activeBuildIndex.
    s.active->buildIndex = buildIndex;
    s.active->makeCurrent();
    tpl->instantiateAll(*s.active);
    return true;
}
}  // namespace

void setBuildList(std::vector<std::string> addresses) { state().build = std::move(addresses); }

const std::vector<std::string>& buildList() {
    auto& s = state();
    // Read once, then cached even when the file is missing. Entries that are not strings take up
    // no index: ["a", 3, "b"] gives "b" index 1.
    if (!s.build) {
        s.build.emplace();
        auto text = Assets::readText("scenes/build.json");
        auto j = text ? sl::files::parseOrDiscarded(*text) : nlohmann::json();
        if (j.is_array()) {
            for (auto& e : j)
                if (e.is_string()) s.build->push_back(e.get<std::string>());
        } else if (text) {
            log::error((Assets::root() / "scenes/build.json").string() + ": expected an array of scene addresses");
        }
    }
    return *s.build;
}

int sceneCount() { return int(buildList().size()); }
Scene* activeScene() { return state().active.get(); }
int activeBuildIndex() { return state().active ? state().active->buildIndex : -1; }

bool loadScene(int buildIndex) {
    if (buildIndex < 0 || buildIndex >= sceneCount()) {
        log::error("no scene with build index " + std::to_string(buildIndex));
        return false;
    }
    auto& s = state();
    if (!s.active) return switchTo(buildList()[buildIndex], buildIndex);
    s.pendingSwitch = Pending{buildList()[buildIndex], buildIndex, nullptr};
    return true;
}

bool loadSceneByAddress(const std::string& address) {
    auto& s = state();
    if (!s.active) return switchTo(address, -1);
    s.pendingSwitch = Pending{address, -1, nullptr};
    return true;
}

std::shared_ptr<SceneLoadOperation> loadSceneAsync(int buildIndex) {
    auto op = std::make_shared<SceneLoadOperation>();
    op->buildIndex = buildIndex;
    if (buildIndex < 0 || buildIndex >= sceneCount()) {
        log::error("no scene with build index " + std::to_string(buildIndex));
        op->errors.push_back("no scene with build index " + std::to_string(buildIndex));
        op->isDone = true;
        return op;
    }
    state().asyncOps.push_back(op);
    return op;
}

void frame(float frameSeconds, const std::function<void(Scene&)>& draw) {
    auto& s = state();
    for (auto& op : s.asyncOps) {
        // From 0, three frames give 0.3, 0.6 and 0.9, and the fourth can queue the switch; the
        // 1e-4 margin absorbs float rounding. While the slot is taken, the operation stays in
        // asyncOps and tries again next frame.
        if (op->progress < 0.9f - 1e-4f) op->progress = std::min(0.9f, op->progress + 0.3f);
        else if (op->allowSceneActivation && !s.pendingSwitch)
            s.pendingSwitch = Pending{buildList()[op->buildIndex], op->buildIndex, op};
    }
    if (s.active) s.active->runFrame(frameSeconds, draw);
    if (s.pendingSwitch) {
        // Moved out and cleared first, so a loadScene call made by code that switchTo runs is kept
        // for the next frame.
        Pending p = std::move(*s.pendingSwitch);
        s.pendingSwitch.reset();
        if (p.operation) std::erase(s.asyncOps, p.operation);
        const bool ok = switchTo(p.address, p.buildIndex, p.operation ? &p.operation->errors : nullptr);
        if (p.operation) {
            p.operation->progress = 1.0f;
            p.operation->succeeded = ok;
            p.operation->isDone = true;
        }
    }
}

void shutdown() {
    auto& s = state();
    s.pendingSwitch.reset();
    s.asyncOps.clear();
    AssetLoader::reset();
    s.active.reset();
}

}  // namespace sl::SceneManager
