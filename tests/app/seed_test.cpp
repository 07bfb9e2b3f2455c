// The seed reaches the game's random source however it is given: `--seed N`
// on the command line plays exactly as a script's "seed": N, and different
// seeds make different choices (the boss level keeps one of its three
// special enemies at random).
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "support/Runner.h"

namespace sl {
namespace {

using test::RunResult;

// The boss level, half a second in: the hub has drawn its special enemy.
std::string bossLevel(const std::string& seedMember) {
    return R"({"prefs": {"LevelId": 5}, )" + seedMember + R"("steps": [{"seconds": 0.5}, {"dump": "start"}]})";
}

int keptSpecial(const RunResult& r) {
    return RunResult::field(r.snapshot("start"), "FixedObjects", "FixedObjects", "random").get<int>();
}

TEST(Seed, OnTheCommandLinePlaysAsInTheScriptAndDifferentSeedsChooseDifferently) {
    std::set<int> kept;
    for (int seed : {2, 3, 4, 5, 6, 7}) {
        const RunResult fromOption = test::runScenario(bossLevel(""), "--seed " + std::to_string(seed));
        const RunResult fromScript = test::runScenario(bossLevel(R"("seed": )" + std::to_string(seed) + ", "));
        ASSERT_EQ(fromOption.status, 0) << fromOption.stderrText;
        ASSERT_EQ(fromScript.status, 0) << fromScript.stderrText;
        EXPECT_EQ(fromOption.dump, fromScript.dump) << "seed " << seed;
        kept.insert(keptSpecial(fromOption));
    }
    EXPECT_GT(kept.size(), 1u) << "every seed kept special enemy " << *kept.begin();
}

}  // namespace
}  // namespace sl
