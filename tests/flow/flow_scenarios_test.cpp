// The game scene end to end through the headless runner: the level number
// picks the level, the hub shows it, the menu derives the time scale, the
// switches write their files, the music fades, the texts follow the language.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "support/Runner.h"

namespace game {
namespace {

using sl::test::RunResult;
using nlohmann::json;

// Loading scene, game scene and level take well under a second of frames.
constexpr const char* kLoaded = R"({"seconds": 1.0})";

std::string script(const std::string& prefs, const std::string& steps, const std::string& extra = "") {
    return std::string(R"({"prefs": )") + prefs + extra + R"(, "steps": [)" + kLoaded + (steps.empty() ? "" : ", ") +
           steps + "]}";
}

const json& fieldOf(const RunResult& r, const std::string& label, const std::string& path, const std::string& type,
                    const std::string& field) {
    return RunResult::field(r.snapshot(label), path, type, field);
}

TEST(GameFlow, FirstStartLoadsLevelZeroWithItsHudMusicAndStartEvent) {
    RunResult r = sl::test::runScenario(script("{}", R"({"dump": "play"})"), "", {"analytics.jsonl"});
    ASSERT_EQ(r.status, 0) << r.stderrText;
    EXPECT_EQ(fieldOf(r, "play", "SahneLeveli", "SahneLeveli", "address"), "0");
    EXPECT_EQ(fieldOf(r, "play", "FixedObjects/HUDCanvas/Display/LevelText/Label", "TextMeshProUGUI", "text"), "LEVEL 0");
    EXPECT_EQ(fieldOf(r, "play", "FixedObjects/Sounds/music1", "AudioSource", "isPlaying"), true);
    EXPECT_EQ(fieldOf(r, "play", "FixedObjects/Sounds/music2", "AudioSource", "isPlaying"), false);
    EXPECT_NEAR(fieldOf(r, "play", "FixedObjects/Sounds/music1", "AudioSource", "volume").get<double>(), 0.8, 1e-6);
    EXPECT_EQ(RunResult::object(r.snapshot("play"), "LoadingCanvas")["active"], false);
    ASSERT_TRUE(r.files.count("analytics.jsonl"));
    std::istringstream lines(r.files["analytics.jsonl"]);
    std::string first;
    std::getline(lines, first);
    auto event = json::parse(first);
    EXPECT_EQ(event["event"], "game_started");
    EXPECT_EQ(event["level"], "0");
}

TEST(GameFlow, StoredNumberChoosesTheLevelTemplate) {
    const std::pair<int, const char*> cases[] = {{5, "boss"},  {30, "boss"},  {78, "boss"}, {181, "boss"},
                                                 {6, "bonus"}, {66, "bonus"}, {182, "bonus"}, {7, "7"}};
    for (auto& [stored, address] : cases) {
        RunResult r = sl::test::runScenario(script(R"({"LevelId": )" + std::to_string(stored) + "}", R"({"dump": "play"})"));
        ASSERT_EQ(r.status, 0) << r.stderrText;
        EXPECT_EQ(fieldOf(r, "play", "SahneLeveli", "SahneLeveli", "address"), address) << stored;
        EXPECT_EQ(fieldOf(r, "play", "FixedObjects/HUDCanvas/Display/LevelText/Label", "TextMeshProUGUI", "text"),
                  "LEVEL " + std::to_string(stored));
        const char* track = stored % 2 == 0 ? "FixedObjects/Sounds/music1" : "FixedObjects/Sounds/music2";
        EXPECT_EQ(fieldOf(r, "play", track, "AudioSource", "isPlaying"), true) << stored;
    }
}

TEST(GameFlow, BossLevelKeepsOneSpecialEnemyAndCountsIt) {
    RunResult r = sl::test::runScenario(script(R"({"LevelId": 5})", R"({"dump": "play"})"));
    ASSERT_EQ(r.status, 0) << r.stderrText;
    // The boss template has 3 guards and 3 special enemies, of which one stays.
    EXPECT_EQ(fieldOf(r, "play", "FixedObjects", "FixedObjects", "enemycounts"), 4);
    EXPECT_EQ(fieldOf(r, "play", "FixedObjects", "FixedObjects", "specialenemycounts"), 1);
    int active = 0;
    for (int i = 0; i < 3; ++i)
        active += RunResult::object(r.snapshot("play"), "SahneLeveli/bosslevel/AllAgents/SpecialEnemies/Guard" +
                                                            std::to_string(i))["active"] == true;
    EXPECT_EQ(active, 1);
    EXPECT_EQ(fieldOf(r, "play", "FixedObjects/HUDCanvas/Display/EnemyCounter/Count", "Text", "text"), "4");
}

TEST(GameFlow, SmallerSelectedNumberLeavesTheStoredOneAndTheNextSceneUsesIt) {
    RunResult r = sl::test::runScenario(script(R"({"LevelId": 5})", R"(
        {"call": {"component": "SahneLeveli"}, "operation": "SecilenLeveliYukle", "args": [2]},
        {"dump": "lowered"},
        {"call": {"component": "SahneLeveli"}, "operation": "SahneyiYenile"},
        )" + std::string(kLoaded) + R"(, {"dump": "reloaded"})"));
    ASSERT_EQ(r.status, 0) << r.stderrText;
    EXPECT_EQ(r.snapshot("lowered")["statics"]["SahneLeveli.SecilenLevelNo"], 2);
    EXPECT_EQ(r.snapshot("lowered")["prefs"]["LevelId"], 5);
    EXPECT_EQ(fieldOf(r, "reloaded", "SahneLeveli", "SahneLeveli", "address"), "boss");
}

TEST(GameFlow, MenuDerivesTheTimeScaleFromItsFlags) {
    RunResult r = sl::test::runScenario(script("{}", R"(
        {"dump": "running"},
        {"call": {"component": "menu"}, "operation": "PauseGame"}, {"frames": 1}, {"dump": "paused"},
        {"call": {"component": "menu"}, "operation": "ResumeGame"}, {"frames": 1}, {"dump": "resumed"},
        {"call": {"component": "menu"}, "operation": "Heroesselectbutton"}, {"frames": 1}, {"dump": "heroes"},
        {"call": {"component": "menu"}, "operation": "Heroesselectbuttonclose"},
        {"call": {"component": "menu"}, "operation": "Gunsselectbutton"}, {"frames": 1}, {"dump": "guns"},
        {"call": {"component": "menu"}, "operation": "Gunsselectbuttonclose"},
        {"set": {"component": "menu"}, "field": "reklamtimescale", "value": true}, {"frames": 1}, {"dump": "held"},
        {"set": {"component": "menu"}, "field": "reklamtimescale", "value": false}, {"frames": 1}, {"dump": "free"})"));
    ASSERT_EQ(r.status, 0) << r.stderrText;
    const std::pair<const char*, double> expected[] = {{"running", 1}, {"paused", 0}, {"resumed", 1}, {"heroes", 0},
                                                       {"guns", 1},    {"held", 0},   {"free", 1}};
    for (auto& [label, scale] : expected) EXPECT_EQ(r.snapshot(label)["time_scale"], scale) << label;
    EXPECT_EQ(RunResult::object(r.snapshot("paused"), "Menu/MenuCanvas/PauseScreen")["active"], true);
}

TEST(GameFlow, GameOverFreezesOnlyOncePlayHasStarted) {
    RunResult r = sl::test::runScenario(script("{}", R"(
        {"call": {"component": "menu"}, "operation": "gameover"}, {"frames": 2}, {"dump": "waiting"},
        {"call": {"component": "menu"}, "operation": "tap"}, {"frames": 1}, {"dump": "over"})"));
    ASSERT_EQ(r.status, 0) << r.stderrText;
    EXPECT_EQ(r.snapshot("waiting")["time_scale"], 1);
    EXPECT_EQ(r.snapshot("over")["time_scale"], 0);
    EXPECT_EQ(RunResult::object(r.snapshot("over"), "Menu/MenuCanvas/GameOverPanel")["active"], true);
}

TEST(GameFlow, SwitchesWriteTheirSettingsFiles) {
    RunResult r = sl::test::runScenario(script("{}", R"(
        {"dump": "start"},
        {"call": {"component": "menu"}, "operation": "PauseGame"}, {"frames": 1},
        {"tap": {"path": "Menu/MenuCanvas/PauseScreen/SoundSwitch"}},
        {"tap": {"path": "Menu/MenuCanvas/PauseScreen/MusicSwitch"}}, {"dump": "off"})"),
                                        "", {"sound/sound.json", "music/music.json"});
    ASSERT_EQ(r.status, 0) << r.stderrText;
    EXPECT_EQ(r.snapshot("start")["files"].dump().find("sound"), std::string::npos) << "nothing written before a press";
    EXPECT_EQ(r.files["sound/sound.json"], "{\n    \"Sound\": \"0\"\n}");
    EXPECT_EQ(r.files["music/music.json"], "{\n    \"Music\": \"0\"\n}");
    EXPECT_EQ(r.snapshot("off")["statics"]["AudioListener.volume"], 0.0);
    EXPECT_EQ(fieldOf(r, "off", "Menu/MenuCanvas/PauseScreen/SoundSwitch", "Image", "sprite"), "ring");
}

TEST(GameFlow, UnknownSettingValueLeavesTheSwitchAsAuthored) {
    RunResult r = sl::test::runScenario(
        script("{}", R"({"dump": "play"})", R"(, "files": {"sound/sound.json": {"Sound": "2"}, "music/music.json": {"Music": "0"}})"),
        "", {"sound/sound.json"});
    ASSERT_EQ(r.status, 0) << r.stderrText;
    EXPECT_EQ(fieldOf(r, "play", "Menu/MenuCanvas/PauseScreen/SoundSwitch", "Image", "sprite"), "circle");
    EXPECT_EQ(r.snapshot("play")["statics"]["AudioListener.volume"], 1.0);
    EXPECT_EQ(fieldOf(r, "play", "Menu/MenuCanvas/PauseScreen/MusicSwitch", "Image", "sprite"), "ring");
    EXPECT_EQ(json::parse(r.files["sound/sound.json"])["Sound"], "2") << "reading never rewrites the file";
}

TEST(GameFlow, EnemyCountBelowZeroShowsAndKeepsTheExitOpen) {
    RunResult r = sl::test::runScenario(script("{}", R"(
        {"call": {"component": "FixedObjects"}, "operation": "NewEnemyCount", "args": [3]}, {"frames": 1},
        {"dump": "clear"},
        {"call": {"component": "FixedObjects"}, "operation": "NewEnemyCount", "args": [1]}, {"frames": 1},
        {"dump": "below"})"));
    ASSERT_EQ(r.status, 0) << r.stderrText;
    for (const char* label : {"clear", "below"}) {
        EXPECT_EQ(fieldOf(r, label, "FixedObjects/Player", "movement", "dooropen"), true) << label;
        EXPECT_EQ(RunResult::object(r.snapshot(label), "FixedObjects/HUDCanvas/Display/EnemyCounter/AllClear")["active"],
                  true);
        EXPECT_EQ(RunResult::object(r.snapshot(label), "FixedObjects/EnemyCounterFrame")["active"], false);
    }
    EXPECT_EQ(fieldOf(r, "below", "FixedObjects/HUDCanvas/Display/EnemyCounter/Count", "Text", "text"), "-1");
    EXPECT_EQ(fieldOf(r, "below", "FixedObjects/EnemyCounterFrame/EnemyCount3D", "TextMeshPro", "text"), "-1");
}

TEST(GameFlow, MusicFadeTakesSevenAndAHalfSecondsOfGameTime) {
    RunResult r = sl::test::runScenario(script("{}", R"(
        {"call": {"component": "FixedObjects"}, "operation": "fadeout"},
        {"seconds": 3.0},
        {"set": {"component": "menu"}, "field": "reklamtimescale", "value": true},
        {"seconds": 10.0}, {"dump": "frozen"},
        {"set": {"component": "menu"}, "field": "reklamtimescale", "value": false},
        {"seconds": 4.4}, {"dump": "almost"},
        {"seconds": 0.2}, {"dump": "done"})"));
    ASSERT_EQ(r.status, 0) << r.stderrText;
    const char* music = "FixedObjects/Sounds/music1";
    EXPECT_EQ(fieldOf(r, "frozen", music, "AudioSource", "isPlaying"), true);
    EXPECT_NEAR(fieldOf(r, "frozen", music, "AudioSource", "volume").get<double>(), 0.8 * (1 - 3.0 / 7.5), 0.02);
    EXPECT_EQ(fieldOf(r, "almost", music, "AudioSource", "isPlaying"), true);
    EXPECT_EQ(fieldOf(r, "done", music, "AudioSource", "isPlaying"), false);
    EXPECT_NEAR(fieldOf(r, "done", music, "AudioSource", "volume").get<double>(), 0.8, 1e-5) << "volume restored";
}

TEST(GameFlow, TextsFollowTheSystemLanguage) {
    const char* steps = R"({"call": {"component": "menu"}, "operation": "Privacy"}, {"frames": 2}, {"dump": "texts"})";
    RunResult tr = sl::test::runScenario(script("{}", steps, R"(, "lang": "tr_TR.UTF-8")"));
    RunResult ru = sl::test::runScenario(script("{}", steps, R"(, "lang": "ru")"));
    RunResult it = sl::test::runScenario(script("{}", steps, R"(, "lang": "it_IT")"));
    ASSERT_EQ(tr.status, 0) << tr.stderrText;
    const char* shoot = "FixedObjects/HUDCanvas/ShootButton/Label";
    const char* privacy = "Menu/MenuCanvas/Privacy/Body";
    const char* goal = "FixedObjects/HUDCanvas/Display2/Goal";
    EXPECT_EQ(fieldOf(tr, "texts", shoot, "TextMeshProUGUI", "text"), "BAS");
    EXPECT_EQ(fieldOf(tr, "texts", privacy, "Text", "text").get<std::string>().rfind("GİZLİLİK POLİTİKASI", 0), 0u);
    EXPECT_EQ(fieldOf(ru, "texts", privacy, "Text", "text").get<std::string>().rfind("PRIVACY POLICY :", 0), 0u);
    EXPECT_EQ(fieldOf(ru, "texts", goal, "TextMeshProUGUI", "text"), "УБИТЬ ВСЕХ ВРАГОВ");
    EXPECT_EQ(fieldOf(it, "texts", goal, "TextMeshProUGUI", "text"), "KILL ALL ENEMIES");
    EXPECT_EQ(fieldOf(it, "texts", "Menu/MenuCanvas/HeroesButton/Label", "TextMeshProUGUI", "text"), "Heroes");
}

TEST(GameFlow, LevelThatFailsToLoadSaysSoOnTheLoadingScreen) {
    namespace fs = std::filesystem;
    fs::path assets = fs::temp_directory_path() / ("sightline-assets-" + std::to_string(::getpid()));
    fs::remove_all(assets);
    fs::create_directories(assets);
    for (auto& entry : fs::directory_iterator(SIGHTLINE_ASSET_DIR))
        if (entry.path().filename() != "addresses.json") fs::create_symlink(entry.path(), assets / entry.path().filename());
    std::ofstream(assets / "addresses.json") << R"({"0": "levels/missing.json"})";
    RunResult r = sl::test::runScenario(script("{}", R"({"dump": "stuck"})"), "--assets '" + assets.string() + "'");
    fs::remove_all(assets);
    ASSERT_EQ(r.status, 0) << r.stderrText;
    EXPECT_EQ(RunResult::object(r.snapshot("stuck"), "LoadingCanvas")["active"], true);
    EXPECT_EQ(RunResult::object(r.snapshot("stuck"), "FixedObjects")["active"], false);
    EXPECT_EQ(fieldOf(r, "stuck", "LoadingCanvas/Error", "Text", "text"), "Level \"0\" could not be loaded.");
    EXPECT_NE(r.stderrText.find("level '0' could not be loaded"), std::string::npos) << r.stderrText;
}

}  // namespace
}  // namespace game
