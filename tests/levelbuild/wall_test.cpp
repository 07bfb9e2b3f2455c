// Wall materials by level number and kind of level, and the bullet stop.
#include <gtest/gtest.h>

#include <string>

#include "levelbuild/wall.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshRenderer.h"
#include "support/SceneFixture.h"
#include "support/TempDir.h"
#include "platform/storage/Prefs.h"

namespace game {
namespace {

// One row of the rule table: the level number and the name of the level object go in, a material
// path comes out.
struct WallCase {
    const char* name;
    int level;
    const char* levelObject;
    const char* material;  // "" = the template's own
};

void PrintTo(const WallCase& c, std::ostream* os) { *os << c.name; }

class WallMaterial : public ::testing::TestWithParam<WallCase> {};

// The wall is a plain local, attached to no object, so the answer can depend only on the two
// arguments and not on a scene or saved settings.
TEST_P(WallMaterial, FollowsTheRulesInOrder) {
    const WallCase& c = GetParam();
    wall rules;
    EXPECT_EQ(rules.materialFor(c.level, c.levelObject), c.material);
}

// Order matters where two rules fit: ordinary level 30 must give blue, not grey. Level 0 is listed
// for each kind because it is a multiple of every number; an ordinary level 0 still keeps the
// template, while boss and bonus levels get their colour.
INSTANTIATE_TEST_SUITE_P(
    Levels, WallMaterial,
    ::testing::Values(WallCase{"ordinary_73_keeps_template", 73, "level1", ""},
                      WallCase{"ordinary_0_keeps_template", 0, "level0", ""},
                      WallCase{"ordinary_74_navy", 74, "level1", "Materials/laciverttext"},
                      WallCase{"ordinary_75_cherry", 75, "level2", "Materials/kiraztext"},
                      WallCase{"ordinary_76_blue", 76, "level3", "Materials/mavitext"},
                      WallCase{"ordinary_77_green", 77, "level4", "Materials/yesiltext"},
                      WallCase{"ordinary_78_grey", 78, "level5", "Materials/graytext"},
                      WallCase{"ordinary_30_blue_beats_grey", 30, "level30", "Materials/mavitext"},
                      WallCase{"boss_5_red", 5, "boss", "Materials/redtext"},
                      WallCase{"boss_0_red", 0, "boss", "Materials/redtext"},
                      WallCase{"boss_15_blue", 15, "boss", "Materials/mavitext"},
                      WallCase{"bonus_6_grey", 6, "bonus", "Materials/graytext"},
                      WallCase{"bonus_0_grey", 0, "bonus", "Materials/graytext"}),
    [](const ::testing::TestParamInfo<WallCase>& i) { return std::string(i.param.name); });

class WallInScene : public sl::test::SceneFixture {
protected:
    sl::test::TempDir data;
};

// Feeds the inputs of the navy case, number 74 and the name level1, through the saved LevelId and
// the object tagged level. Both must be in place before the first frame runs.
TEST_F(WallInScene, FirstFrameTakesTheLevelsMaterial) {
    sl::Prefs::setInt("LevelId", 74);
    object("level1").tag = "level";
    sl::GameObject& w = object("Wall");
    auto& renderer = w.addComponent<sl::MeshRenderer>();
    renderer.material = "Materials/wall";
    auto& piece = w.addComponent<wall>();
    frames(2);
    EXPECT_EQ(piece.LevelId, 74);
    EXPECT_EQ(renderer.material, "Materials/laciverttext");
    // The path alone could change without anything being loaded, so the material object is checked
    // as well.
    ASSERT_NE(renderer.sharedMaterial, nullptr);
}

// The renderer is given a material first, so a null afterwards shows that the failed lookup
// cleared it.
TEST_F(WallInScene, UnknownMaterialLeavesNoMaterial) {
    sl::GameObject& w = object("Wall");
    auto& renderer = w.addComponent<sl::MeshRenderer>();
    renderer.setMaterial("Materials/wall");
    w.addComponent<wall>().mat("Materials/no-such-material");
    EXPECT_EQ(renderer.sharedMaterial, nullptr);
}

// The wall's near face is at z 2.5 and the bullet's front at 0.1, so it has 2.4 m to fly, 0.12 s
// at 20 m/s.
TEST_F(WallInScene, BulletTouchingTheWallIsMadeInactive) {
    sl::GameObject& w = object("Wall");
    w.transform().setPosition({0, 1, 3});
    w.addComponent<sl::BoxCollider>().size = {4, 2, 1};
    w.addComponent<wall>();
    sl::GameObject& bullet = object("Bullet");
    bullet.tag = "bullet";
    bullet.transform().setPosition({0, 1, 0});
    bullet.addComponent<sl::BoxCollider>().size = {0.2f, 0.2f, 0.2f};
    auto& body = bullet.addComponent<sl::Rigidbody>();
    // Without gravity the bullet stays at y 1, level with the middle of the wall, for the whole
    // flight.
    body.useGravity = false;
    frames(1);
    body.setVelocity({0, 0, 20});
    frames(20);
    // The bullet is switched off, not destroyed, so its object can still be asked here.
    EXPECT_FALSE(bullet.activeSelf());
}

}  // namespace
}  // namespace game
