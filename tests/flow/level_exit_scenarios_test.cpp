// Winning through the exit, advancing, retrying, and the last level.
#include <gtest/gtest.h>

#include <sstream>

#include "support/Runner.h"

namespace game {
namespace {

using sl::test::RunResult;
using nlohmann::json;

// Widening the exit's trigger volume over the whole level walks the hero "into" it.
std::string enterExit(const std::string& level) {
    // Returns a single step object with no comma on either side, so callers must supply the commas
    // around it. The level's object name is pasted in unescaped: "level0" gives the path
    // SahneLeveli/level0/Exit/ExitTrigger.
    return R"({"set": {"path": "SahneLeveli/)" + level + R"(/Exit/ExitTrigger"}, "field": "size", "value": [200, 20, 400]})";
}

TEST(LevelExit, WinSavesTheMoneyAndTheNextNumberAtOnce) {
    // The run starts from a save file with 12 coins on level 0. The files named in the last
    // argument are the ones read back through r.files below.
    RunResult r = sl::test::runScenario(
        std::string(R"({"files": {"save/save.json": {"Score": "12", "Level": "0"}}, "steps": [{"seconds": 1.0},
        {"seconds": 0.3, "joystick": [0, 1]}, {"dump": "before"}, )") + enterExit("level0") + R"(, {"frames": 2},
        {"dump": "won"}, {"seconds": 8.0}, {"dump": "danced"}]})",
        "", {"save/save.json", "analytics.jsonl"});
    // An assert, not an expect: the checks below read snapshots that a failed run may not have
    // produced.
    ASSERT_EQ(r.status, 0) << r.stderrText;
    const auto& won = r.snapshot("won");
    EXPECT_EQ(RunResult::field(won, "FixedObjects/Player", "movement", "finish"), true);
    // Together: a stop here must not keep the coins and replay the level to pay them twice.
    EXPECT_EQ(won["prefs"]["LevelId"], 1);
    // Both sides are parsed so that key order and spacing don't matter. The save keeps its numbers
    // as strings, so a bare 1 for the level would fail.
    EXPECT_EQ(json::parse(r.files["save/save.json"]), json::parse(R"({"Score": "12", "Level": "1"})"));
    EXPECT_EQ(RunResult::field(won, "CameraRig/MainCamera", "CameraController", "point"), true);
    // The log holds one JSON object per line. rfind with start 0 is a prefix test: it gives 0 only
    // when the event name begins with "ad_", so `last` ends up as the last event without that
    // prefix.
    std::istringstream lines(r.files["analytics.jsonl"]);
    std::string line, last;
    // The last game event; the ads write their own lines into the same log.
    while (std::getline(lines, line))
        if (!line.empty() && json::parse(line)["event"].get<std::string>().rfind("ad_", 0) != 0) last = line;
    auto finished = json::parse(last);
    EXPECT_EQ(finished["event"], "game_finished");
    // Level 0 was played, yet the event carries "1", the same number that LevelId holds after the
    // win, and as a string.
    EXPECT_EQ(finished["level"], "1");
    // The type needs its own check because the JSON library compares numbers across types: an
    // integer 12 would also equal 12.0 on the next line.
    EXPECT_TRUE(finished["score"].is_number_float());
    EXPECT_EQ(finished["score"], 12.0);
    // The widened trigger still covers the hero for these 8 seconds, so a win counted again would
    // have pushed the number past 1.
    EXPECT_EQ(r.snapshot("danced")["prefs"]["LevelId"], 1);
    EXPECT_EQ(RunResult::object(r.snapshot("danced"), "Menu/MenuCanvas/LevelPanel")["active"], true);
}

TEST(LevelExit, NextLevelButtonLoadsTheStoredNextLevel) {
    RunResult r = sl::test::runScenario(std::string(R"({"steps": [{"seconds": 1.0}, {"seconds": 0.3, "joystick": [0, 1]}, )") +
                                        enterExit("level0") + R"(, {"seconds": 8.0},
        {"call": {"component": "menu"}, "operation": "Nextlevel"}, {"seconds": 1.0}, {"dump": "next"}]})");
    ASSERT_EQ(r.status, 0) << r.stderrText;
    // The address is the text form of the level number, while the loaded object is named with a
    // "level" prefix, hence the two separate checks.
    EXPECT_EQ(RunResult::field(r.snapshot("next"), "SahneLeveli", "SahneLeveli", "address"), "1");
    EXPECT_EQ(RunResult::object(r.snapshot("next"), "SahneLeveli/level1")["active"], true);
}

