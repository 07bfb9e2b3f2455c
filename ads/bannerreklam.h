// The banner of the game scene: requests a banner at the bottom of the screen
// on its first frame. Interface controls may take it away with BannerKaldir().
// Its event handlers do nothing: the game never depends on the banner.
#pragma once

#include <memory>
#include <string>

#include "platform/scene/Component.h"
#include "platform/services/Ads.h"

namespace game {

class menu;

class bannerreklam : public sl::Component {
    SL_COMPONENT(bannerreklam)
public:
    std::shared_ptr<sl::Ad> bannerWiew;
    std::string AndroidBannerReklamKimligi;  // authored: the banner's ad unit
    std::string İosBannerReklamKimligi;      // authored; not read
    std::string Reklamid;                    // the unit of the last request
    sl::Ref<menu> Menuerisim;                // authored; not read
    bool reklam = false;                     // requested and not yet removed

    void start() override { RequestBanner(); }

    void RequestBanner();
    void BannerKaldir();

    void yuklendimi() {}
    void yuklemedesorunvar() {}
    void acildi() {}
    void kapatildi() {}
    void arkaplanaatildimi() {}
};

}  // namespace game
