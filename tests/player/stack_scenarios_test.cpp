// The money stack in the real game scene: level 0 opens with a coin pair and
// a lone coin to the hero's left and a pile of twelve bundles to its right.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "support/Runner.h"

namespace game {
namespace {

using sl::test::RunResult;

// Constants in one file are initialised in the order written, so this one must stay above the
// paths built from it.
const std::string kHeroObject = sl::test::kHero;
const std::string kStack = kHeroObject + "/CoinMagnet";
// The container on the model worn at the start of level 0. After a change of hero the bundles
// belong under another model, so this path no longer applies.
const std::string kContainer = kHeroObject + "/Catalogue/ModelHolder/Karakter0/hips/StackHolder";
const std::string kMoney = "SahneLeveli/level0/Money/";
const std::string kScore = "FixedObjects/HUDCanvas/Display/Score";
const std::string kIcon = "FixedObjects/HUDCanvas/Display/CoinIcon";

// Straight-line distance in space. For a bundle standing over its anchor this equals its height
// above it, whichever way the hero is turned.
double distance(const nlohmann::json& a, const nlohmann::json& b) {
    double s = 0;
    for (int i = 0; i < 3; ++i) s += std::pow(a[i].get<double>() - b[i].get<double>(), 2);
    return std::sqrt(s);
}

bool active(const nlohmann::json& snapshot, const std::string& path) {
    return RunResult::object(snapshot, path)["active"].get<bool>();
}

// After a change of hero the bundles go onto the model now worn, not onto the
// hidden one whose anchors were found first.
TEST(StackScenario, BundlesGoOntoTheHeroModelWornAfterAChangeOfHero) {
    // The save and the prefs put the hero at level 5 with a score of 500 before the second model
    // is chosen. The half second after the call gives the manager time to find the anchors on the
    // new model.
    RunResult r = sl::test::runScenario(R"({"files": {"save/save.json": {"Score": "500", "Level": "5"}},
        "prefs": {"LevelId": 5}, "steps": [{"seconds": 1.0},
        {"call": {"component": "CharacterManager"}, "operation": "sendbutton", "args": [1]}, {"seconds": 0.5},
        {"dump": "changed"}]})");
    ASSERT_EQ(r.status, 0) << r.stderrText;
    const std::string worn = kHeroObject + "/Catalogue/ModelHolder/Karakter1/hips/StackHolder";
    EXPECT_EQ(RunResult::object(r.snapshot("changed"), kHeroObject + "/Catalogue/ModelHolder/Karakter1")["active"], true);
    EXPECT_EQ(RunResult::field(r.snapshot("changed"), kStack, "StackManager", "parent"), worn);
    // With nothing stacked, the top of the first column is its anchor, so this shows that the
    // anchors were looked up again as well as the container.
    EXPECT_EQ(RunResult::field(r.snapshot("changed"), kStack, "StackManager", "prevObject"), worn + "/columnLeft");
}

TEST(StackScenario, TenBundlesFillTheFirstColumnTheEleventhStartsTheSecond) {
    // Half a second to the right takes the hero through the whole pile. The extra frame without
    // the joystick comes before the dump.
    RunResult r = sl::test::runScenario(R"({"steps": [{"seconds": 1.0},
        {"seconds": 0.5, "joystick": [1, 0]}, {"frames": 1}, {"dump": "stacked"}]})");
    ASSERT_EQ(r.status, 0) << r.stderrText;
    const auto& s = r.snapshot("stacked");
    const auto& left = RunResult::object(s, kContainer + "/columnLeft")["position"];
    const auto& right = RunResult::object(s, kContainer + "/columnRight")["position"];

    // Sorted heights above each anchor, and the bundle on top of each column.
    std::vector<double> first, second;
    std::string firstTop, secondTop;
    double firstMax = 0, secondMax = 0;
    for (const auto& o : s["objects"]) {
        const std::string path = o["path"];
        // Finding the prefix at position 0 would mean that a bundle still hangs under the pile and
        // was not picked up.
        EXPECT_EQ(path.rfind(kMoney + "StartPile/", 0), std::string::npos) << path << " was left lying";
        // Keeps the bundles under the container and drops their Band parts, which would otherwise
        // be counted as bundles of their own.
        if (path.rfind(kContainer + "/Bundle", 0) != 0 || path.find("/Band") != std::string::npos) continue;
        EXPECT_EQ(o["tag"], "Pick") << path;
        EXPECT_EQ(o["layer"], "picked") << path;
        const double toLeft = distance(o["position"], left), toRight = distance(o["position"], right);
        // A bundle belongs to the column whose anchor is nearer. Over its own anchor the distance
        // is just the height, while to the other anchor the sideways gap is added, so even the top
        // of a full column is sorted correctly.
        if (toLeft < toRight) {
            first.push_back(toLeft);
            // The path of the highest bundle is kept for the check against the top that the
            // manager itself has stored.
            if (toLeft > firstMax) firstMax = toLeft, firstTop = path;
        } else {
            second.push_back(toRight);
            if (toRight > secondMax) secondMax = toRight, secondTop = path;
        }
    }
    ASSERT_EQ(first.size(), 10u) << "the tenth bundle still goes on the first column";
    ASSERT_EQ(second.size(), 2u) << "the eleventh and twelfth start the second";
    std::sort(first.begin(), first.end());
    std::sort(second.begin(), second.end());
    // The anchors are 0.06 high, the bundles 0.08.
    for (size_t k = 0; k < first.size(); ++k) EXPECT_NEAR(first[k], 0.06 + 0.08 * double(k), 1e-3) << k;
    // The second column starts over from its own anchor, so its two bundles lie at 0.06 and 0.14,
    // not above the first column's top at 0.78.
    for (size_t k = 0; k < second.size(); ++k) EXPECT_NEAR(second[k], 0.06 + 0.08 * double(k), 1e-3) << k;

    EXPECT_EQ(RunResult::field(s, kStack, "StackManager", "stacksize"), 12);
    // Once bundles are stacked, the stored top of each column is its highest bundle and no longer
    // the anchor. The next pick-up is placed from there.
    EXPECT_EQ(RunResult::field(s, kStack, "StackManager", "prevObject"), firstTop);
    EXPECT_EQ(RunResult::field(s, kStack, "StackManager", "prevObject2"), secondTop);
    EXPECT_EQ(RunResult::field(s, kScore, "Score", "scoreValue"), 0) << "bundles are not coins";
}

