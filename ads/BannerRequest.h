// The banner steps shared by the banner component (bannerreklam) and the
// banner data asset (bannerreklamSO), which hold the same fields under the
// same names: request a banner and take it away.
//
// `owner` is a weak handle to the holder (sl::Ref or std::weak_ptr): the ad
// may report after its holder is gone, and then nobody is called.
#pragma once

#include <memory>

#include "platform/scene/Ref.h"
#include "platform/services/Ads.h"

namespace game::banner {

template <class T>
T* lock(const sl::Ref<T>& r) { return r.get(); }
template <class T>
std::shared_ptr<T> lock(const std::weak_ptr<T>& w) { return w.lock(); }

// Requests and shows a banner at the bottom of the screen, full width.
template <class Holder, class Handle>
void request(Holder& b, Handle owner) {
    b.Reklamid = b.AndroidBannerReklamKimligi;
    if (b.bannerWiew) b.bannerWiew->destroy();
    b.bannerWiew = sl::Ads::service().create(sl::AdFormat::Banner, b.Reklamid);
    b.bannerWiew->setPosition(sl::AdPosition::Bottom);
    b.bannerWiew->on(sl::AdEvent::Loaded, [owner] { if (auto p = lock(owner)) p->yuklendimi(); });
    b.bannerWiew->on(sl::AdEvent::FailedToLoad, [owner] { if (auto p = lock(owner)) p->yuklemedesorunvar(); });
    b.bannerWiew->on(sl::AdEvent::Opening, [owner] { if (auto p = lock(owner)) p->acildi(); });
    b.bannerWiew->on(sl::AdEvent::Closed, [owner] { if (auto p = lock(owner)) p->kapatildi(); });
    b.bannerWiew->load(sl::AdRequest{});
    b.reklam = true;
}

// Removes the banner once: a second call finds `reklam` false and does nothing.
template <class Holder>
void remove(Holder& b) {
    if (!b.reklam) return;
    if (b.bannerWiew) b.bannerWiew->destroy();
    b.reklam = false;
}

}  // namespace game::banner
