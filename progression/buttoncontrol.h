// One catalogue button of the hero screen, the gun screen or the new-hero and
// new-gun offers. The button's object is named by its catalogue index; its
// child 0 carries the name text and child 4 the price text, where "Unlock"
// means owned (the purchase code reads ownership back from that label).
//
// It draws itself from CharacterManager's catalogue on its first frame and
// whenever the catalogue redraws the screens after a purchase; the menu also
// calls Starting on `instance` when it opens a screen.
//
// On the hero and gun screens a row also shows its state every frame, from
// its labels and the catalogue (rowState): owned ("Unlock"), selected (owned
// and worn or held: a green row with a check mark, child "Mark"), available
// (level reached and affordable: a bright row), too dear (level reached, the
// price in red) or needing a level (dimmed, its "LVL n" in red). Its name
// shows without the "(LVL n)" the catalogue name carries, since the row shows
// the level beside it. A tap on a row that cannot be bought pulses the reason
// (the level or the price) for kPulseSeconds; a purchase shows on the row
// (confirmPurchase) before the screen closes. Both run in real time, since an
// open screen freezes the game. Offers keep their authored look.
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

    enum class RowState { Owned, Selected, Available, TooDear, NeedsLevel };
    static constexpr float kPulseSeconds = 0.45f;
    static constexpr float kConfirmSeconds = 0.8f;

    void awake() override;
    void start() override;
    void update() override;
    void onDisable() override;  // a closed screen keeps no half-grown label

    // Draws the button from the catalogue entry its name gives.
    void Starting();
    void Uifunc(int price, int level, const std::string& name);
    void Interactablebool(bool trueorfalse);

    bool isOffer() const { return tape == "charbuttons" || tape == "itembuttons"; }
    bool isScreenRow() const { return tape == "char" || tape == "item"; }

    RowState rowState() const;
    // A tap while the button cannot be pressed: the level or the price pulses.
    void refused();
    // The row has just been bought on its screen.
    void confirmPurchase();
    float pulseLeft() const { return pulse_; }
    // The label that pulses now: "Level", "Price" or "" (none).
    std::string pulsing() const;
    float confirmLeft() const { return confirm_; }

    // "Worker man (LVL 5)" -> "Worker man".
    static std::string withoutLevel(const std::string& name);

private:
    void paint(RowState state);
    void animate(float dt);

    int level_ = 0;
    int price_ = 0;
    bool drawn_ = false;  // Uifunc has run
    float pulse_ = 0;     // seconds left
    float confirm_ = 0;   // seconds left
};

}  // namespace game
