/*
 * Publishes the scene banner's fields and operations by name and forwards its two steps to the
 * shared banner templates, which call back into the handlers here when the ad reports.
 */
#include "ads/bannerreklam.h"

#include "ads/AdState.h"
#include "ads/BannerRequest.h"
#include "flow/menu.h"

namespace game {

SL_REGISTER(bannerreklam) {
    // A computed property, since the field is a pointer to an ad: it yields the state's name, or
    // null when no ad is held.
    c.property("bannerWiew", "string", [](const bannerreklam& b) { return adState(b.bannerWiew); });
    c.field("AndroidBannerReklamKimligi", &bannerreklam::AndroidBannerReklamKimligi);
    c.field("İosBannerReklamKimligi", &bannerreklam::İosBannerReklamKimligi);
    c.field("Reklamid", &bannerreklam::Reklamid);
    c.field("Menuerisim", &bannerreklam::Menuerisim);
    c.field("reklam", &bannerreklam::reklam);
    c.op("RequestBanner", &bannerreklam::RequestBanner);
    c.op("BannerKaldir", &bannerreklam::BannerKaldir);
    c.op("yuklendimi", &bannerreklam::yuklendimi);
    c.op("yuklemedesorunvar", &bannerreklam::yuklemedesorunvar);
    c.op("acildi", &bannerreklam::acildi);
    c.op("kapatildi", &bannerreklam::kapatildi);
    c.op("arkaplanaatildimi", &bannerreklam::arkaplanaatildimi);
}

// The weak handle lets a late event see that this component is gone, so no handler runs.
void bannerreklam::RequestBanner() { banner::request(*this, sl::Ref<bannerreklam>(this)); }

void bannerreklam::BannerKaldir() { banner::remove(*this); }

}  // namespace game
