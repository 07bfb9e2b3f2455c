/*
 * Requests, shows and renews the two interstitials. Starting() requests both, and the GameOver
 * calls either show a loaded ad or request a new one. Only the video ad has listeners: a failure
 * schedules RequestGecisVideo() by name through invoke(), and a successful load resets the delay.
 * The held pointers decide which ad counts, so replacing one silences the listeners of the ad
 * before it.
 */
#include "ads/gecisreklami.h"

#include <algorithm>

#include "ads/AdState.h"
#include "platform/scene/Instance.h"

namespace game {

SL_REGISTER(gecisreklami) {
    c.property("InterGecisReklami", "string", [](const gecisreklami& g) { return adState(g.InterGecisReklami); });
    c.property("InterGecisVideoReklami", "string",
               [](const gecisreklami& g) { return adState(g.InterGecisVideoReklami); });
    c.field("AndroidBannerReklamKimligi", &gecisreklami::AndroidBannerReklamKimligi);
    c.field("VideoAndroidBannerReklamKimligi", &gecisreklami::VideoAndroidBannerReklamKimligi);
    c.field("İosBannerReklamKimligi", &gecisreklami::İosBannerReklamKimligi);
    c.field("VideoİosBannerReklamKimligi", &gecisreklami::VideoİosBannerReklamKimligi);
    c.field("Reklamid", &gecisreklami::Reklamid);
    c.field("Reklamid2", &gecisreklami::Reklamid2);
    c.field("firstRetryDelay", &gecisreklami::firstRetryDelay);
    c.field("maxRetryDelay", &gecisreklami::maxRetryDelay);
    c.field("retryDelay", &gecisreklami::retryDelay);
    c.op("Starting", &gecisreklami::Starting);
    c.op("RequestGecisVideo", &gecisreklami::RequestGecisVideo);
    c.op("RequestGecis", &gecisreklami::RequestGecis);
    c.op("GameOver", &gecisreklami::GameOver);
    c.op("GameOverVideo", &gecisreklami::GameOverVideo);
    c.op("yuklemedesorunvar", &gecisreklami::yuklemedesorunvar);
    c.op("yuklendimi", &gecisreklami::yuklendimi);
    c.op("acildi", &gecisreklami::acildi);
    c.op("kapatildi", &gecisreklami::kapatildi);
    c.op("arkaplanaatildimi", &gecisreklami::arkaplanaatildimi);
}

void gecisreklami::awake() {
    sl::registerInstance(instance, this);
    // Starts the backoff from the authored first delay, which may differ from the default in the
    // class.
    retryDelay = firstRetryDelay;
}

void gecisreklami::Starting() {
    RequestGecisVideo();
    RequestGecis();
}

void gecisreklami::RequestGecisVideo() {
    // One video request at a time: a request made by hand replaces a pending retry.
    cancelInvoke("RequestGecisVideo");
    Reklamid2 = VideoAndroidBannerReklamKimligi;
    auto ad = sl::Ads::service().create(sl::AdFormat::Interstitial, Reklamid2);
    InterGecisVideoReklami = ad;
    sl::Ref<gecisreklami> self(this);
    // Capturing the shared_ptr in listeners kept by the ad would make the ad hold itself alive; a
    // weak one leaves its lifetime to the holders outside.
    std::weak_ptr<sl::Ad> which = ad;
    // Only the ad held now counts: a dropped one that reports late is ignored.
    auto current = [self, which]() -> gecisreklami* {
        gecisreklami* g = self.get();
        // The expired() test matters when no ad is held: an expired pointer locks to null, which
        // would compare equal to an empty InterGecisVideoReklami.
        return g && !which.expired() && g->InterGecisVideoReklami == which.lock() ? g : nullptr;
    };
    ad->on(sl::AdEvent::FailedToLoad, [current] { if (auto* g = current()) g->yuklemedesorunvar(); });
    ad->on(sl::AdEvent::Loaded, [current] { if (auto* g = current()) g->videoLoaded(); });
    // Loading comes after both listeners are attached, so a result reported straight away still
    // reaches them.
    ad->load(sl::AdRequest{});
}

void gecisreklami::RequestGecis() {
    Reklamid = AndroidBannerReklamKimligi;
    // No listeners are attached, so a failed plain load starts no timer; the next GameOver() finds
    // it not loaded and requests another.
    InterGecisReklami = sl::Ads::service().create(sl::AdFormat::Interstitial, Reklamid);
    InterGecisReklami->load(sl::AdRequest{});
}

void gecisreklami::GameOver() {
    if (InterGecisReklami && InterGecisReklami->isLoaded()) InterGecisReklami->show();
    else RequestGecis();
}

void gecisreklami::GameOverVideo() {
    if (InterGecisVideoReklami && InterGecisVideoReklami->isLoaded()) InterGecisVideoReklami->show();
    else RequestGecisVideo();
}

void gecisreklami::yuklemedesorunvar() {
    // The current delay is used before it doubles: with 1 and 60 the waits are 1, 2, 4, 8, 16, 32
    // and then 60, because 64 is capped.
    invoke("RequestGecisVideo", retryDelay);
    retryDelay = std::min(retryDelay * 2.0f, maxRetryDelay);
}

void gecisreklami::videoLoaded() {
    yuklendimi();
    // The reset sits here and not in yuklendimi(), so calling that registered operation by name
    // leaves the delay alone.
    retryDelay = firstRetryDelay;
}

}  // namespace game
