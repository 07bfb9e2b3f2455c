/*
 * Installs the scripted ads and recording analytics services around each test, and keeps every ad
 * made so that tests can drive it later.
 */
#include "ads/AdsFixture.h"

#include "platform/core/Time.h"

namespace game::test {

std::shared_ptr<sl::Ad> ScriptedAds::create(sl::AdFormat format, const std::string& unitId) {
    auto ad = std::make_shared<ScriptedAd>(format, unitId);
    ad->failAtOnce = failLoads;
    ad->madeAt = sl::Time::time();
    made.push_back(ad);
    return ad;
}

std::vector<std::shared_ptr<ScriptedAd>> ScriptedAds::forUnit(const std::string& unitId) const {
    std::vector<std::shared_ptr<ScriptedAd>> out;
    for (const auto& ad : made)
        if (ad->unitId() == unitId) out.push_back(ad);
    return out;
}

void AdsFixture::SetUp() {
    SceneFixture::SetUp();
    auto scripted = std::make_unique<ScriptedAds>();
    // The raw pointer is taken before the move, because setService takes over the unique_ptr.
    ads = scripted.get();
    sl::Ads::setService(std::move(scripted));
    sl::Analytics::setService(std::make_unique<RecordingAnalytics>(&log));
}

void AdsFixture::TearDown() {
    // The base teardown runs first, while the scripted services are still installed to receive
    // calls made during it.
    SceneFixture::TearDown();
    sl::Ads::setService(nullptr);
    sl::Analytics::setService(nullptr);
}

}  // namespace game::test
