// The exit's win in a small arena: once only, for the hero only, and the
// finish camera target it places.
#include "combat/CombatFixture.h"
#include "flow/nextlevel.h"
#include "player/CameraController.h"
#include "support/TempDir.h"

namespace game {
namespace {

class Exit : public test::CombatFixture {
protected:
    void SetUp() override {
        CombatFixture::SetUp();
        nextlevel::instance.reset();
        CameraController::instance.reset();
        sl::GameObject& rigObject = scene->createObject("Rig");
        rig = &rigObject.addComponent<CameraController>();
        target = &scene->createObject("targetfinish").transform();
        rig->targetfinish = target;
        // Its own late tick would move the target again; this arena watches the exit alone.
        rig->setEnabled(false);
        exit = &volume("Exit", {2, 1, 6}, {3, 2, 1}).addComponent<nextlevel>();
        hero->transform().setPosition({2, 0, 0});
        run(2);
    }
    sl::test::TempDir data;
    CameraController* rig = nullptr;
    sl::Transform* target = nullptr;
    nextlevel* exit = nullptr;
};

TEST_F(Exit, HeroAtXTwoPutsTheFinishTargetAtXFourThirtyBeyond) {
    walkHero({0, 0, 0.25f}, 24);
    ASSERT_TRUE(exit->one);
    EXPECT_TRUE(hero->finish);
    EXPECT_TRUE(rig->point);
    EXPECT_NEAR(target->position().x, 4, 0.05f);
    EXPECT_GT(target->position().z, 30);
    EXPECT_EQ(saves::readPlayerData()->Level, "1");
}

TEST_F(Exit, OtherCollidersAreIgnored) {
    sl::GameObject& crate = scene->createObject("Crate");
    crate.tag = "Untagged";
    crate.addComponent<sl::BoxCollider>();
    crate.addComponent<sl::Rigidbody>().isKinematic = true;
    crate.transform().setPosition({2, 1, 6});
    run(3);
    EXPECT_FALSE(exit->one);
    EXPECT_FALSE(hero->finish);
}

}  // namespace
}  // namespace game
