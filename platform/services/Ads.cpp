/*
 * Carries an ad through its life. The public calls check the state, log the call and pass on to a
 * backend hook, and the backend answers through report, which logs, moves the state on and then
 * runs the handlers. Destroyed is final: load, show, destroy and report all return at once in it.
 * The active service sits in a slot that is filled on first use.
 */
#include "platform/services/Ads.h"

#include "platform/services/Analytics.h"
#include "platform/services/LocalAds.h"

namespace sl {

const char* adFormatName(AdFormat format) {
    switch (format) {
        case AdFormat::Banner: return "banner";
        case AdFormat::Interstitial: return "interstitial";
        case AdFormat::Rewarded: return "rewarded";
    }
    return "?";
}

const char* adEventName(AdEvent event) {
    switch (event) {
        case AdEvent::Loaded: return "loaded";
        case AdEvent::FailedToLoad: return "failed_to_load";
        case AdEvent::Opening: return "opening";
        case AdEvent::Closed: return "closed";
        case AdEvent::FailedToShow: return "failed_to_show";
        case AdEvent::RewardEarned: return "reward_earned";
    }
    return "?";
}

namespace {
void logActivity(const Ad& ad, const std::string& kind, const std::string& detail = {}) {
    Analytics::service().adActivity(kind, adFormatName(ad.format()), ad.unitId(), detail);
}
}  // namespace

void Ad::on(AdEvent event, std::function<void()> handler) {
    if (handler) handlers_.emplace_back(event, std::move(handler));
}

void Ad::load(const AdRequest& request) {
    if (state_ == State::Destroyed) return;
    logActivity(*this, "ad_request");
    // Set before the hook runs, because a backend may report from inside beginLoad; set
    // afterwards, it would overwrite Loaded or Failed.
    state_ = State::Loading;
    beginLoad(request);
}

void Ad::show() {
    if (state_ == State::Destroyed) return;
    logActivity(*this, "ad_show");
    if (format_ == AdFormat::Banner) return;
    // An ad that is showing or was shown also ends here, since isLoaded holds in the Loaded state
    // alone.
    if (!isLoaded()) {
        report(AdEvent::FailedToShow, "not loaded");
        return;
    }
    beginShow();
}

void Ad::destroy() {
    if (state_ == State::Destroyed) return;
    logActivity(*this, "ad_destroy");
    state_ = State::Destroyed;
    // When a handler calls destroy, report still finishes the round from its copy of the list.
    handlers_.clear();
    release();
}

void Ad::report(AdEvent event, const std::string& detail) {
    if (state_ == State::Destroyed) return;
    logActivity(*this, std::string("ad_") + adEventName(event), detail);
    // The state moves before the handlers run, so a Loaded handler can call show() at once.
    switch (event) {
        case AdEvent::Loaded: state_ = State::Loaded; break;
        case AdEvent::FailedToLoad: state_ = State::Failed; break;
        case AdEvent::Opening:
            // A banner stays Loaded through Opening and Closed; LocalAds::bannerShown relies on
            // that.
            if (format_ != AdFormat::Banner) state_ = State::Showing;
            break;
        case AdEvent::Closed:
            if (format_ != AdFormat::Banner) state_ = State::Shown;
            break;
        default: break;
    }
    // A handler may attach more handlers or destroy this ad: run a copy.
    auto handlers = handlers_;
    for (auto& [e, h] : handlers)
        if (e == event) h();
}

namespace Ads {
namespace {
std::unique_ptr<AdsService>& slot() {
    static std::unique_ptr<AdsService> s = std::make_unique<LocalAds>();
    return s;
}
}  // namespace
AdsService& service() { return *slot(); }
// Null puts a new LocalAds in place. The replaced service is destroyed here, so references
// obtained from service() must not be kept across this call.
void setService(std::unique_ptr<AdsService> s) { slot() = s ? std::move(s) : std::make_unique<LocalAds>(); }
}  // namespace Ads

}  // namespace sl
