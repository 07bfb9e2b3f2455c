/*
 * Ads are simulated with timers and a queue, and no network is used. create() hands out an ad with
 * its load delay already drawn; beginLoad() then only starts a countdown and beginShow() only
 * joins the shared queue, until tick() turns both into events. ads_ holds weak references, so an
 * ad that is merely loading or loaded dies with its last outside holder, while a queued or showing
 * ad is held strongly here. Events fire at the end of tick(), after the state is settled, except
 * Closed, which close() fires itself.
 */
#include "platform/services/LocalAds.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include <nlohmann/json.hpp>

#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/input/Input.h"
#include "platform/scene/Assets.h"
#include "platform/storage/Files.h"

namespace sl {

// Owned by the service and only weakly known to the ads, so queue and ads don't keep each other
// alive in a cycle.
struct LocalAds::ShowQueue {
    std::vector<std::shared_ptr<LocalAd>> ads;
};

// Must be owned by a shared_ptr, as create() makes it, because beginShow() calls
// shared_from_this().
class LocalAds::LocalAd : public Ad, public std::enable_shared_from_this<LocalAd> {
public:
    LocalAd(AdFormat format, const std::string& unitId, float delay, bool failing, std::weak_ptr<ShowQueue> queue)
        : Ad(format, unitId), delay_(delay), failing_(failing), queue_(std::move(queue)) {}

    void fire(AdEvent event, const std::string& detail = {}) { report(event, detail); }

