#include "app/NavBake.h"

#include <cstdio>

#include <nlohmann/json.hpp>

#include "levelbuild/LevelLayout.h"
#include "platform/core/Log.h"
#include "platform/navigation/NavMeshBake.h"
#include "platform/navigation/NavigationWorld.h"
#include "platform/scene/Assets.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Template.h"
#include "platform/storage/Files.h"

namespace sl::app {

int bakeNavigation(const Options& options) {
    if (!options.assets.empty()) Assets::setRoot(options.assets);
    auto text = Assets::readText("addresses.json");
    auto catalogue = text ? files::parseOrDiscarded(*text) : nlohmann::json();
    if (!catalogue.is_object()) {
        std::fprintf(stderr, "sightline: %s/addresses.json is missing or not an object\n", Assets::root().c_str());
        return 1;
    }
    int failed = 0;
    for (auto& [address, file] : catalogue.items()) {
        auto path = Assets::fileOf(address);
        auto tpl = path ? Assets::loadTemplate(address) : nullptr;
        bool ok = false;
        if (tpl) {
            // Instantiated as the level loader does, without running a frame;
            // a level laid out from a colour map first places and merges its
            // pieces as its first frame does, in the same order, so the stored
            // geometry is what the game collects once they stand.
            Scene scene("bake " + address);
            scene.makeCurrent();
            if (GameObject* root = tpl->instantiate(scene)) {
                game::layOutNow(*root);
                ok = NavigationWorld::bake(*root, navbake::bakePathFor(*path));
            }
        }
        std::printf("%s %s\n", ok ? "baked" : "FAILED", address.c_str());
        failed += ok ? 0 : 1;
    }
    return failed == 0 ? 0 : 1;
}

}  // namespace sl::app
