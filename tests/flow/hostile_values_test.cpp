// Stored values no run of this game can write (out of range but well-formed)
// in the real game: they are reported and read as damaged, and the money and
// the level saturate instead of overflowing.
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "progression/StoredValues.h"
#include "support/Runner.h"

namespace game {
namespace {

using nlohmann::json;
using sl::test::RunResult;

// Each score check below reads the scoreValue field of the Score component on this object.
constexpr const char* kScore = "FixedObjects/HUDCanvas/Display/Score";

// The game scene with these data files as they stand, one second, a dump, then `steps` and a dump.
RunResult run(const json& files, const std::string& steps = "") {
    // The game runs for a second before the first dump, so "start" shows what loading made of the
    // files and "end" what the extra steps made of that.
    json s = {{"files", files}, {"steps", json::array({{{"seconds", 1.0}}, {{"dump", "start"}}})}};
    // The brackets let a caller pass one step or several separated by commas.
    if (!steps.empty())
        for (auto& step : json::parse("[" + steps + "]")) s["steps"].push_back(step);
    s["steps"].push_back({{"dump", "end"}});
    // The .bad names are asked for as well, because the tests tell from their presence in the
    // result that a damaged file was kept aside.
    return sl::test::runScenario(s.dump(), "", {"prefs.json", "prefs.json.bad", "save/save.json", "save/save.json.bad"});
}

struct StoredCase {
    const char* name;
    const char* prefs;
};

// GoogleTest finds this overload by argument lookup and prints the case name in a failure instead
// of the raw bytes of the struct.
void PrintTo(const StoredCase& c, std::ostream* os) { *os << c.name; }

class OutOfRangePreference : public ::testing::TestWithParam<StoredCase> {};

TEST_P(OutOfRangePreference, IsDroppedAndReportedWhileTheOtherKeysStay) {
    // The std::string makes the scenario carry prefs.json as raw text, while the save tests below
    // pass a JSON object.
    RunResult r = run({{"prefs.json", std::string(GetParam().prefs)}});
    ASSERT_EQ(r.status, 0) << r.stderrText;
    EXPECT_NE(r.stderrText.find("dropped"), std::string::npos) << r.stderrText;
    EXPECT_EQ(r.files.count("prefs.json.bad"), 1u);
    const json prefs = r.snapshot("end")["prefs"];
    EXPECT_EQ(prefs.value("Keep", 0), 4) << prefs;
    // A dropped key reads as the default 0, which lies inside each range, so only a bad value that
    // survived can fail here. The level limit is itself a valid level, while the gun and hero
    // limits are counts, so their last valid index is one less.
    for (const char* key : {stored::kLevelKey, stored::kItemKey, stored::kCharacterKey})
        EXPECT_GE(prefs.value(key, 0), 0) << key;
    EXPECT_LE(prefs.value(stored::kLevelKey, 0), stored::kMaxLevel);
    EXPECT_LT(prefs.value(stored::kItemKey, 0), stored::kGunCount);
    EXPECT_LT(prefs.value(stored::kCharacterKey, 0), stored::kHeroCount);
}

// Each case spoils one key and leaves Keep at 4. The value 2147483647 fits an int and must fail on
// range alone, while 99999999999 does not even fit.
INSTANTIATE_TEST_SUITE_P(
    Cases, OutOfRangePreference,
    ::testing::Values(StoredCase{"level_int_max", R"({"LevelId": 2147483647, "Keep": 4})"},
                      StoredCase{"level_past_int", R"({"LevelId": 99999999999, "Keep": 4})"},
                      StoredCase{"level_negative", R"({"LevelId": -1, "Keep": 4})"},
                      StoredCase{"gun_negative", R"({"ItemId": -3, "Keep": 4})"},
                      StoredCase{"gun_past_catalogue", R"({"ItemId": 10, "Keep": 4})"},
                      StoredCase{"hero_past_catalogue", R"({"CharacterId": 2147483647, "Keep": 4})"}),
    [](const ::testing::TestParamInfo<StoredCase>& i) { return std::string(i.param.name); });

// The score parses as an int, so it is refused for its size. The score then starts from 0.
TEST(StoredValues, AScoreAtTheIntLimitIsKeptAsideAsDamaged) {
    RunResult r = run({{"save/save.json", {{"Score", "2147483647"}, {"Level", "1"}}}});
    ASSERT_EQ(r.status, 0) << r.stderrText;
    EXPECT_EQ(r.files.count("save/save.json.bad"), 1u);
    EXPECT_EQ(RunResult::field(r.snapshot("start"), kScore, "Score", "scoreValue"), 0);
}

// Both runs start exactly on a limit, which must still load as valid: a refused score would have
// started from 0, as in the test above.
TEST(StoredValues, MoneySaturatesAtTheGameLimitBothWays) {
    const std::string top = std::to_string(stored::kScoreLimit);
    RunResult up = run({{"save/save.json", {{"Score", top}, {"Level", "0"}}}},
                       R"({"call": {"component": "Score"}, "operation": "NewScore", "args": [1]})");
    ASSERT_EQ(up.status, 0) << up.stderrText;
    EXPECT_EQ(RunResult::field(up.snapshot("end"), kScore, "Score", "scoreValue"), stored::kScoreLimit);

    const std::string bottom = std::to_string(-stored::kScoreLimit);
    // The js delimiter is needed because the text holds a closing bracket followed by a quote,
    // which would end a plain raw string early.
    RunResult down = run({{"save/save.json", {{"Score", bottom}, {"Level", "0"}}}},
                         R"js({"call": {"component": "menu"}, "operation": "save", "args": ["items", 1, "Laser Gun (LVL 3)", 3]})js");
    ASSERT_EQ(down.status, 0) << down.stderrText;
    EXPECT_EQ(RunResult::field(down.snapshot("end"), kScore, "Score", "scoreValue"), -stored::kScoreLimit);
    // What was written is read back at the next start.
    EXPECT_EQ(json::parse(down.files.at("save/save.json"))["Score"], bottom);
}

TEST(StoredValues, ArithmeticHoldsToTheRange) {
    // The delta is wider than the score so that a case can pass a change no int could hold.
    struct Case {
        int score;
        long long delta;
        int expected;
    };
    // INT_MAX + 1 would overflow if added as int. LLONG_MAX is halved so that adding INT_MIN to
    // the negative delta still fits a long long. A score that begins outside the limits is pulled
    // back to the nearer one.
    for (const Case& c : {Case{5, 3, 8}, Case{stored::kScoreLimit, 1, stored::kScoreLimit},
                          Case{-stored::kScoreLimit, -3, -stored::kScoreLimit}, Case{INT_MAX, 1, stored::kScoreLimit},
                          Case{INT_MIN, -LLONG_MAX / 2, -stored::kScoreLimit}})
        EXPECT_EQ(stored::addScore(c.score, c.delta), c.expected) << c.score << " + " << c.delta;
    EXPECT_EQ(stored::nextLevel(4), 5);
    // The last level is its own successor, and a number beyond it comes back down to it.
    EXPECT_EQ(stored::nextLevel(stored::kMaxLevel), stored::kMaxLevel);
    EXPECT_EQ(stored::nextLevel(INT_MAX), stored::kMaxLevel);
}

}  // namespace
}  // namespace game
