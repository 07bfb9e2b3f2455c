// The local stand-in for the mobile-ads SDK: no network, nothing earned.
//
// An ad loads after a short delay drawn from the stand-in's own random source
// (seeded from the game's seed, so replays repeat it, and drawing from it
// never shifts the game's own random numbers), in real (unscaled) seconds, so
// ads load and count down while the game is frozen too. With failing switched
// on, every load fails after that delay instead.
//
// On screen (LocalAdsOverlay draws it, over every canvas of the running scene):
//   banner        a slim card across the bottom (or the top, as the banner
//                 asks), bannerHeight reference units high, while a loaded
//                 banner is not destroyed; its room at the bottom is counted
//                 from the request on (bottomBannerRoom)
//   interstitial  a full-screen card with a countdown of interstitialSeconds;
//   rewarded      the same with rewardedSeconds, RewardEarned reported when it
//                 runs out; the close button works once the countdown is over.
//                 The card promises nothing: what a reward is, is the game's
// A shown full-screen ad is kept alive by the stand-in until it is closed, so
// it stays up across a scene reload; a loading or loaded ad lives only as long
// as its placement holds it.
//
// Settings: assets/settings/ads.json
//   {"failToLoad": false, "loadSeconds": [0.4, 1.6], "interstitialSeconds": 5,
//    "rewardedSeconds": 10, "bannerHeight": 150}
// A bad value is reported with the file and falls back to the default shown.
// `--ads-fail` on the command line sets forceFailure.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/services/Ads.h"

namespace sl {

struct LocalAdsSettings {
    bool failToLoad = false;
    float minLoadSeconds = 0.4f, maxLoadSeconds = 1.6f;
    float interstitialSeconds = 5.0f;
    float rewardedSeconds = 10.0f;
    float bannerHeight = 150.0f;  // reference units of the 1080 x 1920 canvas

    static LocalAdsSettings load(const std::string& relative = "settings/ads.json");
};

class LocalAds : public AdsService {
public:
    static inline bool forceFailure = false;

    // Settings from the settings file, seed from the game's random seed.
    LocalAds();
    LocalAds(LocalAdsSettings settings, std::uint64_t seed);
    ~LocalAds() override;

    std::shared_ptr<Ad> create(AdFormat format, const std::string& unitId) override;
    float bottomBannerHeight() const override;
    float bottomBannerRoom() const override;

    // Advances loads and the shown ad by `seconds` of real time and reports
    // what came due. The overlay calls it once per frame.
    void tick(float seconds);

    // The full-screen ad on screen, or null.
    const Ad* showing() const;
    float secondsLeft() const { return secondsLeft_; }
    float showSeconds() const { return showSeconds_; }
    bool canClose() const { return showing() && secondsLeft_ <= 0; }
    // The card's close button: closes the shown ad once its countdown is over.
    bool close();
    // A loaded banner is on screen.
    bool bannerShown() const { return shownBanner() != nullptr; }
    const Ad* shownBanner() const;
    const LocalAdsSettings& settings() const { return settings_; }

    class LocalAd;
    struct ShowQueue;

private:
    float nextDelay();
    void prune();

    LocalAdsSettings settings_;
    std::uint64_t state_;
    std::vector<std::weak_ptr<LocalAd>> ads_;
    // Ads asked to show since the last tick, held from the moment of the call:
    // a placement may let go of its ad in the same frame (a scene reload).
    std::shared_ptr<ShowQueue> queue_;
    std::shared_ptr<LocalAd> showing_;
    float secondsLeft_ = 0, showSeconds_ = 0;
    bool rewardGiven_ = false;
};

}  // namespace sl
