// The banner logic as a data asset instead of a scene component: it requests
// nothing by itself and acts only when called. Its authored values live in a
// data file, assets/settings/banner_ad.json:
//   {"AndroidBannerReklamKimligi": "...", "İosBannerReklamKimligi": "...", "ads": false}
// The hub keeps one (FixedObjects::bannerreklamSO); no code calls it there.
// A missing or bad file is reported and gives empty identifiers.
#pragma once

#include <memory>
#include <string>

#include "platform/services/Ads.h"

namespace game {

class bannerreklamSO : public std::enable_shared_from_this<bannerreklamSO> {
public:
    std::shared_ptr<sl::Ad> bannerWiew;
    std::string AndroidBannerReklamKimligi;
    std::string İosBannerReklamKimligi;  // not read
    std::string Reklamid;
    bool reklam = false;
    bool ads = false;  // read by nothing

    static std::shared_ptr<bannerreklamSO> load(const std::string& address);

    void RequestBanner();
    void BannerKaldir();

    void yuklendimi() {}
    void yuklemedesorunvar() {}
    void acildi() {}
    void kapatildi() {}
    void arkaplanaatildimi() {}
};

}  // namespace game
