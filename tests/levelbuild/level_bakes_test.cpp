// Every shipped level has a stored navigation bake of its current geometry,
// so no level builds its mesh at load. A level laid out from its colour map
// is played as the game plays it: instantiated under the level loader, its
// generators and combiners run on the first frame and then ask for the mesh;
// the stored bake must be what loads. When this fails, regenerate:
//   tools/regenerate.py   (or just build/release/app/sightline --bake-navigation --assets assets)
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "flow/SahneLeveli.h"
#include "platform/navigation/NavigationWorld.h"
#include "platform/scene/Assets.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Template.h"
#include "support/SceneFixture.h"

namespace game {
namespace {

// Read while the cases are registered, before any test has set the asset folder.
std::vector<std::string> levelAddresses() {
    std::vector<std::string> out;
    std::ifstream in(std::filesystem::path(SIGHTLINE_ASSET_DIR) / "addresses.json");
    auto catalogue = nlohmann::json::parse(in, nullptr, false);
    if (catalogue.is_object())
        for (auto& [address, file] : catalogue.items()) out.push_back(address);
    return out;
}

class ShippedBake : public sl::test::SceneFixture, public ::testing::WithParamInterface<std::string> {};

TEST_P(ShippedBake, IsWhatTheLevelLoadsOnceItsPiecesStand) {
    const std::string address = GetParam();
    auto tpl = sl::Assets::loadTemplate(address);
    ASSERT_TRUE(tpl) << address;
    sl::GameObject& loader = object("SahneLeveli");
    sl::GameObject* level = tpl->instantiate(*scene, &loader.transform());
    ASSERT_NE(level, nullptr);
    auto& sahne = loader.addComponent<SahneLeveli>();  // holds a level already: loads nothing itself
    sahne.address = address;
    frames(2);
    auto& navigation = sl::NavigationWorld::of(*scene);
    EXPECT_FALSE(navigation.buildPending()) << address;
    EXPECT_TRUE(navigation.lastBuildLoadedBake()) << address << ": the stored bake does not match (regenerate)";
    EXPECT_NE(navigation.navMesh(), nullptr) << address;
}

INSTANTIATE_TEST_SUITE_P(Levels, ShippedBake, ::testing::ValuesIn(levelAddresses()),
                         [](const auto& i) { return "level_" + i.param; });

}  // namespace
}  // namespace game
