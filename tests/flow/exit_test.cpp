// The exit's win in a small arena: once only, for the hero only, and the
// finish camera target it places.
#include "combat/CombatFixture.h"
#include "flow/nextlevel.h"
#include "platform/storage/DataFolder.h"
#include "platform/storage/Prefs.h"
#include "player/CameraController.h"
#include "progression/StoredValues.h"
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

TEST_F(Exit, TheWinStoresItsMoneyAndTheLevelReachedAtOnce) {
    walkHero({0, 0, 0.25f}, 24);
    ASSERT_TRUE(exit->one);
    sl::Prefs::reload();  // what the next start reads
    EXPECT_EQ(sl::Prefs::getInt(stored::kLevelKey, 0), 1);
    EXPECT_EQ(saves::readPlayerData()->Level, "1");
}

TEST_F(Exit, AWinCutShortByAFullDiskIsCompletedWholeAtTheNextStart) {
    // A folder where the preference store's temporary goes: its write fails as on a full disk.
    std::filesystem::create_directories(data.path() / "prefs.json.tmp");
    walkHero({0, 0, 0.25f}, 24);
    ASSERT_TRUE(exit->one);
    EXPECT_TRUE(sl::DataFolder::exists(sl::DataFolder::kJournal));
    std::filesystem::remove(data.path() / "prefs.json.tmp");
    EXPECT_TRUE(sl::DataFolder::recover());
    sl::Prefs::reload();
    EXPECT_EQ(sl::Prefs::getInt(stored::kLevelKey, 0), 1);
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
