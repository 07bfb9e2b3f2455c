// The ad placements against a scripted ads service: what each one requests,
// shows and destroys, and the video interstitial's spaced retries.
#include <gtest/gtest.h>

#include <cmath>

#include "ads/AdsFixture.h"
#include "ads/bannerreklam.h"
#include "ads/bannerreklamSO.h"
#include "ads/gecisreklami.h"
#include "ads/odullureklam.h"
#include "platform/core/Time.h"

namespace game::test {
namespace {

// The ids differ because `forUnit` and the log tell the placements apart by id alone.
constexpr const char* kPlain = "unit/plain";
constexpr const char* kVideo = "unit/video";
constexpr const char* kRewarded = "unit/rewarded";

class Placements : public AdsFixture {
protected:
    // The ids are set after the component is added, which is early enough because the requests go
    // out on the first frame. Call this before `frames`, or the ads are made without these ids.
    gecisreklami& interstitials() {
        auto& g = object("Ads").addComponent<gecisreklami>();
        g.AndroidBannerReklamKimligi = kPlain;
        g.VideoAndroidBannerReklamKimligi = kVideo;
        return g;
    }
    odullureklam& rewarded() {
        auto& o = object("Ads").addComponent<odullureklam>();
        o.AndroidOdulluReklamKimligi = kRewarded;
        return o;
    }
};

TEST_F(Placements, BannerIsRequestedOnTheFirstFrameAtTheBottom) {
    auto& b = object("Banner").addComponent<bannerreklam>();
    b.AndroidBannerReklamKimligi = "unit/banner";
    // Adding the component must request nothing by itself; the request belongs to the first frame,
    // when the id has been set.
    EXPECT_TRUE(ads->made.empty());
    frames(1);
    ASSERT_EQ(ads->made.size(), 1u);
    EXPECT_EQ(ads->made[0]->format(), sl::AdFormat::Banner);
    EXPECT_EQ(ads->made[0]->position(), sl::AdPosition::Bottom);
    EXPECT_EQ(ads->made[0]->loads, 1);
    EXPECT_EQ(b.Reklamid, "unit/banner");
    EXPECT_TRUE(b.reklam);
    frames(3);
    EXPECT_EQ(ads->made.size(), 1u) << "one request, not one per frame";
}

// The second removal must find nothing left to destroy. Both the ad's own counter and the log are
// checked, so a repeated log entry would fail even if the ad were released once.
TEST_F(Placements, BannerRemovedTwiceIsDestroyedOnce) {
    auto& b = object("Banner").addComponent<bannerreklam>();
    frames(1);
    b.BannerKaldir();
    b.BannerKaldir();
    EXPECT_EQ(ads->made[0]->destroys, 1);
    EXPECT_FALSE(b.reklam);
    EXPECT_EQ(std::count(log.begin(), log.end(), "ad_destroy banner "), 1);
}

// Only one banner may be held at a time: the first must be released when its successor is
// requested, and the successor must stay alive.
TEST_F(Placements, ANewBannerRequestDestroysTheOldBanner) {
    auto& b = object("Banner").addComponent<bannerreklam>();
    frames(1);
    b.RequestBanner();
    ASSERT_EQ(ads->made.size(), 2u);
    EXPECT_EQ(ads->made[0]->destroys, 1);
    EXPECT_EQ(ads->made[1]->destroys, 0);
}

TEST_F(Placements, TheBannerAssetActsOnlyWhenCalled) {
    auto so = std::make_shared<bannerreklamSO>();
    so->AndroidBannerReklamKimligi = "unit/so";
    // The asset is not attached to any object, so running frames gives it no chance to request;
    // only the explicit call below does.
    frames(2);
    EXPECT_TRUE(ads->made.empty());
    so->RequestBanner();
    ASSERT_EQ(ads->made.size(), 1u);
    ads->made[0]->finishLoad(true);  // its handlers run and do nothing
    so->BannerKaldir();
    so->BannerKaldir();
    EXPECT_EQ(ads->made[0]->destroys, 1);
}

// `made` keeps creation order, so index 0 is the first request. Both interstitials start loading
// on the same frame.
TEST_F(Placements, InterstitialsAreRequestedVideoFirstOnTheFirstFrame) {
    interstitials();
    frames(1);
    ASSERT_EQ(ads->made.size(), 2u);
    EXPECT_EQ(ads->made[0]->unitId(), kVideo);
    EXPECT_EQ(ads->made[1]->unitId(), kPlain);
}

// A show attempt: shows a loaded ad, or (interstitials only) asks for a new one.
struct ShowCase {
    const char* name;
    const char* unit;
    bool loaded;
    // Refers to the ad made on the first frame, not to one the call may create, so an unloaded ad
    // must stay at 0.
    int shows;      // shows of the ad held before the call
    int requests;   // new ads made by the call
};

void PrintTo(const ShowCase& c, std::ostream* os) { *os << c.name; }

// `Placements` already derives from GoogleTest's `Test`, so only the parameter interface is added;
// `TestWithParam` would bring in a second `Test` base.
class ShowAttempt : public Placements, public ::testing::WithParamInterface<ShowCase> {};

TEST_P(ShowAttempt, ShowsALoadedAdOrRequestsAsThePlacementSays) {
    const ShowCase& c = GetParam();
    auto& g = interstitials();
    auto& o = rewarded();
    frames(1);
    auto held = ads->forUnit(c.unit).back();
    // A scripted ad reports nothing until told to, so the "NotLoaded" cases meet an ad that is
    // still loading, not one that has failed.
    if (c.loaded) held->finishLoad(true);
    // Taken after the first frame's requests, so the difference below counts only the ads the call
    // itself makes.
    const size_t before = ads->made.size();
    const std::string unit = c.unit;
    if (unit == kPlain) g.GameOver();
    else if (unit == kVideo) g.GameOverVideo();
    else o.OdulluReklamgoster();
    EXPECT_EQ(held->shows, c.shows);
    EXPECT_EQ(ads->made.size() - before, size_t(c.requests));
    if (c.requests) {
        EXPECT_EQ(ads->made.back()->unitId(), unit);
    }
}

// The two interstitials answer a missing ad with a new request, while the rewarded placement does
// nothing at all: 0 shows and 0 requests.
INSTANTIATE_TEST_SUITE_P(Ads, ShowAttempt,
                         ::testing::Values(ShowCase{"PlainNotLoaded", kPlain, false, 0, 1},
                                           ShowCase{"PlainLoaded", kPlain, true, 1, 0},
                                           ShowCase{"VideoNotLoaded", kVideo, false, 0, 1},
                                           ShowCase{"VideoLoaded", kVideo, true, 1, 0},
                                           ShowCase{"RewardedNotLoaded", kRewarded, false, 0, 0},
                                           ShowCase{"RewardedLoaded", kRewarded, true, 1, 0}),
                         [](const auto& i) { return std::string(i.param.name); });

TEST_F(Placements, AWatchedRewardedVideoChangesNothingAndAsksForNothing) {
    rewarded();
    frames(1);
    auto ad = ads->made.back();
    ad->finishLoad(true);
    odullureklam::instance->OdulluReklamgoster();
    // Read while the ad is showing, so the check below covers what the reward and closing events
    // do to the game's speed.
    const float scale = sl::Time::timeScale();
    ad->finishShow();
    frames(2);
    EXPECT_EQ(sl::Time::timeScale(), scale);
    EXPECT_EQ(ads->made.size(), 1u) << "no new request after the reward";
    EXPECT_EQ(ad->state(), sl::Ad::State::Shown);
}

// Game seconds between each failure and the next request of the video interstitial.
std::vector<double> retryGaps(const ScriptedAds& ads) {
    std::vector<double> gaps;
    auto video = ads.forUnit(kVideo);
    // Measures from one ad's creation to the next. That equals the wait after a failure only when
    // loads fail at once, so `failLoads` must be set. Requests at 0, 1 and 3 seconds give gaps of
    // 1 and 2.
    for (size_t i = 1; i < video.size(); ++i) gaps.push_back(std::round((video[i]->madeAt - video[i - 1]->madeAt) * 100) / 100);
    return gaps;
}

TEST_F(Placements, AFailedVideoInterstitialIsRetriedAfterADoublingDelay) {
    // Must be set before the first frame, or the first request would stay loading and no retry
    // would ever start.
    ads->failLoads = true;
    interstitials();
    frames(40 * 240);  // requests at 0, 1, 3, 7 ... 123, 183: two retries at the 60 s cap
    EXPECT_EQ(retryGaps(*ads), (std::vector<double>{1, 2, 4, 8, 16, 32, 60, 60}));
    EXPECT_EQ(ads->forUnit(kPlain).size(), 1u) << "the plain interstitial is never retried";
}

// At 5 seconds the failures at 0, 1 and 3 have scheduled waits of 1, 2 and 4 seconds. `retryDelay`
// already holds 8, the wait for the next failure, not the 4 seconds now running.
TEST_F(Placements, ALoadedVideoInterstitialStartsTheRetriesAgainFromOneSecond) {
    ads->failLoads = true;
    auto& g = interstitials();
    frames(40 * 5);  // failures at 0, 1 and 3 s; the retry at 7 s pending
    EXPECT_FLOAT_EQ(g.retryDelay, 8.0f);
    ads->failLoads = false;
    // Runs just past the retry due at 7 seconds. Loads no longer fail at once, so that ad stays
    // open until the test reports it loaded, which must put the delay back to 1.
    frames(40 * 2 + 2);
    auto last = ads->forUnit(kVideo).back();
    last->finishLoad(true);
    EXPECT_FLOAT_EQ(g.retryDelay, 1.0f);
    ads->failLoads = true;
    const size_t before = ads->forUnit(kVideo).size();
    g.GameOverVideo();  // loaded: shows, asks for nothing
    EXPECT_EQ(ads->forUnit(kVideo).size(), before);
    g.RequestGecisVideo();  // fails at once
    const double failedAt = sl::Time::time();
    // At 40 frames a second, 41 frames last 1.025 seconds, just enough for one retry after the
    // one-second delay.
    frames(41);
    auto video = ads->forUnit(kVideo);
    // One ad from the request by hand plus one from its retry. The 0.03 second tolerance below
    // leaves room for one frame of 0.025 seconds.
    ASSERT_EQ(video.size(), before + 2);
    EXPECT_NEAR(video.back()->madeAt - failedAt, 1.0, 0.03);
}

TEST_F(Placements, ARequestByHandReplacesAPendingRetry) {
    ads->failLoads = true;
    auto& g = interstitials();
    frames(1);  // failed; retry due in 1 s
    ads->failLoads = false;
    g.GameOverVideo();  // not loaded: a new request now
    // Three seconds are well past the one-second retry. Two ads are expected, the failed one and
    // its replacement; a retry left pending would have made a third.
    frames(40 * 3);
    EXPECT_EQ(ads->forUnit(kVideo).size(), 2u) << "the pending retry was dropped";
}

TEST_F(Placements, AnOldVideoAdReportingLateIsIgnored) {
    auto& g = interstitials();
    frames(1);
    auto old = ads->forUnit(kVideo).front();
    g.RequestGecisVideo();
    // Reports the failure on the ad already replaced. If the placement still listened to it, a
    // retry would follow within the three seconds below and make a third ad.
    old->finishLoad(false);
    frames(40 * 3);
    EXPECT_EQ(ads->forUnit(kVideo).size(), 2u) << "no retry for an ad the placement no longer holds";
}

TEST_F(Placements, EveryRequestShowAndEventIsLogged) {
    rewarded();
    frames(1);
    auto ad = ads->made.back();
    ad->finishLoad(true);
    // Shows the ad directly instead of through the placement, so the entries must come from the
    // ad's own events. Only the rewarded component is present, which lets the whole log be
    // compared in order, with the reward before the closing.
    ad->show();
    ad->finishShow();
    const std::string u = std::string(" rewarded ") + kRewarded;
    EXPECT_EQ(log, (std::vector<std::string>{"ad_request" + u, "ad_loaded" + u, "ad_show" + u, "ad_opening" + u,
                                             "ad_reward_earned" + u, "ad_closed" + u}));
}

}  // namespace
}  // namespace game::test
