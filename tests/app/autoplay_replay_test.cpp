// A session of the autoplay bot, recorded with --record, is a headless script:
// replayed in another process with a fresh data folder it reaches the same
// final dump. The cases cover the inputs the bot has: the held joystick, the
// bomb key of the boss fight, the cover duel's presses and releases, and the
// crosshair drag of the bonus level. The duel is played on the first
// template (from the last slot down) where the bot finds one it can finish;
// the crosshair case leaves one guard in the bonus level and walks the hero
// into the stand-off zone off to its side, measured from the level as it
// loads, so both hold whatever the templates look like.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <future>
#include <sstream>
#include <thread>

#include "support/Runner.h"

namespace sl {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using test::RunResult;

std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

struct Recorded {
    RunResult played;
    std::string script;
};

// The bot plays level `level` after the lead script (may be empty), recording.
Recorded playAndRecord(int level, const std::string& lead, const std::string& tag) {
    const fs::path file = fs::temp_directory_path() / ("sightline-recorded-" + std::to_string(::getpid()) + "-" + tag + ".json");
    Recorded r;
    r.played = test::runScenario(lead.empty() ? R"({"steps": []})" : lead,
                                 "--autoplay --level " + std::to_string(level) + " --record '" + file.string() + "' > /dev/null");
    r.script = slurp(file);
    fs::remove(file);
    return r;
}

void expectReplayMatches(const Recorded& r, int level) {
    ASSERT_EQ(r.played.status, 0) << r.played.stderrText;
    ASSERT_FALSE(r.script.empty());
    const auto script = json::parse(r.script);
    EXPECT_EQ(script["seed"], 1);
    EXPECT_EQ(script["prefs"]["LevelId"], level);
    RunResult replayed = test::runScenario(r.script);
    ASSERT_EQ(replayed.status, 0) << replayed.stderrText;
    const auto& a = r.played.snapshot("end");
    const auto& b = replayed.snapshot("end");
    ASSERT_TRUE(a.is_object() && b.is_object());
    EXPECT_EQ(a["frame"], b["frame"]);
    // The won level's panel is up in both, with the next number stored.
    EXPECT_EQ(RunResult::object(b, "Menu/MenuCanvas/LevelPanel")["active"], true);
    EXPECT_EQ(b["prefs"]["LevelId"], level + 1);
    EXPECT_TRUE(a == b) << "the replay's final state differs from the recorded session's";
}

struct Session {
    const char* name;
    int level;
    const char* uses;  // a step the recording must hold, or null
};

// Named in test listings by its case name, not its bytes.
void PrintTo(const Session& c, std::ostream* os) { *os << c.name; }

class RecordedSession : public ::testing::TestWithParam<Session> {};

TEST_P(RecordedSession, ReplaysToTheSameDump) {
    const Session s = GetParam();
    Recorded r = playAndRecord(s.level, "", s.name);
    expectReplayMatches(r, s.level);
    if (s.uses) {
        EXPECT_NE(r.script.find(s.uses), std::string::npos) << "the session never used " << s.uses;
    }
}

INSTANTIATE_TEST_SUITE_P(Autoplay, RecordedSession,
                         ::testing::Values(Session{"ordinary_level", 1, "\"joystick\""},
                                           Session{"boss_level", 5, "{\"key\":\"space\"}"},
                                           Session{"bonus_level", 6, nullptr}),
                         [](const auto& i) { return std::string(i.param.name); });

// The first level number of each template, from the last slot down.
std::vector<int> templateLevelsFromTheLast() {
    std::vector<int> levels;
    for (const auto& e : fs::directory_iterator(fs::path(SIGHTLINE_TEST_DIR) / ".." / "assets" / "levels")) {
        if (e.path().extension() != ".json") continue;
        const std::string name = e.path().stem().string();
        if (name == "boss") levels.push_back(5);
        else if (name == "bonus") levels.push_back(6);
        else if (!name.empty() && name.find_first_not_of("0123456789") == std::string::npos) levels.push_back(std::stoi(name));
        // other templates are no slot's (no level number loads them)
    }
    std::sort(levels.rbegin(), levels.rend());
    return levels;
}

TEST(AutoplayRecording, ACoverDuelReplaysToTheSameDump) {
#if SIGHTLINE_SANITIZED
    // The search plays dozens of levels: minutes under the sanitizers, which
    // the other cases here already take through the same code.
    GTEST_SKIP() << "the duel search runs in release builds";
#endif
    // A few levels at a time, one a core, until a session holds a press.
    const std::vector<int> levels = templateLevelsFromTheLast();
    const size_t batch = std::max(2u, std::thread::hardware_concurrency());
    for (size_t first = 0; first < levels.size(); first += batch) {
        std::vector<std::future<Recorded>> runs;
        for (size_t i = first; i < levels.size() && i < first + batch; ++i)
            runs.push_back(std::async(std::launch::async, [level = levels[i]] {
                return playAndRecord(level, "", "duel" + std::to_string(level));
            }));
        for (size_t i = 0; i < runs.size(); ++i) {
            Recorded r = runs[i].get();
            if (r.script.find("\"pointer\":\"down\"") == std::string::npos) continue;
            const int level = levels[first + i];
            for (size_t k = i + 1; k < runs.size(); ++k) runs[k].wait();
            SCOPED_TRACE("level " + std::to_string(level));
            expectReplayMatches(r, level);
            return;
        }
    }
    FAIL() << "in no template did the bot find a stand-off duel it could finish";
}

const json* componentOf(const json& object, const std::string& type) {
    for (const auto& c : object["components"])
        if (c["type"] == type) return &c;
    return nullptr;
}

TEST(AutoplayRecording, TheCrosshairDragReplaysToTheSameDump) {
    // Where the bonus level's stand-off zone and guards stand once it has loaded.
    RunResult layout = test::runScenario(R"({"prefs": {"LevelId": 6}, "steps": [{"seconds": 1}, {"dump": "layout"}]})");
    ASSERT_EQ(layout.status, 0) << layout.stderrText;
    const json& snap = layout.snapshot("layout");
    std::vector<std::pair<std::string, json>> guards;
    json zone;
    for (const auto& o : snap["objects"]) {
        if (!o["active_in_hierarchy"].get<bool>()) continue;
        if (componentOf(o, "area") && zone.is_null()) zone = o["position"];
        if (componentOf(o, "enemy") && o["tag"] == "enemy") guards.emplace_back(o["path"], o["position"]);
    }
    ASSERT_FALSE(zone.is_null()) << "the bonus level has no stand-off zone";
    ASSERT_FALSE(guards.empty());
    auto flatDistance = [](const json& a, const json& b) {
        return std::hypot(a[0].get<double>() - b[0].get<double>(), a[2].get<double>() - b[2].get<double>());
    };
    const auto kept = std::min_element(guards.begin(), guards.end(), [&](const auto& a, const auto& b) {
        return flatDistance(a.second, zone) < flatDistance(b.second, zone);
    });
    // The hero starts 2.5 units from the zone on the side away from that
    // guard and 1 unit aside, and walks in: the crosshair then has to travel.
    const double zx = zone[0], zz = zone[2];
    double dx = zx - kept->second[0].get<double>(), dz = zz - kept->second[2].get<double>();
    const double len = std::max(1e-6, std::hypot(dx, dz));
    dx /= len, dz /= len;
    json steps = json::array({json{{"seconds", 1}}, json{{"frames", 2}, {"joystick", {0, 0.1}}}});
    for (const auto& g : guards)
        if (g.first != kept->first)
            steps.push_back({{"call", {{"path", g.first}}}, {"operation", "DamageToEnemy"}, {"args", {1}}});
    steps.push_back({{"place", {{"path", "FixedObjects/Player"}}},
                     {"position", {zx + dx * 2.5 - dz, 0, zz + dz * 2.5 + dx}}});
    steps.push_back({{"frames", 16}, {"joystick", {-dx + dz * 0.4, -dz - dx * 0.4}}});
    steps.push_back({{"frames", 30}});
    const json lead = {{"prefs", {{"LevelId", 6}}}, {"steps", steps}};

    Recorded r = playAndRecord(6, lead.dump(), "crosshair");
    expectReplayMatches(r, 6);
    // The hero cannot walk in aim mode: the win means the crosshair found the guard.
    const auto& end = r.played.snapshot("end");
    EXPECT_EQ(RunResult::field(end, "FixedObjects/Player", "movement", "click"), true) << "the bot never pressed to aim";
}

}  // namespace
}  // namespace sl
