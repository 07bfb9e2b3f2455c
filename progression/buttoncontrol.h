// One catalogue button of the hero screen, the gun screen or the new-hero and
// new-gun offers. The button's object is named by its catalogue index; its
// child 0 carries the name text and child 4 the price text, where "Unlock"
// means owned (the purchase code reads ownership back from that label).
//
// It draws itself from CharacterManager's catalogue on its first frame and
// whenever the catalogue redraws the screens after a purchase; the menu also
// calls Starting on `instance` when it opens a screen.
#pragma once

#include <string>

#include "platform/scene/Component.h"

namespace game {

class buttoncontrol : public sl::Component {
    SL_COMPONENT(buttoncontrol)
public:
    static inline sl::Ref<buttoncontrol> instance;
    static inline int levelid = 0;  // selected level number at the last draw

    static constexpr const char* kOwned = "Unlock";

    std::string tape;  // "char", "charbuttons", "item" or "itembuttons"
    int nameid = 0;
    int lastscore = 0;

    void awake() override;
    void start() override { Starting(); }

    // Draws the button from the catalogue entry its name gives.
    void Starting();
    void Uifunc(int price, int level, const std::string& name);
    void Interactablebool(bool trueorfalse);

    bool isOffer() const { return tape == "charbuttons" || tape == "itembuttons"; }
};

}  // namespace game
