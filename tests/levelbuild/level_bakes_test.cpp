// Every shipped level has a stored navigation bake of its current geometry,
// so no level builds its mesh at load. A level laid out from its colour map
// is played as the game plays it: instantiated under the level loader, its
// generators and combiners run on the first frame and then ask for the mesh;
// the stored bake must be what loads. When this fails, regenerate:
//   tools/regenerate.py   (or just build/release/app/sightline --bake-navigation --assets assets)
#include <gtest/gtest.h>


#include "flow/SahneLeveli.h"
#include "platform/navigation/NavigationWorld.h"
#include "platform/scene/Assets.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Template.h"
#include "support/SceneFixture.h"
#include "support/ShippedLevels.h"

namespace game {
namespace {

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

INSTANTIATE_TEST_SUITE_P(Levels, ShippedBake, ::testing::ValuesIn(sl::test::shippedLevelAddresses()),
                         [](const auto& i) { return "level_" + i.param; });

}  // namespace
}  // namespace game