// A coin adds to the score only if the coin sound is not playing when it arrives. The pair comes
// so close together that the second coin is taken without adding anything, so three coins in all
// give a score of 2.
TEST(StackScenario, TwoQuickCoinsAreBothPulledInButPayForOneCoinSound) {
    RunResult r = sl::test::runScenario(R"({"steps": [{"seconds": 1.0},
        {"seconds": 0.4, "joystick": [-1, 0]}, {"dump": "pair"},
        {"seconds": 0.4, "joystick": [-1, 0]}, {"dump": "lone"}]})");
    ASSERT_EQ(r.status, 0) << r.stderrText;
    const auto& pair = r.snapshot("pair");
    // A collected coin is switched off but stays in the scene, so its path can still be looked up
    // and its last position read.
    EXPECT_FALSE(active(pair, kMoney + "CoinPairA"));
    EXPECT_FALSE(active(pair, kMoney + "CoinPairB"));
    // Coins hover at 0.6; a vanished one was pulled down to the hero's feet.
    EXPECT_NEAR(RunResult::object(pair, kMoney + "CoinPairB")["position"][1].get<double>(), 0, 1e-5);
    // The sound still plays at the time of this dump, so it was also playing when the second coin
    // came in.
    EXPECT_EQ(RunResult::field(pair, "FixedObjects/Sounds/sound0", "AudioSource", "isPlaying"), true);
    EXPECT_EQ(RunResult::field(pair, kScore, "Score", "scoreValue"), 1) << "the second coin found the sound playing";
    EXPECT_TRUE(active(pair, kMoney + "CoinLone"));

    // The lone coin further on arrives after the sound has ended and pays again.
    const auto& lone = r.snapshot("lone");
    EXPECT_FALSE(active(lone, kMoney + "CoinLone"));
    EXPECT_EQ(RunResult::field(lone, kScore, "Score", "scoreValue"), 2);
    EXPECT_EQ(RunResult::field(lone, kStack, "StackManager", "stacksize"), 0) << "coins are not bundles";
}

// Starts from a saved score of 25, so the test covers loading the score as well as raising it. The
// coin must change the counter, the text and the icon together, and afterwards only the icon goes
// back.
TEST(StackScenario, ACoinRaisesTheSavedScoreShowsItAndPulsesTheIconForASecond) {
    RunResult r = sl::test::runScenario(R"({"files": {"save/save.json": {"Score": "25", "Level": "0"}},
        "steps": [{"seconds": 1.0}, {"dump": "before"},
        {"frames": 7, "joystick": [-1, 0]}, {"dump": "coin"},
        {"seconds": 1.5}, {"dump": "later"}]})");
    ASSERT_EQ(r.status, 0) << r.stderrText;
    // The saved score is on the display before any coin is touched.
    EXPECT_EQ(RunResult::field(r.snapshot("before"), kScore, "Text", "text"), "25");
    EXPECT_EQ(RunResult::field(r.snapshot("before"), kIcon, "Animator", "state"), "idle");

    // The score rises as the coin touches the pick-up volume, before it has flown in.
    const auto& coin = r.snapshot("coin");
    // Seven frames are enough to touch the first coin. The first of them does not move the hero,
    // and the other six cover about 6 * 9.5 / 40 = 1.4 units.
    EXPECT_EQ(RunResult::field(coin, kScore, "Score", "scoreValue"), 26);
    EXPECT_EQ(RunResult::field(coin, kScore, "Text", "text"), "26");
    EXPECT_EQ(RunResult::field(coin, kIcon, "Animator", "state"), "collect");

    const auto& later = r.snapshot("later");
    EXPECT_FALSE(active(later, kMoney + "CoinPairA"));
    EXPECT_TRUE(active(later, kMoney + "CoinPairB")) << "the hero stopped short of the second coin";
    // The 1.5 seconds outlast the one-second pulse. Both the state and the collect parameter are
    // checked, because a parameter left true could start the pulse again.
    EXPECT_EQ(RunResult::field(later, kIcon, "Animator", "state"), "idle");
    EXPECT_EQ(RunResult::field(later, kIcon, "Animator", "parameters")["collect"], false);
    // Still 26: the end of the pulse leaves the score alone, and the second coin has added
    // nothing.
    EXPECT_EQ(RunResult::field(later, kScore, "Text", "text"), "26");
}

}  // namespace
}  // namespace game
