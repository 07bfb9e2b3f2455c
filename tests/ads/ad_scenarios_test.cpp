// The ad placements in the game scene, end to end through the headless runner
// and the local stand-in: what shows, what the buttons call, what the log says,
// and that the game goes on the same whatever the ads do.
#include <gtest/gtest.h>

#include <sstream>

#include "support/Runner.h"

namespace game {
namespace {

using sl::test::RunResult;
using nlohmann::json;

// Reads the analytics log the run hands back, one JSON object per line, in the order written. A
// run that returned no such file gives an empty list instead of throwing from `at`, so tests that
// index into the result check its size first. Blank lines are skipped because `json::parse` throws
// on empty text.
std::vector<json> adLog(const RunResult& r) {
    std::vector<json> lines;
    std::istringstream in(r.files.count("analytics.jsonl") ? r.files.at("analytics.jsonl") : "");
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) lines.push_back(json::parse(line));
    return lines;
}

// Adds one for each line where both the event and the ad unit match. `value` supplies an empty
// string for a line that carries no unit, so such lines can stay in the log without throwing.
int count(const std::vector<json>& log, const std::string& event, const std::string& unit) {
    int n = 0;
    for (const auto& l : log) n += l["event"] == event && l.value("unit", "") == unit;
    return n;
}

const char* kHeroes = "Menu/MenuCanvas/HeroesButton";
// Both the interstitial and the rewarded tests look for this card, so its being active shows that
// an ad is up but not which one. The unit has to come from the analytics log.
const char* kCard = "AdStandIn/Card";

// Element 1 of the anchored position is the vertical one, the only direction in which the banner's
// room moves the button.
float heroesButtonY(const json& snap) {
    return RunResult::field(snap, kHeroes, "RectTransform", "anchoredPosition")[1].get<float>();
}

// The room the bottom buttons keep for the banner, in reference units.
constexpr float kBannerRoom = 150;

// Both snapshots must give 200 + 150 = 350 for the button's height, one while the banner is still
// loading and one after it has loaded. Equal values prove that the arrival itself moves nothing.
TEST(AdScenes, TheBannerIsRequestedOnTheFirstFrameAndTheBottomButtonsMakeRoomBeforeItArrives) {
    RunResult r = sl::test::runScenario("ads_banner.json", "", {"analytics.jsonl"});
    ASSERT_EQ(r.status, 0) << r.stderrText;
    const auto log = adLog(r);
    // Fatal on purpose: the next lines index entries 0 and 1. The banner must be the first ad
    // asked for, directly after the game's own start event.
    ASSERT_GE(log.size(), 2u);
    EXPECT_EQ(log[0]["event"], "game_started");
    EXPECT_EQ(log[1]["event"], "ad_request");
    EXPECT_EQ(log[1]["format"], "banner");
    const auto& start = r.snapshot("start");
    EXPECT_EQ(RunResult::field(start, "Ads", "bannerreklam", "bannerWiew"), "loading") << "asked for on the first frame";
    // Nothing moves under a finger when the banner arrives: its room is kept from the request on.
    EXPECT_FLOAT_EQ(heroesButtonY(start), 200 + kBannerRoom);
    const auto& shown = r.snapshot("banner");
    EXPECT_EQ(RunResult::field(shown, "Ads", "bannerreklam", "bannerWiew"), "loaded");
    EXPECT_EQ(RunResult::object(shown, "AdStandIn/Banner")["active_in_hierarchy"], true);
    EXPECT_FLOAT_EQ(heroesButtonY(shown), 200 + kBannerRoom);
}

// `--ads-fail` makes every load fail, so the log alternates between failure and request for the
// video unit. The gaps add up to 1+2+4+8+16+32+60+60 = 183 seconds; a ninth retry would come at
// about 243, beyond the 200 seconds played, so exactly eight are expected.
TEST(AdScenes, WithLoadingFailingTheVideoInterstitialRetriesAtDoublingGapsAndTheGameGoesOn) {
    RunResult r = sl::test::runScenario(R"({"steps": [{"seconds": 200}, {"dump": "end"}]})", "--ads-fail",
                                        {"analytics.jsonl"});
    ASSERT_EQ(r.status, 0) << r.stderrText;
    const auto log = adLog(r);
    const std::string video = "local/sightline/interstitial-video";
    // Game seconds from each failure to the next request.
    std::vector<double> gaps;
    // Negative until the first failure, which keeps the opening request from being counted as a
    // retry.
    double failedAt = -1;
    for (const auto& l : log) {
        if (l.value("unit", "") != video) continue;
        if (l["event"] == "ad_failed_to_load") failedAt = l["game_time"];
        if (l["event"] == "ad_request" && failedAt >= 0)
            gaps.push_back(std::round((l["game_time"].get<double>() - failedAt) * 10) / 10);
    }
    EXPECT_EQ(gaps, (std::vector<double>{1, 2, 4, 8, 16, 32, 60, 60}));
    EXPECT_EQ(count(log, "ad_request", "local/sightline/banner"), 1) << "a failed banner is not retried";
    EXPECT_EQ(count(log, "ad_request", "local/sightline/interstitial"), 1);
    const auto& end = r.snapshot("end");
    // A null result means the snapshot has no object at that path, a stronger check than finding
    // an inactive one.
    EXPECT_EQ(RunResult::object(end, "AdStandIn"), json()) << "nothing to show, nothing made";
    EXPECT_FLOAT_EQ(heroesButtonY(end), 200 + kBannerRoom) << "the room stays: a failed banner moves nothing either";
    EXPECT_EQ(end["time_scale"], 1);
}

// The card must be active in both the "shown" and the "reloaded" snapshots, so the ad has to
// outlive the scene reload. `gameOver` being false again is the proof that the reload took place
// between them.
TEST(AdScenes, TryAgainShowsThePlainInterstitialOverTheReloadedLevelUntilClosed) {
    RunResult r = sl::test::runScenario("ads_try_again.json", "", {"analytics.jsonl"});
    ASSERT_EQ(r.status, 0) << r.stderrText;
    EXPECT_EQ(RunResult::object(r.snapshot("shown"), kCard)["active_in_hierarchy"], true);
    const auto& reloaded = r.snapshot("reloaded");
    EXPECT_EQ(RunResult::object(reloaded, kCard)["active_in_hierarchy"], true);
    EXPECT_EQ(RunResult::field(reloaded, "Menu", "menu", "gameOver"), false) << "the scene was reloaded";
    EXPECT_EQ(RunResult::object(r.snapshot("closed"), kCard)["active_in_hierarchy"], false);
    const auto log = adLog(r);
    const std::string plain = "local/sightline/interstitial";
    // Show, opening and closing are counted separately: one of each means the ad was asked to show
    // once, really opened, and was closed once by the script.
    EXPECT_EQ(count(log, "ad_show", plain), 1);
    EXPECT_EQ(count(log, "ad_opening", plain), 1);
    EXPECT_EQ(count(log, "ad_closed", plain), 1);
}

// Compares the state before and after the video field by field. The reward event must appear in
// the log, so the video was truly watched to its end, while score, preferences, flags and health
// stay as they were.
TEST(AdScenes, WatchingTheRewardedVideoToTheEndChangesNothingInTheGame) {
    RunResult r = sl::test::runScenario("ads_rewarded.json", "", {"analytics.jsonl", "save/save.json"});
    ASSERT_EQ(r.status, 0) << r.stderrText;
    const auto &before = r.snapshot("before"), &showing = r.snapshot("showing"), &after = r.snapshot("after");
    EXPECT_EQ(RunResult::object(showing, kCard)["active_in_hierarchy"], true);
    EXPECT_EQ(showing["time_scale"], 1) << "an ad never pauses the game";
    // The game grants nothing for the video, so the card promises nothing.
    for (const char* label : {"showing", "over"}) {
        const std::string note = RunResult::field(r.snapshot(label), "AdStandIn/Card/Note", "Text", "text");
        // Leaving out the first letter lets one search catch both "Reward" and "reward".
        EXPECT_EQ(note.find("eward"), std::string::npos) << label << ": " << note;
    }
    EXPECT_EQ(RunResult::object(after, kCard)["active_in_hierarchy"], false);
    const std::string score = "FixedObjects/HUDCanvas/Display/Score";
    // Pinning the score to 40 first keeps the comparison below from passing on two scores that are
    // both zero.
    EXPECT_EQ(RunResult::field(after, score, "Score", "scoreValue"), 40);
    EXPECT_EQ(RunResult::field(after, score, "Score", "scoreValue"), RunResult::field(before, score, "Score", "scoreValue"));
    EXPECT_EQ(after["prefs"], before["prefs"]);
    EXPECT_EQ(after["time_scale"], 1);
    for (const char* f : {"GamePaused", "gameOver", "reklamtimescale", "isGameStarted"})
        EXPECT_EQ(RunResult::field(after, "Menu", "menu", f), RunResult::field(before, "Menu", "menu", f)) << f;
    EXPECT_EQ(RunResult::field(after, "FixedObjects/Player", "movement", "HP"),
              RunResult::field(before, "FixedObjects/Player", "movement", "HP"));
    // The save file keeps the score as text, so the expected value is a string and not a number.
    EXPECT_EQ(json::parse(r.files["save/save.json"])["Score"], "40");
    const auto log = adLog(r);
    EXPECT_EQ(count(log, "ad_reward_earned", "local/sightline/rewarded"), 1);
    EXPECT_EQ(count(log, "ad_request", "local/sightline/rewarded"), 1) << "no new request after the video";
}

// The level-complete panel: "Next Level" shows the video interstitial after
// every third level won; "Watch Video" shows the rewarded one.
struct PanelCase {
    const char* name;
    // Written to the `LevelId` preference before the level is won. The cases expect "NextLevel" to
    // show the video with 2 and nothing with 3.
    int levelWon;
    const char* button;
    const char* shownUnit;  // null: no ad shows
};

// GoogleTest finds this overload through the namespace of `PanelCase`, so it must stay beside the
// struct. Without it a failure would print the struct's raw bytes, pointers included.
void PrintTo(const PanelCase& c, std::ostream* os) { *os << c.name; }

class LevelPanelAds : public ::testing::TestWithParam<PanelCase> {};

TEST_P(LevelPanelAds, TheButtonsCallTheirPlacements) {
    const PanelCase& c = GetParam();
    // Calls `newleveltrue` directly instead of playing the level through, then gives the panel two
    // frames before the tap. The level number and the button name are spliced in, so the first
    // case starts with `LevelId` 2 and taps `LevelPanel/NextLevel`.
    const std::string script = R"({"prefs": {"LevelId": )" + std::to_string(c.levelWon) + R"(}, "steps": [
        {"seconds": 2},
        {"call": {"component": "menu"}, "operation": "newleveltrue"},
        {"frames": 2},
        {"tap": {"path": "Menu/MenuCanvas/LevelPanel/)" + c.button + R"("}},
        {"frames": 4}, {"dump": "after"}]})";
    RunResult r = sl::test::runScenario(script, "", {"analytics.jsonl"});
    ASSERT_EQ(r.status, 0) << r.stderrText;
    const auto log = adLog(r);
    int shows = 0;
    // Openings of every unit are counted, so an ad from the wrong placement fails the test too,
    // even where the right one also opened.
    for (const auto& l : log) shows += l["event"] == "ad_opening";
    EXPECT_EQ(shows, c.shownUnit ? 1 : 0);
    // `count` takes a `std::string`, which must not be built from the null unit of the case that
    // shows nothing.
    if (c.shownUnit) {
        EXPECT_EQ(count(log, "ad_opening", c.shownUnit), 1);
        EXPECT_EQ(RunResult::object(r.snapshot("after"), kCard)["active_in_hierarchy"], true);
    }
}

// "WatchVideo" runs with level 3, where "NextLevel" shows nothing, so an ad there can only come
// from the button itself. The case names become part of the test names and may hold only letters
// and digits.
INSTANTIATE_TEST_SUITE_P(
    Ads, LevelPanelAds,
    ::testing::Values(PanelCase{"ThirdLevelWonShowsTheVideo", 2, "NextLevel", "local/sightline/interstitial-video"},
                      PanelCase{"OtherLevelsShowNothing", 3, "NextLevel", nullptr},
                      PanelCase{"WatchVideoShowsTheRewarded", 3, "WatchVideo", "local/sightline/rewarded"}),
    [](const auto& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace game
