// Levels whose hero start lies away from where the hero stands in the game
// scene (10, 0, 3): from the level's first frame the hero stands on the
// marker, no coin by the scene's own start is taken before the player touches
// anything, and the camera is already framed on him.
#include <gtest/gtest.h>

#include <string>

#include "support/Runner.h"

namespace game {
namespace {

using sl::test::RunResult;

struct StartCase {
    int level;
    int guards;     // the count the hub makes on its first frame
    double x, z;    // the level's hero start
};

class HeroStartScenario : public ::testing::TestWithParam<StartCase> {};

TEST_P(HeroStartScenario, TheHeroStandsOnItsStartFromTheFirstFrame) {
    const StartCase& c = GetParam();
    RunResult r = sl::test::runScenario(R"({"prefs": {"LevelId": )" + std::to_string(c.level) + R"(}, "steps": [
        {"until": {"path": "FixedObjects"}, "field": "enemycounts", "equals": )" + std::to_string(c.guards) +
                                        R"(, "max_seconds": 5},
        {"dump": "first"}, {"seconds": 1.5}, {"dump": "later"}]})");
    ASSERT_EQ(r.status, 0) << r.stderrText;
    for (const char* when : {"first", "later"}) {
        const auto& s = r.snapshot(when);
        const auto& hero = RunResult::object(s, "FixedObjects/Player")["position"];
        EXPECT_NEAR(hero[0].get<double>(), c.x, 1e-3) << when;
        EXPECT_NEAR(hero[2].get<double>(), c.z, 1e-3) << when;
        EXPECT_EQ(RunResult::field(s, "FixedObjects/HUDCanvas/Display/Score", "Score", "scoreValue"), 0)
            << when << ": a coin was taken before any touch";
        EXPECT_NEAR(RunResult::object(s, "CameraRig/MainCamera")["position"][0].get<double>(), c.x, 0.01)
            << when << ": the camera glides over from the scene's start";
    }
}

INSTANTIATE_TEST_SUITE_P(Levels, HeroStartScenario,
                         ::testing::Values(StartCase{71, 8, 12.0, 3.0}, StartCase{34, 5, 5.5, 3.0},
                                           StartCase{38, 6, 6.0, 3.0}),
                         [](const auto& p) { return "Level" + std::to_string(p.param.level); });

}  // namespace
}  // namespace game
