// The physics settings come from the asset folder in force (--assets DIR), not
// from the source tree, and each engine context reads its own.
#include <fstream>

#include <gtest/gtest.h>

#include "platform/engine/EngineContext.h"
#include "platform/physics/PhysicsSettings.h"
#include "platform/scene/Assets.h"
#include "support/TempDir.h"

namespace sl {
namespace {

TEST(PhysicsSettingsFolder, ReadFromTheAssetFolderInForce) {
    test::TempDir assets;
    std::filesystem::create_directories(assets.path() / "settings");
    std::ofstream(assets.path() / "settings" / "physics.json") << R"({"gravity": [0, -2.5, 0]})";
    Assets::setRoot(assets.path());
    EngineContext context;
    UseEngine use(context);
    EXPECT_EQ(PhysicsSettings::defaultPath(), (assets.path() / "settings" / "physics.json").string());
    EXPECT_FLOAT_EQ(PhysicsSettings::get().gravity.y, -2.5f);
    Assets::setRoot(SIGHTLINE_ASSET_DIR);
}

}  // namespace
}  // namespace sl
