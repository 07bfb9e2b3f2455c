// Hostile but well-formed input to the executable: numbers past what the game
// counts in, runs that would never end, and script operations asked to do what
// no play can. Each is answered with a clear refusal (or a bounded end) and
// leaves the save files as they were.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/Runner.h"

namespace sl {
namespace {

using test::RunResult;

// A level is loaded and the save files hold 500 coins at level 0.
constexpr const char* kPlaying =
    R"("files": {"save/save.json": {"Score": "500", "Level": "0"}}, "steps": [{"seconds": 1.0}, )";

// One bad input and the answer expected for it. In the rows below, status 2 goes with an option or
// step value that is refused outright, and status 1 with a run that has begun and then stops at an
// operation or at its time limit.
struct Hostile {
    const char* name;
    std::string script;  // inline script
    std::string args;    // extra options
    int status;
    // Only a part of stderr has to match, so a row can leave out whatever surrounds the reason.
    const char* says;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// Hostile; without it a failing case would be shown as raw bytes.
void PrintTo(const Hostile& c, std::ostream* os) { *os << c.name; }

class HostileInput : public ::testing::TestWithParam<Hostile> {};

TEST_P(HostileInput, IsRefusedWithAReasonAndTheSavesStayAsTheyWere) {
    const Hostile& c = GetParam();
    // The checks below look up these two paths in the result, so a check on another file needs its
    // path added here.
    RunResult r = test::runScenario(c.script, c.args, {"save/save.json", "save/char.json"});
    EXPECT_EQ(r.status, c.status) << r.stderrText;
    EXPECT_NE(r.stderrText.find(c.says), std::string::npos) << r.stderrText;
    const auto save = r.files.find("save/save.json");
    // A save that is absent or empty passes, as a run refused at its options need not have one.
    if (save != r.files.end() && !save->second.empty()) {
        EXPECT_NE(save->second.find("\"Score\""), std::string::npos) << "no save without its score: " << save->second;
        // The digits are compared as text, so 10000000000 is caught as well.
        EXPECT_EQ(save->second.find("1000000000"), std::string::npos) << "no money from nothing: " << save->second;
    }
    const auto owned = r.files.find("save/char.json");
    if (owned != r.files.end()) {
        // Matches the spelling with one space after the colon, and also ids such as -10.
        EXPECT_EQ(owned->second.find("\"id\": -1"), std::string::npos) << owned->second;
    }
}

// The prefix ends in a comma after its one-second step, so steps must hold at least one step and
// no trailing comma; an empty string would give "}, ]}", which is not valid JSON.
std::string playing(const std::string& steps) { return std::string("{") + kPlaying + steps + "]}"; }

// The selector and args are pasted in as raw JSON, an object and an array, while op is put in
// quotes here without escaping.
std::string call(const std::string& selector, const std::string& op, const std::string& args) {
    return R"({"call": )" + selector + R"(, "operation": ")" + op + R"(", "args": )" + args + "}";
}

const std::string kGuard = R"({"component": "enemy"})", kLoader = R"({"component": "SahneLeveli"})",
                  kMenu = R"({"component": "menu"})", kLine = R"({"component": "LineRenderer"})";
// Valid by itself, so a refusal in the rows that use it comes from their option.
const std::string kOneFrame = R"({"scene": "scenes/example", "steps": [{"frames": 1}]})";

// The integer limits are tried one past the end: 9223372036854775808 is 2^63, where 2^63 - 1 is
// the last value taken. A limit of 0.02 minutes is 1.2 seconds of game time, which ends the runs
// that ask for 1e9 seconds or 100000 frames. The row for a score not yet loaded builds its own
// script, because the prefix of playing() lets a second pass first.
INSTANTIATE_TEST_SUITE_P(
    Cases, HostileInput,
    ::testing::Values(
        Hostile{"frames_option_2_to_63", kOneFrame, "--frames 9223372036854775808", 2,
                "--frames expects an integer up to 9223372036854775807"},
        Hostile{"seed_option_2_to_64", kOneFrame, "--seed 18446744073709551616", 2,
                "--seed expects an integer up to 18446744073709551615"},
        Hostile{"empty_map_option", kOneFrame, "--map ''", 2, "--map needs a file name"},
        Hostile{"frames_step_2_to_63", R"({"steps": [{"frames": 9223372036854775808}]})", "", 2,
                "must be a non-negative integer up to 9223372036854775807"},
        Hostile{"seconds_step_1e300", R"({"steps": [{"seconds": 1e300}]})", "", 2,
                "must be at most 1e15 seconds, not 1e+300"},
        Hostile{"seconds_step_past_max_minutes", R"({"steps": [{"seconds": 1e9}]})", "--max-minutes 0.02", 1,
                "the run reached --max-minutes 0.02 of game time"},
        Hostile{"until_past_max_minutes",
                R"({"steps": [{"until": {"component": "menu"}, "field": "LevelId", "equals": -5, "max_seconds": 1e9}]})",
                "--max-minutes 0.02", 1, "the run reached --max-minutes 0.02 of game time"},
        Hostile{"frames_option_past_max_minutes", R"({"steps": []})", "--frames 100000 --max-minutes 0.02", 1,
                "the run reached --max-minutes 0.02 of game time"},
        Hostile{"damage_1e9", playing(call(kGuard, "DamageToEnemy", "[1e9]")), "", 1,
                "damage 1000000000.0 is outside 0..1000"},
        Hostile{"next_level_int_max", playing(call(kLoader, "SonrakiLevelYukle", "[2147483647]")), "", 1,
                "level 2147483647 is outside 0..999999"},
        Hostile{"line_of_int_max_points", playing(call(kLine, "setPositionCount", "[2147483647]")), "", 1,
                "count 2147483647 is outside 0..4096"},
        Hostile{"price_1e20", playing(call(kMenu, "save", R"(["char", 1, "Worker man", 1e20])")), "", 1,
                "expected an integer from -2147483648 to 2147483647, not 1e+20"},
        Hostile{"purchase_of_id_minus_1", playing(call(kMenu, "save", R"(["char", -1, "Worker man", 10])")), "", 1,
                "id -1 is outside the catalogue (0..10)"},
        Hostile{"purchase_of_a_long_name",
                playing(call(kMenu, "save", R"(["items", 1, ")" + std::string(300, 'x') + R"(", 10])")), "", 1,
                "a name of 300 bytes; at most 256"},
        Hostile{"purchase_before_the_score_is_loaded",
                std::string(R"({"steps": [{"frames": 5}, )") + call(kMenu, "save", R"(["char", 1, "Worker man", 10])") +
                    "]}",
                "",
                1, "the score is not loaded yet"}),
    [](const auto& i) { return std::string(i.param.name); });

// An owned list that has grown near what its reader takes: one more purchase
// is refused rather than written past the reader's limit.
TEST(HostileInput, APurchaseThatWouldOutgrowTheOwnedListsFileIsRefused) {
    nlohmann::json list = nlohmann::json::array();
    // Names of 250 bytes keep within the 256 allowed, so the size of the list is what gets
    // refused: 1400 of them make 350000 bytes before keys and punctuation.
    for (int k = 0; k < 1400; ++k) list.push_back({{"name", std::string(250, 'n')}, {"id", 1}});
    nlohmann::json script = nlohmann::json::parse(playing(call(kMenu, "save", R"(["char", 2, "Worker man", 10])")));
    // Added to the parsed script so that the save.json with its 500 coins stays beside it.
    script["files"]["save/char.json"] = {{"Unlockcharacters", list}, {"Unlockitems", nlohmann::json::array()}};
    RunResult r = test::runScenario(script.dump(), "", {"save/save.json"});
    EXPECT_EQ(r.status, 1) << r.stderrText;
    EXPECT_NE(r.stderrText.find("the owned list would grow past what its file may hold"), std::string::npos)
        << r.stderrText;
    // A purchase that was paid for would leave 490, which does not contain "500".
    EXPECT_NE(r.files["save/save.json"].find("500"), std::string::npos) << "the money stays: " << r.files["save/save.json"];
}

}  // namespace
}  // namespace sl