TEST(LevelExit, WinningTheLastLevelLeadsToTheGameCompletePanel) {
    // Number 181 is slot 35 of the third cycle (181 - 2 * 73), a boss slot, so the exit to widen
    // lies under "bosslevel" and not under a numbered level.
    RunResult r = sl::test::runScenario(std::string(R"({"prefs": {"LevelId": 181}, "steps": [{"seconds": 1.0},
        {"seconds": 0.3, "joystick": [0, 1]}, )") + enterExit("bosslevel") + R"(, {"seconds": 8.0}, {"dump": "won"},
        {"call": {"component": "menu"}, "operation": "Nextlevel"}, {"frames": 2}, {"dump": "complete"}]})");
    ASSERT_EQ(r.status, 0) << r.stderrText;
    // The number moves on even after the last level. levelPath still has an answer for 182
    // ("bonus", slot 36), so the end of the game can't be told from a missing address; the panel
    // checks below pin it down.
    EXPECT_EQ(r.snapshot("won")["prefs"]["LevelId"], 182);
    EXPECT_EQ(RunResult::object(r.snapshot("complete"), "Menu/MenuCanvas/GameCompletePanel")["active"], true);
    EXPECT_EQ(RunResult::object(r.snapshot("complete"), "Menu/MenuCanvas/LevelPanel")["active"], false);
}

// One run covers both states: the same second of running forward is tried first with enemies left,
// then after enemycounts is set to 0. The hero is not placed again in between, so he goes on from
// where the gate held him.
TEST(LevelExit, TheShutGateStopsTheHeroUntilTheLastEnemyIsDown) {
    // Level 0, the hero put just before the gate and running at it.
    RunResult r = sl::test::runScenario(R"({"steps": [{"seconds": 1.0},
        {"place": {"path": "FixedObjects/Player"}, "position": [10, 0, 36]},
        {"seconds": 1.0, "joystick": [0, 1]}, {"dump": "shut"},
        {"set": {"component": "FixedObjects"}, "field": "enemycounts", "value": 0}, {"seconds": 1.5},
        {"seconds": 1.0, "joystick": [0, 1]}, {"dump": "open"}]})");
    ASSERT_EQ(r.status, 0) << r.stderrText;
    const auto& shut = r.snapshot("shut");
    EXPECT_EQ(RunResult::field(shut, "FixedObjects/Player", "movement", "finish"), false);
    // Index 2 is z. He started at 36 and the gate stands at 39.5, so a smaller value means he is
    // still on the near side.
    EXPECT_LT(RunResult::object(shut, "FixedObjects/Player")["position"][2].get<double>(), 39.5);
    EXPECT_EQ(RunResult::field(r.snapshot("open"), "FixedObjects/Player", "movement", "finish"), true);
}

TEST(LevelExit, LosingTheLastLevelRetriesIt) {
    std::string steps = R"({"prefs": {"LevelId": 181}, "steps": [{"seconds": 1.0}, {"seconds": 0.3, "joystick": [0, 1]})";
    // A fresh hero has 8 HP, as checked below, so nine hits of 1 are enough to bring him down with
    // one to spare. Each piece starts with its own comma to extend the open steps array.
    for (int hit = 0; hit < 9; ++hit)
        steps += R"(, {"call": {"path": "FixedObjects/Player"}, "operation": "DamageToPlayer", "args": [1]}, {"seconds": 0.3})";
    // Closes the steps array and the outer object that the first string opened, so nothing may be
    // appended after this.
    steps += R"(, {"seconds": 3.0}, {"dump": "over"}, {"call": {"component": "menu"}, "operation": "RestartGame"},
        {"seconds": 1.5}, {"dump": "again"}]})";
    RunResult r = sl::test::runScenario(steps);
    ASSERT_EQ(r.status, 0) << r.stderrText;
    EXPECT_EQ(RunResult::object(r.snapshot("over"), "Menu/MenuCanvas/GameOverPanel")["active"], true);
    // LevelId is still 181, slot 35, so a retry has to come back to the boss address.
    EXPECT_EQ(RunResult::field(r.snapshot("again"), "SahneLeveli", "SahneLeveli", "address"), "boss");
    EXPECT_EQ(RunResult::field(r.snapshot("again"), "FixedObjects/Player", "movement", "HP"), 8) << "a fresh scene";
    EXPECT_EQ(r.snapshot("again")["prefs"]["LevelId"], 181);
    // Standing on the last number is not the same as having won it: the panel belongs to 182, and
    // a retry at 181 must not bring it up.
    EXPECT_EQ(RunResult::object(r.snapshot("again"), "Menu/MenuCanvas/GameCompletePanel")["active"], false);
}

