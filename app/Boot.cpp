/*
 * Carries the parsed options into the engine's global services, then loads a scene that runs on
 * them. The data folder is claimed before applyOptions() writes to it, and components are
 * registered before any scene loads.
 */
#include "app/Boot.h"

#include <cstdio>

#include "app/demo/DemoFan.h"
#include "app/demo/DemoProbe.h"
#include "game/GameComponents.h"
#include "platform/engine/EngineServices.h"

#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/scene/Assets.h"
#include "platform/scene/SceneManager.h"
#include "platform/services/LocalAds.h"
#include "platform/storage/DataFolder.h"
#include "platform/storage/Prefs.h"
#include "platform/system/Locale.h"

namespace sl::app {

void registerEverything() {
    registerEngineServices();
    ::game::registerGameComponents();
    registerComponent<demo::DemoFan>();
    registerComponent<demo::DemoProbe>();
}

bool claimDataFolder(const Options& o) {
    // The root is set before the lock, so the lock is taken on the folder this run will use.
    if (!o.data.empty()) DataFolder::setRoot(o.data);
    std::string error;
    if (DataFolder::lock(error)) return true;
    std::fprintf(stderr, "sightline: %s\n", error.c_str());
    return false;
}

bool applyOptions(const Options& o) {
    if (!o.data.empty()) DataFolder::setRoot(o.data);
    DataFolder::createDirectory("");
    // The folder must exist and recover() must have run before Prefs::reload() reads from it.
    DataFolder::recover();
    Prefs::reload();
    if (!o.assets.empty()) Assets::setRoot(o.assets);
    Locale::setOverride(o.lang);
    // Without --seed the seed is 1, so such runs start from the same random state.
    Random::seed(o.seed.value_or(1));
    LocalAds::forceFailure = o.adsFail;
    Screen::width() = o.width;
    Screen::height() = o.height;
    Time::reset();
    Input::reset();
    return true;
}

bool loadFirstScene(const Options& o) {
    bool ok = o.scene.empty() ? SceneManager::loadScene(0) : SceneManager::loadSceneByAddress(o.scene);
    // A load that reports success but leaves no active scene counts as a failure too.
    if (!ok || !SceneManager::activeScene()) {
        log::error(o.scene.empty() ? "the first scene (build index 0) did not load"
                                   : "scene '" + o.scene + "' did not load");
        return false;
    }
    return true;
}

}  // namespace sl::app
