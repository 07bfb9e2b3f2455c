// The ads card's clock: the stand-in advances once in every frame of every
// session, also when a new session's frame numbers meet an old one's.
#include <gtest/gtest.h>

#include <memory>

#include "platform/engine/EngineContext.h"
#include "platform/scene/Scene.h"
#include "platform/services/LocalAds.h"
#include "support/TempDir.h"

namespace sl {
namespace {

constexpr float kFrame = 1.0f / 40.0f;

class AdsClock : public ::testing::Test {
protected:
    void SetUp() override {
        LocalAdsSettings quick;
        quick.minLoadSeconds = quick.maxLoadSeconds = 0.1f;
        quick.interstitialSeconds = 2;
        auto owned = std::make_unique<LocalAds>(quick, 1);
        ads = owned.get();
        Ads::setService(std::move(owned));
    }
    void TearDown() override { Ads::setService(nullptr); }

    static void frames(int n) {
        Scene scene("ads clock");
        scene.makeCurrent();
        for (int i = 0; i < n; ++i) scene.runFrame(kFrame);
    }

    test::TempDir dir;  // the analytics log goes here
    LocalAds* ads = nullptr;
};

TEST_F(AdsClock, EverySessionAdvancesTheShownAdInEachOfItsFrames) {
    frames(1);  // the first session's frame 1
    auto ad = ads->create(AdFormat::Interstitial, "u");
    ad->load({});
    ads->tick(0.2f);
    ASSERT_TRUE(ad->isLoaded());
    ad->show();
    ads->tick(0);  // opens it
    ASSERT_FLOAT_EQ(ads->secondsLeft(), 2.0f);

    EngineContext second;
    UseEngine use(second);
    frames(2);  // frames 1 (again) and 2, in a session of their own
    EXPECT_FLOAT_EQ(ads->secondsLeft(), 2.0f - 2 * kFrame);
}

}  // namespace
}  // namespace sl
