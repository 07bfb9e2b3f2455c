// The local ads stand-in: seeded load delays, the failure switch, the
// full-screen countdown and close, the banner's height.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/scene/Assets.h"
#include "platform/services/Analytics.h"
#include "platform/services/LocalAds.h"
#include "support/TempDir.h"

namespace sl {
namespace {

// Records event names in the order they arrive. The handlers capture this object's address, so it
// must stay in place for as long as the ad can raise events.
struct Events {
    std::vector<std::string> seen;
    void attach(Ad& ad) {
        for (AdEvent e : {AdEvent::Loaded, AdEvent::FailedToLoad, AdEvent::Opening, AdEvent::Closed,
                          AdEvent::FailedToShow, AdEvent::RewardEarned})
            ad.on(e, [this, e] { seen.push_back(adEventName(e)); });
    }
};

// Short times keep the tick counts low. With loads taking at most 1 second, run(ads, 1.1f) is
// enough for any of them to finish.
LocalAdsSettings quick() {
    LocalAdsSettings s;
    s.minLoadSeconds = 0.5f;
    s.maxLoadSeconds = 1.0f;
    s.interstitialSeconds = 2;
    s.rewardedSeconds = 3;
    return s;
}

// Ticks in steps of 1/40 second. Adding 0.5 rounds to the nearest count, so a product just under a
// whole number loses no tick: 1.1 seconds gives 44 ticks and 0.05 gives 2.
void run(LocalAds& ads, float seconds) {
    for (int i = 0; i < int(seconds * 40 + 0.5f); ++i) ads.tick(1.0f / 40);
}

class LocalAdsTest : public ::testing::Test {
protected:
    // The switch is static and thus shared by every LocalAds, and the failure test ends with it
    // on. Without the reset, loads in later tests would fail.
    void TearDown() override { LocalAds::forceFailure = false; }
    test::TempDir dir;  // the analytics log goes here
};

TEST_F(LocalAdsTest, LoadsAfterASeededDelayWithoutTouchingTheGamesRandomNumbers) {
    // Counts ticks of 0.01 seconds until the ad is loaded, on a fresh service each time so that
    // equal seeds start alike. The cap of 1000 ends the loop if the load never finishes.
    auto delayOf = [](std::uint64_t seed) {
        LocalAds ads(quick(), seed);
        auto ad = ads.create(AdFormat::Interstitial, "u");
        ad->load({});
        int ticks = 0;
        while (!ad->isLoaded() && ticks < 1000) ads.tick(0.01f), ++ticks;
        return ticks;
    };
    Random::seed(5);
    const float next = Random::value();
    // Seeding again rewinds the game's generator. If the ads drew from it, the value read after
    // the two loads would no longer be the first one of seed 5.
    Random::seed(5);
    const int a = delayOf(7), b = delayOf(7);
    EXPECT_EQ(Random::value(), next);
    EXPECT_EQ(a, b);
    EXPECT_GE(a, 50);
    // The longest delay of 1 second is 100 ticks; one more allows for rounding in the summed
    // steps.
    EXPECT_LE(a, 101);
}

TEST_F(LocalAdsTest, TheFailureSwitchFailsEveryLoad) {
    // Each pass turns on just one of the two causes, so either must be enough by itself.
    for (bool bySetting : {true, false}) {
        LocalAdsSettings s = quick();
        s.failToLoad = bySetting;
        LocalAds::forceFailure = !bySetting;
        LocalAds ads(s, 1);
        auto ad = ads.create(AdFormat::Banner, "u");
        Events ev;
        ev.attach(*ad);
        ad->load({});
        run(ads, 1.1f);
        EXPECT_EQ(ev.seen, std::vector<std::string>{"failed_to_load"}) << (bySetting ? "setting" : "switch");
        EXPECT_FALSE(ads.bannerShown());
    }
}

TEST_F(LocalAdsTest, AFullScreenAdClosesOnlyAfterItsCountdownAndOutlivesItsPlacement) {
    LocalAds ads(quick(), 1);
    auto ad = ads.create(AdFormat::Rewarded, "u");
    Events ev;
    ev.attach(*ad);
    ad->load({});
    run(ads, 1.1f);
    ad->show();
    std::weak_ptr<Ad> weak = ad;
    // Dropped before the ad has run, so from here on only the service can keep it alive. The weak
    // pointer shows at the end that the service lets go of it after closing.
    ad.reset();  // the placement's scene goes away
    run(ads, 0.05f);
    ASSERT_NE(ads.showing(), nullptr);
    EXPECT_FALSE(ads.close()) << "countdown still running";
    // These 120 ticks alone cover the 3 second countdown, on top of the two already run.
    run(ads, 3.0f);
    EXPECT_TRUE(ads.canClose());
    EXPECT_TRUE(ads.close());
    EXPECT_EQ(ads.showing(), nullptr);
    EXPECT_EQ(ev.seen, (std::vector<std::string>{"loaded", "opening", "reward_earned", "closed"}));
    EXPECT_TRUE(weak.expired());
}

TEST_F(LocalAdsTest, ASecondFullScreenAdWaitsItsTurnByFailingToShow) {
    LocalAds ads(quick(), 1);
    auto a = ads.create(AdFormat::Interstitial, "a"), b = ads.create(AdFormat::Interstitial, "b");
    Events ev;
    // Only the second ad is recorded, so the expected list holds nothing from the first.
    ev.attach(*b);
    a->load({});
    b->load({});
    run(ads, 1.1f);
    a->show();
    run(ads, 0.05f);
    b->show();
    run(ads, 0.05f);
    EXPECT_EQ(ev.seen, (std::vector<std::string>{"loaded", "failed_to_show"}));
    EXPECT_EQ(ads.showing(), a.get());
}

TEST_F(LocalAdsTest, TheBannerCoversItsHeightAtTheBottomWhileLoadedAndNotDestroyed) {
    Screen::width() = 540;
    Screen::height() = 960;
    LocalAds ads(quick(), 1);
    auto banner = ads.create(AdFormat::Banner, "b");
    banner->load({});
    // A banner still loading covers nothing yet, although its room is already kept, as the next
    // test shows.
    EXPECT_EQ(ads.bottomBannerHeight(), 0);
    run(ads, 1.1f);
    EXPECT_FLOAT_EQ(ads.bottomBannerHeight(), 75);  // 150 reference units at half scale
    banner->destroy();
    EXPECT_EQ(ads.bottomBannerHeight(), 0);
}

// The interface keeps the banner's room from the request on, so nothing moves when it arrives.
TEST_F(LocalAdsTest, TheRoomOfABottomBannerIsKeptFromItsRequestUntilItIsDestroyed) {
    Screen::width() = 540;
    Screen::height() = 960;
    auto settings = quick();
    LocalAds ads(settings, 1);
    auto banner = ads.create(AdFormat::Banner, "b");
    EXPECT_EQ(ads.bottomBannerRoom(), 0) << "not asked for yet";
    banner->load({});
    EXPECT_FLOAT_EQ(ads.bottomBannerRoom(), 75) << "loading";
    run(ads, 1.1f);
    EXPECT_FLOAT_EQ(ads.bottomBannerRoom(), 75) << "shown";
    banner->destroy();
    EXPECT_EQ(ads.bottomBannerRoom(), 0);

    // The first banner is destroyed by now, so the zeros below depend on this one's position
    // alone; bannerShown() confirms that it did load.
    auto top = ads.create(AdFormat::Banner, "t");
    top->setPosition(AdPosition::Top);
    top->load({});
    run(ads, 1.1f);
    EXPECT_TRUE(ads.bannerShown());
    EXPECT_EQ(ads.bottomBannerRoom(), 0) << "a banner at the top keeps nothing at the bottom";
    EXPECT_EQ(ads.bottomBannerHeight(), 0);

    // The failing service is built from the changed settings, and running past the longest load
    // makes sure the failure has happened before the room is measured.
    settings.failToLoad = true;
    LocalAds failing(settings, 1);
    auto failed = failing.create(AdFormat::Banner, "f");
    failed->load({});
    run(failing, 1.1f);
    EXPECT_FLOAT_EQ(failing.bottomBannerRoom(), 75) << "a banner that did not come moves nothing either";
}

TEST_F(LocalAdsTest, BadSettingsFallBackToTheirDefaults) {
    const auto assets = dir.path() / "assets";
    std::filesystem::create_directories(assets / "settings");
    Assets::setRoot(assets);
    {
        std::ofstream f(assets / "settings/ads.json");
        // Three entries are unusable: a string for a flag, a range whose minimum 2 exceeds its
        // maximum 1, and a negative time. The valid height of 120 must survive, so the fallback
        // works per entry and not for the whole file.
        f << R"({"failToLoad": "yes", "loadSeconds": [2, 1], "rewardedSeconds": -3, "bannerHeight": 120})";
    }
    LocalAdsSettings s = LocalAdsSettings::load();
    // The asset root outlasts this test, so it is set back right after loading, before the
    // temporary folder goes away.
    Assets::setRoot(SIGHTLINE_ASSET_DIR);
    EXPECT_FALSE(s.failToLoad);
    EXPECT_FLOAT_EQ(s.minLoadSeconds, 0.4f);
    EXPECT_FLOAT_EQ(s.maxLoadSeconds, 1.6f);
    EXPECT_FLOAT_EQ(s.rewardedSeconds, 10);
    EXPECT_FLOAT_EQ(s.bannerHeight, 120);
}

}  // namespace
}  // namespace sl
