// The shared wall material's colour by level number.
#include <gtest/gtest.h>

#include "levelbuild/WallColorsSO.h"
#include "platform/render/Material.h"

namespace game {
namespace {

// The material is shared through the cache: start from and leave a fresh one.
class WallColors : public ::testing::Test {
protected:
    void SetUp() override { sl::Materials::clearCache(); }
    void TearDown() override { sl::Materials::clearCache(); }
};

TEST_F(WallColors, LevelNumberPicksTheColourModuloTheList) {
    WallColorsSO settings;
    settings.wallColors = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}, {1, 1, 0, 1}};
    struct Case {
        int level;
        size_t colour;
    };
    for (const Case c : {Case{0, 0}, Case{4, 0}, Case{8, 0}, Case{5, 1}, Case{3, 3}, Case{181, 1}}) {
        settings.SetMaterialColor(c.level);
        auto material = sl::Materials::load(settings.wallMaterial);
        ASSERT_TRUE(material);
        const sl::Color got = material->getColor("_Color");
        const sl::Color& want = settings.wallColors[c.colour];
        EXPECT_TRUE(got.r == want.r && got.g == want.g && got.b == want.b) << "level " << c.level;
    }
}

}  // namespace
}  // namespace game
