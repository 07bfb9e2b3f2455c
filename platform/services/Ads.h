// The mobile-ads service, as the game's ad placements see it.
//
// A placement creates one ad object per request (a banner, an interstitial or
// a rewarded ad) for an ad unit identifier, attaches handlers to its events
// and loads it. Interstitials and rewarded ads are shown on request once they
// have finished loading; a banner shows itself at the bottom of the screen,
// over the whole width, as soon as it has loaded, until it is destroyed.
// Events are delivered on the main loop, never from another thread; handlers
// may create and load new ads.
//
// Every request, show, destroy and event is also written to the analytics log
// as its own kind of line ("ad_request", "ad_show", "ad_destroy", "ad_loaded",
// "ad_failed_to_load", "ad_opening", "ad_closed", "ad_failed_to_show",
// "ad_reward_earned"), whichever backend runs, so a person can see what the
// ads did. A real SDK adapter implements AdsService and Ad's three hooks; this
// build runs the local stand-in (LocalAds.h).
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace sl {

enum class AdFormat { Banner, Interstitial, Rewarded };
enum class AdEvent { Loaded, FailedToLoad, Opening, Closed, FailedToShow, RewardEarned };
// Where a banner sits on screen, over the whole width.
enum class AdPosition { Bottom, Top };

const char* adFormatName(AdFormat format);  // "banner", "interstitial", "rewarded"
const char* adEventName(AdEvent event);     // "loaded", "failed_to_load", ...

// What is asked of the ad network with a load. The game sends it empty.
struct AdRequest {
    std::vector<std::string> keywords;
};

class Ad {
public:
    enum class State { Created, Loading, Loaded, Failed, Showing, Shown, Destroyed };

    Ad(AdFormat format, std::string unitId) : format_(format), unitId_(std::move(unitId)) {}
    virtual ~Ad() = default;
    Ad(const Ad&) = delete;
    Ad& operator=(const Ad&) = delete;

    AdFormat format() const { return format_; }
    const std::string& unitId() const { return unitId_; }
    State state() const { return state_; }
    // Finished loading and neither shown nor destroyed yet.
    bool isLoaded() const { return state_ == State::Loaded; }
    // A banner's place, set before load (the bottom unless set).
    AdPosition position() const { return position_; }
    void setPosition(AdPosition position) { position_ = position; }

    // Several handlers may be attached to one event; they run in that order.
    void on(AdEvent event, std::function<void()> handler);
    void load(const AdRequest& request);
    // Interstitial and rewarded: shows the ad when it has loaded, otherwise
    // reports FailedToShow. A banner shows itself; show() only logs.
    void show();
    // Removes the ad (a banner leaves the screen); later calls do nothing.
    void destroy();

protected:
    // Backend hooks. beginLoad must end in report(Loaded) or
    // report(FailedToLoad), at once or later; beginShow in Opening ... Closed.
    virtual void beginLoad(const AdRequest& request) = 0;
    virtual void beginShow() = 0;
    virtual void release() {}
    // Logs the event, moves the state on and runs the attached handlers.
    void report(AdEvent event, const std::string& detail = {});

private:
    AdFormat format_;
    std::string unitId_;
    State state_ = State::Created;
    AdPosition position_ = AdPosition::Bottom;
    std::vector<std::pair<AdEvent, std::function<void()>>> handlers_;
};

class AdsService {
public:
    virtual ~AdsService() = default;
    virtual std::shared_ptr<Ad> create(AdFormat format, const std::string& unitId) = 0;
    // Screen pixels a banner covers now at the bottom of the screen (0 when
    // none shows).
    virtual float bottomBannerHeight() const = 0;
    // Screen pixels the interface keeps free at the bottom for a banner: from
    // the request of a bottom banner until it is destroyed, loaded or not, so
    // buttons do not move when it arrives. Services that cannot know it in
    // advance give the banner's present height.
    virtual float bottomBannerRoom() const { return bottomBannerHeight(); }
};

namespace Ads {
// The active service (the local stand-in unless replaced).
AdsService& service();
void setService(std::unique_ptr<AdsService> service);
}  // namespace Ads

}  // namespace sl
