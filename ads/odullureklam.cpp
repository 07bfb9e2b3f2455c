/*
 * Requests the rewarded video and shows it on demand. Starting() creates the ad, routes five of
 * its events to member functions and then loads it; OdulluReklamgoster() shows whichever ad is
 * held. Nothing here requests a replacement by itself, so another ad takes another call of
 * Starting().
 */
#include "ads/odullureklam.h"

#include "ads/AdState.h"
#include "platform/scene/Instance.h"

namespace game {

SL_REGISTER(odullureklam) {
    c.property("OdulluReklamim", "string", [](const odullureklam& o) { return adState(o.OdulluReklamim); });
    c.field("AndroidOdulluReklamKimligi", &odullureklam::AndroidOdulluReklamKimligi);
    c.field("İosOdulluReklamKimligi", &odullureklam::İosOdulluReklamKimligi);
    c.field("Reklamid", &odullureklam::Reklamid);
    c.op("Starting", &odullureklam::Starting);
    c.op("OdulluReklamgoster", &odullureklam::OdulluReklamgoster);
    c.op("yuklendimi", &odullureklam::yuklendimi);
    c.op("acildi", &odullureklam::acildi);
    c.op("acildimi", &odullureklam::acildimi);
    c.op("videoyuizlediOduluHaketti", &odullureklam::videoyuizlediOduluHaketti);
    c.op("kapatildi", &odullureklam::kapatildi);
    c.op("yuklemedesorunvar", &odullureklam::yuklemedesorunvar);
}

void odullureklam::awake() { sl::registerInstance(instance, this); }

void odullureklam::Starting() {
    Reklamid = AndroidOdulluReklamKimligi;
    OdulluReklamim = sl::Ads::service().create(sl::AdFormat::Rewarded, Reklamid);
    sl::Ref<odullureklam> self(this);
    // Turns a member function pointer into a listener with a weak handle, so one helper serves all
    // five events and an event arriving after the component is gone calls nothing.
    auto handler = [self](void (odullureklam::*h)()) {
        return [self, h] { if (odullureklam* o = self.get()) (o->*h)(); };
    };
    OdulluReklamim->on(sl::AdEvent::Loaded, handler(&odullureklam::yuklendimi));
    OdulluReklamim->on(sl::AdEvent::Opening, handler(&odullureklam::acildi));
    OdulluReklamim->on(sl::AdEvent::FailedToShow, handler(&odullureklam::acildimi));
    OdulluReklamim->on(sl::AdEvent::RewardEarned, handler(&odullureklam::videoyuizlediOduluHaketti));
    OdulluReklamim->on(sl::AdEvent::Closed, handler(&odullureklam::kapatildi));
    // FailedToLoad has no listener, so a failed load starts no retry. Loading comes last so that
    // early events find their listeners.
    OdulluReklamim->load(sl::AdRequest{});
}

void odullureklam::OdulluReklamgoster() {
    // The pointer is null until Starting() has run, so it is tested before the ad is asked for its
    // state.
    if (OdulluReklamim && OdulluReklamim->isLoaded()) OdulluReklamim->show();
}

}  // namespace game
