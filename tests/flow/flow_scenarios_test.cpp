// The game scene end to end through the headless runner: the level number
// picks the level, the hub shows it, the menu derives the time scale, the
// switches write their files, the music fades, the texts follow the language.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "flow/SahneLeveli.h"
#include "support/Runner.h"

namespace game {
namespace {

using sl::test::RunResult;
using nlohmann::json;

// Loading scene, game scene and level take well under a second of frames.
constexpr const char* kLoaded = R"({"seconds": 1.0})";

// Pastes the arguments into one scenario text without escaping, so each must already be valid
// JSON. The extra argument lands directly after the prefs value and must therefore bring its own
// leading comma, as in , "lang": "ru". For example, script("{}", {"dump": "play"}) gives {"prefs":
// {}, "steps": [{"seconds": 1.0}, {"dump": "play"}]}.
std::string script(const std::string& prefs, const std::string& steps, const std::string& extra = "") {
    // The separator is added only when steps follow the load wait; a trailing comma in the array
    // would not be valid JSON.
    return std::string(R"({"prefs": )") + prefs + extra + R"(, "steps": [)" + kLoaded + (steps.empty() ? "" : ", ") +
           steps + "]}";
}

// Shorthand for one component field in a labelled snapshot. It hands on a reference, so keep the
// RunResult alive while the value is in use.
const json& fieldOf(const RunResult& r, const std::string& label, const std::string& path, const std::string& type,
                    const std::string& field) {
    return RunResult::field(r.snapshot(label), path, type, field);
}

// Empty preferences stand for a player who has never saved. The last argument names the files to
// bring back in r.files once the run is over.
TEST(GameFlow, FirstStartLoadsLevelZeroWithItsHudMusicAndStartEvent) {
    RunResult r = sl::test::runScenario(script("{}", R"({"dump": "play"})"), "", {"analytics.jsonl"});
    ASSERT_EQ(r.status, 0) << r.stderrText;
    EXPECT_EQ(fieldOf(r, "play", "SahneLeveli", "SahneLeveli", "address"), "0");
    EXPECT_EQ(fieldOf(r, "play", "FixedObjects/HUDCanvas/Display/LevelText/Label", "TextMeshProUGUI", "text"), "LEVEL 0");
    EXPECT_EQ(fieldOf(r, "play", "FixedObjects/Sounds/music1", "AudioSource", "isPlaying"), true);
    EXPECT_EQ(fieldOf(r, "play", "FixedObjects/Sounds/music2", "AudioSource", "isPlaying"), false);
    EXPECT_NEAR(fieldOf(r, "play", "FixedObjects/Sounds/music1", "AudioSource", "volume").get<double>(), 0.8, 1e-6);
    // The loading screen must be gone by the time of the dump, which shows that the one-second
    // wait in kLoaded was long enough.
    EXPECT_EQ(RunResult::object(r.snapshot("play"), "LoadingCanvas")["active"], false);
    // The HUD's texts lie over the world: each carries an outline to read over any floor.
    const std::pair<const char*, const char*> hudTexts[] = {
        {"FixedObjects/HUDCanvas/Display/Score", "Text"},
        {"FixedObjects/HUDCanvas/Display/LevelText/Label", "TextMeshProUGUI"},
        {"FixedObjects/HUDCanvas/Display/EnemyCounter/Count", "Text"},
        {"FixedObjects/HUDCanvas/HPBar/Value", "Text"},
        {"FixedObjects/HUDCanvas/Display2/Goal", "TextMeshProUGUI"}};
    for (auto& [path, type] : hudTexts)
        EXPECT_GE(fieldOf(r, "play", path, type, "outlineWidth").get<double>(), 3.0) << path;
    // Stops here if the log was not written: indexing r.files would otherwise yield an empty text,
    // and parsing that would throw instead of failing with a clear message.
    ASSERT_TRUE(r.files.count("analytics.jsonl"));
    // The log holds one JSON object per line. Only the first line is read, so later events may
    // follow without disturbing the test.
    std::istringstream lines(r.files["analytics.jsonl"]);
    std::string first;
    std::getline(lines, first);
    auto event = json::parse(first);
    EXPECT_EQ(event["event"], "game_started");
    // The level is logged as text, so it is compared with "0" and not with the number 0.
    EXPECT_EQ(event["level"], "0");
}

TEST(GameFlow, StoredNumberChoosesTheLevelTemplate) {
    // Stored numbers paired with the address they must load. Boss numbers are not simply multiples
    // of five (78 and 181 are among them), so a plain modulus in the level choice would fail here.
    // 7 stands for a number that is its own address.
    const std::pair<int, const char*> cases[] = {{5, "boss"},  {30, "boss"},  {78, "boss"}, {181, "boss"},
                                                 {6, "bonus"}, {66, "bonus"}, {182, "bonus"}, {7, "7"}};
    for (auto& [stored, address] : cases) {
        RunResult r = sl::test::runScenario(script(R"({"LevelId": )" + std::to_string(stored) + "}", R"({"dump": "play"})"));
        ASSERT_EQ(r.status, 0) << r.stderrText;
        EXPECT_EQ(fieldOf(r, "play", "SahneLeveli", "SahneLeveli", "address"), address) << stored;
        // The label shows the stored number and not the address: 30 loads "boss" but reads "LEVEL
        // 30".
        EXPECT_EQ(fieldOf(r, "play", "FixedObjects/HUDCanvas/Display/LevelText/Label", "TextMeshProUGUI", "text"),
                  "LEVEL " + std::to_string(stored));
        // The parity of the stored number picks the track: 30 plays music1 and 5 plays music2.
        // Level 0 in the first-start test follows the same rule.
        const char* track = stored % 2 == 0 ? "FixedObjects/Sounds/music1" : "FixedObjects/Sounds/music2";
        EXPECT_EQ(fieldOf(r, "play", track, "AudioSource", "isPlaying"), true) << stored;
    }
}

TEST(GameFlow, BossLevelKeepsOneSpecialEnemyAndCountsIt) {
    RunResult r = sl::test::runScenario(script(R"({"LevelId": 5})", R"({"dump": "play"})"));
    ASSERT_EQ(r.status, 0) << r.stderrText;
    // The boss template has 3 guards and 3 special enemies, of which one stays.
    EXPECT_EQ(fieldOf(r, "play", "FixedObjects", "FixedObjects", "enemycounts"), 4);
    // The special enemy is also part of the total above: 3 guards + 1 special = 4.
    EXPECT_EQ(fieldOf(r, "play", "FixedObjects", "FixedObjects", "specialenemycounts"), 1);
    int active = 0;
    // Sums the active flags instead of naming a survivor, so the test holds whichever of Special0
    // to Special2 is kept.
    for (int i = 0; i < 3; ++i)
        active += RunResult::object(r.snapshot("play"), "SahneLeveli/bosslevel/AllAgents/SpecialEnemies/Special" +
                                                            std::to_string(i))["active"] == true;
    EXPECT_EQ(active, 1);
    EXPECT_EQ(fieldOf(r, "play", "FixedObjects/HUDCanvas/Display/EnemyCounter/Count", "Text", "text"), "4");
}

TEST(GameFlow, SmallerSelectedNumberLeavesTheStoredOneAndTheNextSceneUsesIt) {
    // Two loads take place in this run: script() waits for the first, and the second kLoaded waits
    // for the one started by SahneyiYenile. Without that wait the last dump could catch the scene
    // still loading.
    RunResult r = sl::test::runScenario(script(R"({"LevelId": 5})", R"(
        {"call": {"component": "SahneLeveli"}, "operation": "SecilenLeveliYukle", "args": [2]},
        {"dump": "lowered"},
        {"call": {"component": "SahneLeveli"}, "operation": "SahneyiYenile"},
        )" + std::string(kLoaded) + R"(, {"dump": "reloaded"})"));
    ASSERT_EQ(r.status, 0) << r.stderrText;
    // The pick lives in a static while the preference keeps 5. After the reload the address is
    // "boss", which belongs to 5; had the pick of 2 won, another level would have come up.
    EXPECT_EQ(r.snapshot("lowered")["statics"]["SahneLeveli.SecilenLevelNo"], 2);
    EXPECT_EQ(r.snapshot("lowered")["prefs"]["LevelId"], 5);
    EXPECT_EQ(fieldOf(r, "reloaded", "SahneLeveli", "SahneLeveli", "address"), "boss");
}

// The highest number --level accepts is one a win can store and the next start reads.
TEST(GameFlow, WinningTheHighestLevelNumberStoresANumberTheNextStartAccepts) {
    // The win happens at the top of the range, so the stored number has to stay at 1000000 instead
    // of moving on to 1000001. The reload then proves that the next start takes it as it is.
    RunResult r = sl::test::runScenario(script(R"({"LevelId": 1000000})", R"(
        {"call": {"component": "menu"}, "operation": "newleveltrue"},
        {"dump": "won"},
        {"call": {"component": "SahneLeveli"}, "operation": "SahneyiYenile"},
        )" + std::string(kLoaded) + R"(, {"dump": "reloaded"})"));
    ASSERT_EQ(r.status, 0) << r.stderrText;
    EXPECT_EQ(r.snapshot("won")["prefs"]["LevelId"], 1000000);
    EXPECT_EQ(r.snapshot("reloaded")["prefs"]["LevelId"], 1000000);
    // The expected address is computed by the game's own levelPath, so this checks that the reload
    // agrees with that function, not which level belongs to the number.
    EXPECT_EQ(fieldOf(r, "reloaded", "SahneLeveli", "SahneLeveli", "address"), SahneLeveli::levelPath(1000000));
}

// A pick below the stored number followed by an advance must never store less
// than what was reached, through either copy of the selected number.
TEST(GameFlow, StoredLevelNeverDecreasesAfterALowerPick) {
    // One pick and one advance, sent to the named component. Both picks lie below the stored 5, so
    // any write that follows the pick alone would lower the preference.
    struct Case {
        const char* component;
        int pick, advance;
    };
    const Case cases[] = {{"SahneLeveli", 2, 2}, {"LevelManager", 2, 3}};
    for (const Case& c : cases) {
        // The JSON selector that both calls share, for example {"component": "LevelManager"}.
        const std::string comp = std::string(R"({"component": ")") + c.component + R"("})";
        RunResult r = sl::test::runScenario(script(R"({"LevelId": 5})",
            R"({"call": )" + comp + R"(, "operation": "SecilenLeveliYukle", "args": [)" + std::to_string(c.pick) + R"(]},
               {"call": )" + comp + R"(, "operation": "SonrakiLevelYukle", "args": [)" + std::to_string(c.advance) + R"(]},
               {"dump": "advanced"})"));
        ASSERT_EQ(r.status, 0) << r.stderrText;
        EXPECT_EQ(r.snapshot("advanced")["prefs"]["LevelId"], 5) << c.component;
    }
}

// Each screen is closed before the next one opens, so every dump shows the effect of a single
// flag. A frame runs before each dump after a change, giving the menu time to derive the scale
// from the new flags.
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
    // The hero screen stops time but the gun screen does not. The closing "free" entry shows that
    // the scale returns to 1 by itself once reklamtimescale is cleared, without a call to
    // ResumeGame.
    const std::pair<const char*, double> expected[] = {{"running", 1}, {"paused", 0}, {"resumed", 1}, {"heroes", 0},
                                                       {"guns", 1},    {"held", 0},   {"free", 1}};
    for (auto& [label, scale] : expected) EXPECT_EQ(r.snapshot(label)["time_scale"], scale) << label;
    EXPECT_EQ(RunResult::object(r.snapshot("paused"), "Menu/MenuCanvas/PauseScreen")["active"], true);
}

// Offers would cover the level: they show before the first drag, never while
// the player moves (nor does the gun-screen button); the hero offer comes back on the level-complete panel
// (which has its own gun offer).
TEST(GameFlow, OffersHideOnceThePlayerMovesAndComeBackWhenTheLevelIsWon) {
    // The order of the steps matters. Credits open and close before the first drag, while the
    // offers may still show; the pause comes after the drag, so it has to find them hidden
    // already.
    RunResult r = sl::test::runScenario(script("{}", R"({"dump": "waiting"},
        {"call": {"component": "menu"}, "operation": "Credits"}, {"frames": 1}, {"dump": "credits"},
        {"call": {"component": "menu"}, "operation": "Creditskapat"}, {"frames": 1},
        {"seconds": 0.3, "joystick": [0, 1]}, {"dump": "moving"},
        {"call": {"component": "menu"}, "operation": "PauseGame"}, {"frames": 1}, {"dump": "paused"},
        {"call": {"component": "menu"}, "operation": "ResumeGame"}, {"frames": 1},
        {"call": {"component": "menu"}, "operation": "newleveltrue"}, {"frames": 1}, {"dump": "won"})"));
    ASSERT_EQ(r.status, 0) << r.stderrText;
    // Expected visibility at one dump. The gun flag is checked against both the gun offer and the
    // gun-screen button.
    struct Case {
        const char* label;
        bool hero, gun;
    };
    const Case expected[] = {{"waiting", true, true}, {"credits", false, false}, {"moving", false, false},
                             {"paused", false, false},
                             {"won", true, false}};
    for (const Case& c : expected) {
        EXPECT_EQ(RunResult::object(r.snapshot(c.label), "Menu/MenuCanvas/HeroOffers")["active"], c.hero) << c.label;
        EXPECT_EQ(RunResult::object(r.snapshot(c.label), "Menu/MenuCanvas/ItemOffers")["active"], c.gun) << c.label;
        EXPECT_EQ(RunResult::object(r.snapshot(c.label), "Menu/MenuCanvas/GunsButton")["active"], c.gun)
            << "the gun-screen button goes with the gun offer: " << c.label;
    }
}

// A widget's box in its parent's frame (origin at the parent's lower left), from its RectTransform.
struct Box {
    // Left, bottom, right and top edges, with y growing upwards. The comparisons in overlaps are
    // strict, so boxes that merely touch do not overlap: 0 to 10 and 10 to 20 are clear of each
    // other.
    double x0, y0, x1, y1;
    bool overlaps(const Box& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
};
// Does the anchor arithmetic per axis; scale and rotation are not read. The parent size must be
// that of the direct parent. Example for a stretched widget: anchors 0 and 1, pivot 0.5, position
// 0, sizeDelta -80 and parent width 1080 give extent 1000, pivot point 540, and so edges 40 and
// 1040.
Box boxOf(const json& snapshot, const std::string& path, double parentW, double parentH) {
    // The deduced return type drops the reference, so each value below is a copy.
    auto f = [&](const char* name) { return RunResult::field(snapshot, path, "RectTransform", name); };
    const json amin = f("anchorMin"), amax = f("anchorMax"), pivot = f("pivot"), pos = f("anchoredPosition"),
               size = f("sizeDelta");
    const double P[2] = {parentW, parentH};
    double lo[2], hi[2];
    for (int i = 0; i < 2; ++i) {
        const double a0 = amin[i].get<double>() * P[i], a1 = amax[i].get<double>() * P[i];
        // sizeDelta is added to the span between the anchors. When the anchors coincide that span
        // is zero and sizeDelta is the size itself.
        const double extent = a1 - a0 + size[i].get<double>();
        // The pivot's place in the parent: the same fraction of the anchor span, moved by
        // anchoredPosition. For a corner button with both anchors at 1, parent 1000, pivot 1,
        // position -20 and size 100, this is 980, and the box runs from 880 to 980.
        const double at = a0 + (a1 - a0) * pivot[i].get<double>() + pos[i].get<double>();
        lo[i] = at - extent * pivot[i].get<double>();
        hi[i] = lo[i] + extent;
    }
    return {lo[0], lo[1], hi[0], hi[1]};
}

// The red close button sits in a corner of its panel: it must cover none of
// the panel's texts (the credits' and privacy's first lines, the screens' titles).
TEST(GameFlow, CloseButtonsCoverNothingOnTheirPanels) {
    RunResult r = sl::test::runScenario(script("{}", R"({"dump": "play"})"));
    ASSERT_EQ(r.status, 0) << r.stderrText;
    const json& s = r.snapshot("play");
    for (const char* panel : {"Credits", "Privacy", "CharacterSelectScreen", "GunsSelectScreen"}) {
        const std::string path = std::string("Menu/MenuCanvas/") + panel;
        const Box p = boxOf(s, path, 1080, 1920);
        // The button and its siblings are measured in the panel's own frame, so they can be
        // compared without shifting them to the canvas.
        const Box close = boxOf(s, path + "/Close", p.x1 - p.x0, p.y1 - p.y0);
        // Counts the widgets compared, so that a renamed or empty panel fails the check after the
        // loop instead of passing with nothing tested.
        int siblings = 0;
        for (const auto& o : s["objects"]) {
            const std::string child = o["path"];
            // Keeps direct children only: the path must start with the panel's path and a slash,
            // and hold no further slash. Deeper objects have another parent, so boxOf would get
            // the wrong parent size for them. The button itself and the Buttons container are left
            // out.
            if (child.rfind(path + "/", 0) != 0 || child.find('/', path.size() + 1) != std::string::npos ||
                child == path + "/Close" || child == path + "/Buttons")
                continue;
            ++siblings;
            EXPECT_FALSE(close.overlaps(boxOf(s, child, p.x1 - p.x0, p.y1 - p.y0))) << child;
        }
        EXPECT_GE(siblings, 1) << panel;
    }
}

// A panel hides what lies under it: the HUD's bright texts and a panel below
// (pause under credits) must not show through its own texts, and the long
// texts keep off the panel's edges.
TEST(GameFlow, PanelsAreOpaqueAndTheirLongTextsKeepAMargin) {
    RunResult r = sl::test::runScenario(script("{}", R"({"dump": "play"})"));
    ASSERT_EQ(r.status, 0) << r.stderrText;
    const json& s = r.snapshot("play");
    // Component 3 of the colour is its alpha, which has to be exactly 1 for the picture to cover
    // what is below.
    for (const char* panel : {"PauseScreen", "Credits", "Privacy", "CharacterSelectScreen", "GunsSelectScreen",
                              "GameOverPanel", "LevelPanel", "GameCompletePanel", "Levels"})
        EXPECT_EQ(RunResult::field(s, std::string("Menu/MenuCanvas/") + panel, "Image", "color")[3], 1.0) << panel;
    for (const char* panel : {"Credits", "Privacy"}) {
        const std::string path = std::string("Menu/MenuCanvas/") + panel;
        const Box p = boxOf(s, path, 1080, 1920);
        // The body is measured in the panel's frame, so its left edge is itself the margin, and
        // the right margin is counted back from the panel's width.
        const Box body = boxOf(s, path + "/Body", p.x1 - p.x0, p.y1 - p.y0);
        EXPECT_GE(body.x0, 40) << panel;
        EXPECT_LE(body.x1, p.x1 - p.x0 - 40) << panel;
    }
}

// The HUD's top row (money, level, enemies left) stays whole above the panels:
// in sight while buying, never cut in half by a panel's edge.
TEST(GameFlow, PanelsLeaveTheHudTopRowInSight) {
    RunResult r = sl::test::runScenario(script("{}", R"({"dump": "play"})"));
    ASSERT_EQ(r.status, 0) << r.stderrText;
    const json& s = r.snapshot("play");
    const std::string display = "FixedObjects/HUDCanvas/Display";
    const Box d = boxOf(s, display, 1080, 1920);
    for (const char* hud : {"/Score", "/CoinIcon", "/LevelText", "/EnemyCounter"}) {
        // This box is relative to Display, while the panels are relative to the canvas.
        Box b = boxOf(s, display + hud, d.x1 - d.x0, d.y1 - d.y0);
        // Moves the box into the canvas frame by adding Display's lower left corner. The new box
        // is built completely before it is assigned, so reading b on the right still gives the old
        // edges.
        b = {b.x0 + d.x0, b.y0 + d.y0, b.x1 + d.x0, b.y1 + d.y0};
        for (const char* panel : {"CharacterSelectScreen", "GunsSelectScreen", "PauseScreen", "Credits", "Privacy"})
            EXPECT_FALSE(boxOf(s, std::string("Menu/MenuCanvas/") + panel, 1080, 1920).overlaps(b)) << panel << hud;
    }
}

// The goal line and the pause button are both on screen during play; however
// long its translation, the line stays clear of the button.
TEST(GameFlow, TheGoalLineKeepsClearOfThePauseButton) {
    RunResult r = sl::test::runScenario(script("{}", R"({"dump": "play"})"));
    ASSERT_EQ(r.status, 0) << r.stderrText;
    const json& s = r.snapshot("play");
    const Box line = boxOf(s, "FixedObjects/HUDCanvas/Display2", 1080, 1920);
    // Goal lies two levels below the canvas, so it is measured inside Display2 first and shifted
    // by that box's corner afterwards. Comparing boxes, not drawn glyphs, keeps the result
    // independent of the language.
    Box goal = boxOf(s, "FixedObjects/HUDCanvas/Display2/Goal", line.x1 - line.x0, line.y1 - line.y0);
    goal = {goal.x0 + line.x0, goal.y0 + line.y0, goal.x1 + line.x0, goal.y1 + line.y0};
    EXPECT_FALSE(goal.overlaps(boxOf(s, "Menu/MenuCanvas/PauseButton", 1080, 1920)));
}

// The call to gameover alone must leave time running, even after two frames. The tap that starts
// play then lets the freeze take effect, and the panel is up.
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
    // The switches sit on the pause screen, so it is opened first. Each is tapped once, which
    // takes it from on to off.
    RunResult r = sl::test::runScenario(script("{}", R"(
        {"dump": "start"},
        {"call": {"component": "menu"}, "operation": "PauseGame"}, {"frames": 1},
        {"tap": {"path": "Menu/MenuCanvas/PauseScreen/SoundSwitch"}},
        {"tap": {"path": "Menu/MenuCanvas/PauseScreen/MusicSwitch"}}, {"dump": "off"})"),
                                        "", {"sound/sound.json", "music/music.json"});
    ASSERT_EQ(r.status, 0) << r.stderrText;
    EXPECT_EQ(r.snapshot("start")["files"].dump().find("sound"), std::string::npos) << "nothing written before a press";
    // Compares the exact text, so the four-space indent, the missing final newline and the value
    // being a string are all part of the expected file format.
    EXPECT_EQ(r.files["sound/sound.json"], "{\n    \"Sound\": \"0\"\n}");
    EXPECT_EQ(r.files["music/music.json"], "{\n    \"Music\": \"0\"\n}");
    // Sound off works through the listener's volume, not by stopping single sources.
    EXPECT_EQ(r.snapshot("off")["statics"]["AudioListener.volume"], 0.0);
    EXPECT_EQ(fieldOf(r, "off", "Menu/MenuCanvas/PauseScreen/SoundSwitch", "Image", "sprite"), "speakeroff");
    EXPECT_EQ(fieldOf(r, "off", "Menu/MenuCanvas/PauseScreen/MusicSwitch", "Image", "sprite"), "noteoff");
    // The switches are pictures: no word to translate beside or on them.
    for (const char* path : {"Menu/MenuCanvas/PauseScreen/SoundSwitch", "Menu/MenuCanvas/PauseScreen/MusicSwitch"})
        for (const auto& o : r.snapshot("off")["objects"])
            EXPECT_NE(o["path"].get<std::string>().rfind(std::string(path) + "/", 0), 0u) << o["path"];
}

TEST(GameFlow, UnknownSettingValueLeavesTheSwitchAsAuthored) {
    // The extra argument puts both settings files in place before the start. "2" is neither on nor
    // off, while the "0" for music is a valid value and shows that the files are really read.
    RunResult r = sl::test::runScenario(
        script("{}", R"({"dump": "play"})", R"(, "files": {"sound/sound.json": {"Sound": "2"}, "music/music.json": {"Music": "0"}})"),
        "", {"sound/sound.json"});
    ASSERT_EQ(r.status, 0) << r.stderrText;
    EXPECT_EQ(fieldOf(r, "play", "Menu/MenuCanvas/PauseScreen/SoundSwitch", "Image", "sprite"), "speaker");
    EXPECT_EQ(r.snapshot("play")["statics"]["AudioListener.volume"], 1.0);
    EXPECT_EQ(fieldOf(r, "play", "Menu/MenuCanvas/PauseScreen/MusicSwitch", "Image", "sprite"), "noteoff");
    EXPECT_EQ(json::parse(r.files["sound/sound.json"])["Sound"], "2") << "reading never rewrites the file";
}

TEST(GameFlow, EnemyCountBelowZeroShowsAndKeepsTheExitOpen) {
    // The argument is the number taken off the count. The final -1 after taking off 3 and then 1
    // means that the level starts with three enemies: 3 - 3 = 0, then 0 - 1 = -1.
    RunResult r = sl::test::runScenario(script("{}", R"(
        {"call": {"component": "FixedObjects"}, "operation": "NewEnemyCount", "args": [3]}, {"frames": 1},
        {"dump": "clear"},
        {"call": {"component": "FixedObjects"}, "operation": "NewEnemyCount", "args": [1]}, {"frames": 1},
        {"dump": "below"})"));
    ASSERT_EQ(r.status, 0) << r.stderrText;
    // The exit, the all-clear sign and the hidden counter frame must be the same at zero and below
    // it, so a test for exactly zero in the game would fail on the second label.
    for (const char* label : {"clear", "below"}) {
        EXPECT_EQ(fieldOf(r, label, "FixedObjects/Player", "movement", "dooropen"), true) << label;
        EXPECT_EQ(RunResult::object(r.snapshot(label), "FixedObjects/HUDCanvas/Display/EnemyCounter/AllClear")["active"],
                  true);
        EXPECT_EQ(RunResult::object(r.snapshot(label), "FixedObjects/EnemyCounterFrame")["active"], false);
    }
    // The text shows the raw number on the HUD and on the 3D counter alike; it is not clamped to
    // zero.
    EXPECT_EQ(fieldOf(r, "below", "FixedObjects/HUDCanvas/Display/EnemyCounter/Count", "Text", "text"), "-1");
    EXPECT_EQ(fieldOf(r, "below", "FixedObjects/EnemyCounterFrame/EnemyCount3D", "TextMeshPro", "text"), "-1");
}

TEST(GameFlow, MusicFadeTakesSevenAndAHalfSecondsOfGameTime) {
    // Fade time adds up as 3.0 s, then nothing during the 10 s with time stopped, then 4.4 s and
    // 0.2 s. That makes 7.4 s at "almost", just short of 7.5, and 7.6 s at "done", just past it.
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
    // After 3 of 7.5 seconds the volume is 0.8 * 0.6 = 0.48. The fade loses about 0.107 per
    // second, so the tolerance of 0.02 allows a timing error of nearly 0.19 s. Had the frozen
    // seconds counted, the music would have ended already.
    EXPECT_NEAR(fieldOf(r, "frozen", music, "AudioSource", "volume").get<double>(), 0.8 * (1 - 3.0 / 7.5), 0.02);
    EXPECT_EQ(fieldOf(r, "almost", music, "AudioSource", "isPlaying"), true);
    EXPECT_EQ(fieldOf(r, "done", music, "AudioSource", "isPlaying"), false);
    // Once the source has stopped, its volume is back at the starting level, so a later play is
    // not silent.
    EXPECT_NEAR(fieldOf(r, "done", music, "AudioSource", "volume").get<double>(), 0.8, 1e-5) << "volume restored";
}

TEST(GameFlow, TextsFollowTheSystemLanguage) {
    // Opens the privacy text and brings up the game-over panel, so that their texts are on show
    // when the dump is taken.
    const char* steps = R"({"call": {"component": "menu"}, "operation": "Privacy"},
        {"call": {"component": "menu"}, "operation": "gameover"}, {"call": {"component": "menu"}, "operation": "tap"},
        {"frames": 2}, {"dump": "texts"})";
    // The three settings come in different forms, with region and encoding, bare, and with region
    // only; the language part has to be enough to choose the texts.
    RunResult tr = sl::test::runScenario(script("{}", steps, R"(, "lang": "tr_TR.UTF-8")"));
    RunResult ru = sl::test::runScenario(script("{}", steps, R"(, "lang": "ru")"));
    RunResult it = sl::test::runScenario(script("{}", steps, R"(, "lang": "it_IT")"));
    ASSERT_EQ(tr.status, 0) << tr.stderrText;
    const char* shoot = "FixedObjects/HUDCanvas/ShootButton/Label";
    const char* privacy = "Menu/MenuCanvas/Privacy/Body";
    const char* goal = "FixedObjects/HUDCanvas/Display2/Goal";
    EXPECT_EQ(fieldOf(tr, "texts", shoot, "TextMeshProUGUI", "text"), "BAS");
    // A search with rfind from position 0 that returns 0 means "starts with", so the rest of the
    // long text may change freely.
    EXPECT_EQ(fieldOf(tr, "texts", privacy, "Text", "text").get<std::string>().rfind("GİZLİLİK POLİTİKASI", 0), 0u);
    // The fallback to English works text by text: under Russian the privacy policy is English
    // while the goal line below is translated. Italian gets English for the texts checked here.
    EXPECT_EQ(fieldOf(ru, "texts", privacy, "Text", "text").get<std::string>().rfind("PRIVACY POLICY :", 0), 0u);
    EXPECT_EQ(fieldOf(ru, "texts", goal, "TextMeshProUGUI", "text"), "УБИТЬ ВСЕХ ВРАГОВ");
    EXPECT_EQ(fieldOf(it, "texts", goal, "TextMeshProUGUI", "text"), "KILL ALL ENEMIES");
    EXPECT_EQ(fieldOf(it, "texts", "Menu/MenuCanvas/HeroesButton/Label", "TextMeshProUGUI", "text"), "Heroes");
    // The game-over panel's title has a text of its own, not the button's.
    const char* overTitle = "Menu/MenuCanvas/GameOverPanel/Title";
    EXPECT_EQ(fieldOf(tr, "texts", overTitle, "TextMeshProUGUI", "text"), "Oyun Bitti");
    EXPECT_EQ(fieldOf(ru, "texts", overTitle, "TextMeshProUGUI", "text"), "Игра окончена");
    EXPECT_EQ(fieldOf(tr, "texts", "Menu/MenuCanvas/GameOverPanel/TryAgain/Label", "TextMeshProUGUI", "text"),
              "Tekrar Dene !");
}

TEST(GameFlow, LevelThatFailsToLoadSaysSoOnTheLoadingScreen) {
    namespace fs = std::filesystem;
    // The process number in the name keeps test processes that run at the same time out of each
    // other's folder.
    fs::path assets = fs::temp_directory_path() / ("sightline-assets-" + std::to_string(::getpid()));
    // Clears what an earlier run with the same process number may have left, since creating a link
    // over an existing entry fails.
    fs::remove_all(assets);
    fs::create_directories(assets);
    // Links the real assets instead of copying them and leaves out the address table, which is
    // replaced by the one written next.
    for (auto& entry : fs::directory_iterator(SIGHTLINE_ASSET_DIR))
        if (entry.path().filename() != "addresses.json") fs::create_symlink(entry.path(), assets / entry.path().filename());
    // Level 0 points to a file that does not exist. The stream is a temporary, so it is flushed
    // and closed at the end of this statement, before the runner reads the table.
    std::ofstream(assets / "addresses.json") << R"({"0": "levels/missing.json"})";
    const std::pair<const char*, const char*> cases[] = {{"en", "Level \"0\" could not be loaded."},
                                                         {"ru", "Не удалось загрузить уровень «0»."},
                                                         {"tr", "\"0\" seviyesi yüklenemedi."}};
    for (auto& [lang, message] : cases) {
        // The language value is spliced in with its own quotes, giving for instance , "lang":
        // "ru". The single quotes around the folder keep a path with spaces in one piece.
        RunResult r = sl::test::runScenario(script("{}", R"({"dump": "stuck"})", std::string(R"(, "lang": ")") + lang + "\""),
                                            "--assets '" + assets.string() + "'");
        // A level that cannot be loaded is not a crash: the run goes on and ends with status 0,
        // and the failure shows on the screen and in the log.
        ASSERT_EQ(r.status, 0) << r.stderrText;
        EXPECT_EQ(RunResult::object(r.snapshot("stuck"), "LoadingCanvas")["active"], true);
        // The player and the HUD hang below this object, so while it is inactive no game runs
        // behind the message.
        EXPECT_EQ(RunResult::object(r.snapshot("stuck"), "FixedObjects")["active"], false);
        EXPECT_EQ(fieldOf(r, "stuck", "LoadingCanvas/Error", "Text", "text"), message) << lang;
        // The log line stays in English whatever language the player sees.
        EXPECT_NE(r.stderrText.find("level '0' could not be loaded"), std::string::npos) << r.stderrText;
    }
    // Removes the links themselves and does not follow them, so the real assets stay untouched.
    fs::remove_all(assets);
}

}  // namespace
}  // namespace game
