// A scene with a scripted ads service and a recording analytics log, so the
// placements can be driven ad by ad: each ad made is kept, loads only when a
// test says so (or fails at once when `failLoads` is set) and counts its
// loads, shows and destroys.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/services/Ads.h"
#include "platform/services/Analytics.h"
#include "support/SceneFixture.h"

namespace game::test {

class ScriptedAd : public sl::Ad {
public:
    using sl::Ad::Ad;
    int loads = 0, shows = 0, destroys = 0;
    bool failAtOnce = false;
    double madeAt = 0;
    void finishLoad(bool ok) { report(ok ? sl::AdEvent::Loaded : sl::AdEvent::FailedToLoad); }
    void finishShow() {
        if (format() == sl::AdFormat::Rewarded) report(sl::AdEvent::RewardEarned);
        report(sl::AdEvent::Closed);
    }

protected:
    void beginLoad(const sl::AdRequest&) override {
        ++loads;
        if (failAtOnce) report(sl::AdEvent::FailedToLoad);
    }
    void beginShow() override {
        ++shows;
        report(sl::AdEvent::Opening);
    }
    void release() override { ++destroys; }
};

class ScriptedAds : public sl::AdsService {
public:
    bool failLoads = false;
    std::vector<std::shared_ptr<ScriptedAd>> made;

    std::shared_ptr<sl::Ad> create(sl::AdFormat format, const std::string& unitId) override;
    float bottomBannerHeight() const override { return 0; }
    // The ads made so far for one unit, oldest first.
    std::vector<std::shared_ptr<ScriptedAd>> forUnit(const std::string& unitId) const;
};

struct RecordingAnalytics : sl::AnalyticsService {
    std::vector<std::string>* kinds;
    explicit RecordingAnalytics(std::vector<std::string>* k) : kinds(k) {}
    void gameStarted(const std::string&) override {}
    void gameFinished(bool, float, const std::string&) override {}
    void adActivity(const std::string& kind, const std::string& format, const std::string& unit,
                    const std::string&) override {
        kinds->push_back(kind + " " + format + " " + unit);
    }
};

class AdsFixture : public sl::test::SceneFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    ScriptedAds* ads = nullptr;
    std::vector<std::string> log;  // "ad_request interstitial unit", ...
};

}  // namespace game::test
