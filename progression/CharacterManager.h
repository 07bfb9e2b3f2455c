// The hero and gun catalogue on a child of the hero: names, unlock levels and
// prices, which hero and which gun are selected (kept in the preference store
// under "CharacterId" and "ItemId"), and the selected hero model, which it
// puts on the hero at every level start before letting the hero act.
//
// Its own child 0 is the model holder that carries the current model; every
// model waits under `Characters`, named "Karakter" + index. The hero's code
// reaches the hand-held objects and the money-stack anchors inside that model
// by child index, so every model has the same skeleton.
//
// The purchase screens (buttoncontrol on each button) draw themselves from
// the catalogue arrays; the hub forwards their taps to the send* operations,
// which record each purchase through the menu and select through
// thislevel/itemsec. A purchase is checked against the live score when the
// button is tapped, and every screen is redrawn against what is left, so
// purchases never take the score below 0.
#pragma once

#include <string>
#include <vector>

#include "platform/scene/Component.h"
#include "progression/StoredValues.h"

namespace game {

class movement;

class CharacterManager : public sl::Component {
    SL_COMPONENT(CharacterManager)
public:
    static inline sl::Ref<CharacterManager> instance;
    static inline int levelid = 0;  // stored level number at scene start

    static constexpr int kCharacterCount = stored::kHeroCount;
    static constexpr int kItemCount = stored::kGunCount;
    static constexpr const char* kCharacterKey = "CharacterId";
    static constexpr const char* kItemKey = "ItemId";

    // Selection; writing also stores the preference.
    int SecilenCharacterNo() const { return secilenCharacterNo_; }
    void setSecilenCharacterNo(int value);
    int SecilenItemNo() const { return secilenItemNo_; }
    void setSecilenItemNo(int value);

    // The catalogue, filled on the first frame.
    std::vector<int> characterid;
    std::vector<std::string> charactername;
    std::vector<int> characterlevel;
    std::vector<int> characterprice;
    std::vector<int> itemid;
    std::vector<std::string> itemname;
    std::vector<int> itemlevel;
    std::vector<int> itemprice;

    int lastscore = 0;  // the score the screens are drawn against: scene start, then after each purchase
    sl::Ref<movement> Player;
    // Button containers of the hero screen, gun screen, new-hero and new-gun offers.
    sl::Ref<sl::GameObject> Characterselectscreen, Gunselectscreen, Characterbuttons, itembuttons;
    // The level-complete panel's new-gun offer: the same guns as `itembuttons`, bought through
    // senditembuttonfinishgame.
    sl::Ref<sl::GameObject> finishitembuttons;

    // Authored.
    sl::Ref<sl::GameObject> Characters;
    sl::Ref<sl::GameObject> Empty;
    sl::Ref<sl::GameObject> CharacterTarget;

    void awake() override;
    void start() override;
    void update() override;  // closes a screen whose purchase has been shown

    // Selects a hero and puts its model on the hero. Before the store has a
    // "CharacterId" (first start) it selects hero 0 whatever is asked.
    void thislevel(int character);
    // Selects a gun; before the store has an "ItemId" it selects gun 0.
    void itemsec(int item);

    // Marks the heroes and guns listed in the purchase files as owned on the buttons.
    void Characterlistread();
    // Shows exactly the offer buttons of `maingame` whose unlock level is the
    // current level and whose price the score at scene start covers.
    void Selectscreenfunc(const sl::Ref<sl::GameObject>& maingame, const std::vector<int>& list,
                          const std::vector<int>& price, const std::vector<int>& level);

    // Shows the new-gun offer, then the new-hero offer, for the current level and score.
    void control();

    // Taps forwarded by the hub, with the tapped button's catalogue index.
    void sendbutton(int idx);                // hero screen: buy when needed, then wear it
    void sendcharacterbutton(int idx);       // new-hero offer: buy only
    void sendgunselectscreen(int idx);       // gun screen: buy when needed, then hold it
    void senditembutton(int idx);            // new-gun offer: buy only
    void senditembuttonfinishgame(int idx);  // new-gun offer of the finish screen: buy only

    // "Karakter" + index: the model name of a hero.
    static std::string modelName(int character) { return "Karakter" + std::to_string(character); }

private:
    void fillCatalogue();
    void placeModel();
    static void markOwned(const sl::Ref<sl::GameObject>& container, int id);
    // The money the player has now; the score at scene start when no score keeper runs.
    int liveScore() const;
    bool affords(int price) const { return liveScore() >= price; }
    // Records a purchase through the menu, then redraws every screen against the money left.
    void buy(const char* kind, int idx);
    void buyGun(int idx);
    void redrawButtons();
    // Hides the hero screen (and the Heroes button) or the gun screen: at once,
    // or once the bought row `idx` has shown the purchase
    // (buttoncontrol::kConfirmSeconds, real time: the open screen freezes the game).
    void closeScreen(bool heroScreen, int boughtIdx);
    void closeNow(bool heroScreen);

    double closeAt_ = -1;  // real time the pending close is due, -1 none
    bool closingHeroScreen_ = false;

    int secilenCharacterNo_ = 0;
    int secilenItemNo_ = 0;
};

}  // namespace game
