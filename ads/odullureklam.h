// The rewarded video: requested on the first frame (and on every Starting()),
// shown from the level-complete panel's button when it has finished loading.
// Every handler is empty: watching it to the end grants nothing and changes
// nothing in the game, and a show attempt before it has loaded does nothing
// at all (no new request).
#pragma once

#include <memory>
#include <string>

#include "platform/scene/Component.h"
#include "platform/services/Ads.h"

namespace game {

class odullureklam : public sl::Component {
    SL_COMPONENT(odullureklam)
public:
    static inline sl::Ref<odullureklam> instance;

    std::shared_ptr<sl::Ad> OdulluReklamim;
    std::string AndroidOdulluReklamKimligi;  // authored: the rewarded video's unit
    std::string İosOdulluReklamKimligi;      // authored; not read
    std::string Reklamid;                    // the unit of the last request

    void awake() override;
    void start() override { Starting(); }

    void Starting();
    void OdulluReklamgoster();

    void yuklendimi() {}
    void acildi() {}
    void acildimi() {}  // failed to show
    void videoyuizlediOduluHaketti() {}
    void kapatildi() {}
    void yuklemedesorunvar() {}
};

}  // namespace game
