// The selected hero and gun on the hero of the game scene, through the
// headless runner.
#include <gtest/gtest.h>

#include "support/Runner.h"

namespace game {
namespace {

using sl::test::RunResult;

// Starts the whole game with given preferences, lets one second pass and looks objects up by path
// in the dumped snapshot. A path joins the holder, the model's name and the bones down to the
// hand, so it is found only if the right model is worn and has that gun.
const std::string kHand = "/hips/spine/chest/upperChest/shoulder_R/arm_R/forearm_R/hand_R/holder/gun/";
const std::string kHolder = "FixedObjects/Player/Catalogue/ModelHolder/";

TEST(HeroInGame, WearsTheStoredHeroAndHoldsTheStoredGun) {
    struct Case {
        const char* prefs;
        const char* model;
        const char* gun;
        int hero, item;
    };
    const Case cases[] = {{"{}", "Karakter0", "CasualGun", 0, 0},
                          {R"({"CharacterId": 3, "ItemId": 4})", "Karakter3", "HyperGun", 3, 4},
                          {R"({"CharacterId": 10, "ItemId": 9})", "Karakter10", "PistolGun", 10, 9}};
    for (const Case& c : cases) {
        RunResult r = sl::test::runScenario(std::string(R"({"prefs": )") + c.prefs +
                                            R"(, "steps": [{"seconds": 1.0}, {"dump": "play"}]})");
        ASSERT_EQ(r.status, 0) << r.stderrText;
        const auto& play = r.snapshot("play");
        const std::string model = kHolder + c.model;
        EXPECT_EQ(RunResult::object(play, model)["active_in_hierarchy"], true) << c.model;
        EXPECT_EQ(RunResult::object(play, model + kHand + c.gun)["active_in_hierarchy"], true) << c.gun;
        // The first gun must be off unless it is the chosen one: item 4 shows HyperGun and hides
        // CasualGun.
        EXPECT_EQ(RunResult::object(play, model + kHand + "CasualGun")["active"], c.item == 0) << c.gun;
        // For the empty preferences this also shows that the game itself stored the zeros.
        EXPECT_EQ(play["prefs"]["CharacterId"], c.hero);
        EXPECT_EQ(play["prefs"]["ItemId"], c.item);
        EXPECT_EQ(RunResult::field(play, "FixedObjects/Player", "movement", "start"), true);
    }
}

}  // namespace
}  // namespace game