    float loadLeft = -1;  // seconds until the load comes due; < 0 while not loading
    bool failing() const { return failing_; }

protected:
    // The delay was drawn once in create(), so loading the same ad again waits just as long.
    void beginLoad(const AdRequest&) override { loadLeft = delay_; }
    void beginShow() override {
        // The strong reference keeps the ad alive until the next tick. If the service is already
        // gone, lock() gives null and the request is dropped.
        if (auto q = queue_.lock()) q->ads.push_back(shared_from_this());
    }
    // With the countdown cleared, tick() has no load left to report for this ad.
    void release() override { loadLeft = -1; }

private:
    float delay_;
    bool failing_;
    std::weak_ptr<ShowQueue> queue_;
};

namespace {

// Leaves `out` alone when the key is absent or its value is bad, so the default already in it
// stands.
void readSeconds(const nlohmann::json& j, const char* key, float& out, const std::string& file) {
    if (!j.contains(key)) return;
    const auto& v = j[key];
    if (v.is_number() && std::isfinite(v.get<double>()) && v.get<double>() >= 0) {
        out = v.get<float>();
        return;
    }
    log::error(file + ": " + key + " must be a number of seconds >= 0, not " + v.dump() + "; using " +
               std::to_string(out));
}

}  // namespace

// Starts from the defaults and overwrites them key by key, so one bad value doesn't spoil the
// others.
LocalAdsSettings LocalAdsSettings::load(const std::string& relative) {
    LocalAdsSettings s;
    const std::string file = (Assets::root() / relative).string();
    auto text = Assets::readText(relative);
    if (!text) return s;  // no settings file: the defaults
    auto j = files::parseOrDiscarded(*text);
    if (!j.is_object()) {
        log::error(file + ": not a JSON object; ads use their default settings");
        return s;
    }
    if (j.contains("failToLoad")) {
        if (j["failToLoad"].is_boolean()) s.failToLoad = j["failToLoad"];
        else log::error(file + ": failToLoad must be true or false, not " + j["failToLoad"].dump() + "; using false");
    }
    if (j.contains("loadSeconds")) {
        const auto& v = j["loadSeconds"];
        // The order matters: type and size are checked before indexing, and both numbers before
        // they are compared. [2, 1] is refused as a pair and both defaults stay; min <= max keeps
        // the span in nextDelay() from going negative.
        if (v.is_array() && v.size() == 2 && v[0].is_number() && v[1].is_number() && v[0].get<double>() >= 0 &&
            v[1].get<double>() >= v[0].get<double>()) {
            s.minLoadSeconds = v[0];
            s.maxLoadSeconds = v[1];
        } else {
            log::error(file + ": loadSeconds must be [min, max] with 0 <= min <= max, not " + v.dump() +
                       "; using [0.4, 1.6]");
        }
    }
    readSeconds(j, "interstitialSeconds", s.interstitialSeconds, file);
    readSeconds(j, "rewardedSeconds", s.rewardedSeconds, file);
    readSeconds(j, "bannerHeight", s.bannerHeight, file);
    return s;
}

LocalAds::LocalAds() : LocalAds(LocalAdsSettings::load(), Random::currentSeed()) {}

LocalAds::LocalAds(LocalAdsSettings settings, std::uint64_t seed)
    : settings_(settings), state_(seed ^ 0x5eed0fad5eed0fadULL), queue_(std::make_shared<ShowQueue>()) {}

LocalAds::~LocalAds() = default;

// Each call advances state_, so the delays depend only on the seed and on how many ads were
// created before.
float LocalAds::nextDelay() {
    // splitmix64: the stand-in's own sequence, apart from the game's.
    std::uint64_t z = (state_ += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    z ^= z >> 31;
    // The top 24 bits fit a float exactly and give u in [0, 1). With the default range, u = 0.5
    // gives 0.4 + 1.2 * 0.5 = 1.0 second.
    const float u = float(z >> 40) / float(1ULL << 24);
    return settings_.minLoadSeconds + (settings_.maxLoadSeconds - settings_.minLoadSeconds) * u;
}

std::shared_ptr<Ad> LocalAds::create(AdFormat format, const std::string& unitId) {
    prune();
    // Whether the ad fails is fixed here; changing forceFailure later affects only ads created
    // afterwards.
    auto ad = std::make_shared<LocalAd>(format, unitId, nextDelay(), settings_.failToLoad || forceFailure, queue_);
    ads_.push_back(ad);
    return ad;
}

void LocalAds::prune() {
    std::erase_if(ads_, [](const std::weak_ptr<LocalAd>& w) { return w.expired(); });
}

// Takes the first loaded banner in order of creation. The pointer doesn't own the ad, so use it at
// once and don't store it.
const Ad* LocalAds::shownBanner() const {
    for (const auto& w : ads_)
        if (auto ad = w.lock(); ad && ad->format() == AdFormat::Banner && ad->isLoaded()) return ad.get();
    return nullptr;
}

namespace {
// The overlay's canvas keeps the whole 1080 x 1920 reference area visible.
float bannerPixels(const LocalAdsSettings& s) {
    // The smaller of the two scales wins: at 540 x 1920 they are 0.5 and 1, so 150 units become 75
    // pixels.
    return s.bannerHeight * std::min(float(Screen::width()) / 1080.0f, float(Screen::height()) / 1920.0f);
}
}  // namespace

float LocalAds::bottomBannerHeight() const {
    const Ad* banner = shownBanner();
    return banner && banner->position() == AdPosition::Bottom ? bannerPixels(settings_) : 0.0f;
}

float LocalAds::bottomBannerRoom() const {
    // A banner counts before it has loaded, so a layout that uses this room need not jump when the
    // card appears.
    for (const auto& w : ads_)
        if (auto ad = w.lock(); ad && ad->format() == AdFormat::Banner && ad->position() == AdPosition::Bottom &&
                                ad->state() != Ad::State::Created && ad->state() != Ad::State::Destroyed)
            return bannerPixels(settings_);
    return 0;
}

const Ad* LocalAds::showing() const { return showing_.get(); }

bool LocalAds::close() {
    if (!canClose()) return false;
    // The slot is emptied before the event fires, so a Closed handler already sees no ad on
    // screen; the local pointer keeps the ad alive meanwhile.
    auto ad = std::move(showing_);
    ad->fire(AdEvent::Closed);
    return true;
}

void LocalAds::tick(float seconds) {
    prune();
    // Frees the screen before the queue is read, so an ad waiting there can take the place in this
    // same tick.
    if (showing_ && showing_->state() == Ad::State::Destroyed) showing_.reset();

    // Due events are gathered first: their handlers may create new ads.
    std::vector<std::pair<std::shared_ptr<LocalAd>, AdEvent>> due;
    for (const auto& w : ads_) {
        auto ad = w.lock();
        if (!ad) continue;
        if (ad->loadLeft >= 0) {
            ad->loadLeft -= seconds;
            if (ad->loadLeft <= 0) {
                // Back to "not loading", so one load reports one event. With 0.05 s left, a tick
                // of 0.1 s gives -0.05 and the load is due.
                ad->loadLeft = -1;
                due.emplace_back(ad, ad->failing() ? AdEvent::FailedToLoad : AdEvent::Loaded);
            }
        }
    }
    // The queue is emptied here, so a show requested by a handler below waits for the next tick.
    for (auto& ad : std::exchange(queue_->ads, {})) {
        if (ad->state() == Ad::State::Destroyed) continue;
        // The first ad asked for gets the screen; later ones in the queue fail while it is taken.
        if (showing_) {
            due.emplace_back(ad, AdEvent::FailedToShow);
        } else {
            showing_ = ad;
            showSeconds_ = secondsLeft_ =
                ad->format() == AdFormat::Rewarded ? settings_.rewardedSeconds : settings_.interstitialSeconds;
            rewardGiven_ = false;
            due.emplace_back(ad, AdEvent::Opening);
        }
    }
    // An ad put up just above loses this tick's time too: 5 s and a tick of 0.5 s leave 4.5. Its
    // Opening is already in `due`, ahead of any RewardEarned.
    if (showing_ && secondsLeft_ > 0) {
        secondsLeft_ = std::max(0.0f, secondsLeft_ - seconds);
        if (secondsLeft_ <= 0 && showing_->format() == AdFormat::Rewarded && !rewardGiven_) {
            rewardGiven_ = true;
            due.emplace_back(showing_, AdEvent::RewardEarned);
        }
    }
    // `due` holds strong references, so a handler may drop its ad while events are still being
    // delivered.
    for (auto& [ad, event] : due) {
        if (event == AdEvent::FailedToLoad) ad->fire(event, "no fill: the local stand-in is set to fail");
        else if (event == AdEvent::FailedToShow) ad->fire(event, "another ad is on screen");
        else ad->fire(event);
    }
}

}  // namespace sl