// The goal line under the HUD's top row tells the player what to do next once
// the last enemy is down, in the phone's language.
struct GoalCase {
    // Used twice: spliced into the scenario as its language, and returned as the test case's name,
    // so it must be unique and hold only letters, digits or underscores.
    const char* lang;
    // The line expected while enemies are left; `next` is the one that must replace it when the
    // count reaches 0.
    const char* goal;
    const char* next;
};

class GoalLineScenario : public ::testing::TestWithParam<GoalCase> {};

TEST_P(GoalLineScenario, PointsToTheExitOnceNoEnemyIsLeft) {
    const GoalCase& c = GetParam();
    RunResult r = sl::test::runScenario(std::string(R"({"lang": ")") + c.lang + R"(", "steps": [{"seconds": 1.0},
        {"seconds": 0.3, "joystick": [0, 1]}, {"dump": "fighting"},
        {"set": {"component": "FixedObjects"}, "field": "enemycounts", "value": 0}, {"frames": 3}, {"dump": "clear"}]})");
    ASSERT_EQ(r.status, 0) << r.stderrText;
    const char* goal = "FixedObjects/HUDCanvas/Display2/Goal";
    EXPECT_EQ(RunResult::field(r.snapshot("fighting"), goal, "TextMeshProUGUI", "text"), c.goal);
    // Three frames after the count drops, the text must already have changed, with no reload of
    // the scene.
    EXPECT_EQ(RunResult::field(r.snapshot("clear"), goal, "TextMeshProUGUI", "text"), c.next);
}

INSTANTIATE_TEST_SUITE_P(Languages, GoalLineScenario,
                         ::testing::Values(GoalCase{"en", "KILL ALL ENEMIES", "GO TO THE EXIT"},
                                           GoalCase{"ru", "УБИТЬ ВСЕХ ВРАГОВ", "ИДИ К ВЫХОДУ"}),
                         [](const auto& p) { return std::string(p.param.lang); });

// The chequered finish line lies across the gate where a hero walking in wins,
// and the glowing pad only beyond it: nothing bright in front of the line
// invites him to stop short. Level 0's gate stands at z 39.5.
TEST(LevelExit, TheHeroWinsOnTheFinishLineNotShortOfIt) {
    // Runs a separate scenario for each z. Enemies are cleared and 1.5 seconds pass before the
    // hero is placed, and no joystick is used, so the outcome depends on where he stands and not
    // on how he got there.
    auto standAt = [](double z) {
        return sl::test::runScenario(R"({"steps": [{"seconds": 1.0},
            {"set": {"component": "FixedObjects"}, "field": "enemycounts", "value": 0}, {"seconds": 1.5},
            {"place": {"path": "FixedObjects/Player"}, "position": [10, 0, )" + std::to_string(z) + R"(]},
            {"seconds": 0.5}, {"dump": "after"}]})");
    };
    // This run only serves to read where the line and the pad lie; the z values tried below are
    // worked out from it.
    RunResult first = standAt(30);
    ASSERT_EQ(first.status, 0) << first.stderrText;
    const json& line = RunResult::object(first.snapshot("after"), "SahneLeveli/level0/Exit/FinishLine");
    const json& pad = RunResult::object(first.snapshot("after"), "SahneLeveli/level0/Exit/Pad");
    ASSERT_FALSE(line.is_null()) << "no finish line";
    // The position is the line's centre, so the front edge is half a unit nearer. A line centred
    // at z 40, for instance, would run from 39.5 to 40.5.
    const double front = line["position"][2].get<double>() - 0.5, back = front + 1.0;  // two rows of 0.5
    // The pad's near edge is taken as 1.1 before its centre. The small tolerance lets the pad
    // touch the line without rounding failing the test.
    EXPECT_GE(pad["position"][2].get<double>() - 1.1, back - 1e-3) << "the pad starts beyond the line";

    // The two probes bracket the win: 0.3 before the front edge must not finish, the back edge
    // must. The exact point between them is left open.
    RunResult shortOf = standAt(front - 0.3), on = standAt(back);
    ASSERT_EQ(shortOf.status, 0) << shortOf.stderrText;
    ASSERT_EQ(on.status, 0) << on.stderrText;
    EXPECT_EQ(RunResult::field(shortOf.snapshot("after"), "FixedObjects/Player", "movement", "finish"), false);
    EXPECT_EQ(RunResult::field(on.snapshot("after"), "FixedObjects/Player", "movement", "finish"), true);
}

}  // namespace
}  // namespace game
