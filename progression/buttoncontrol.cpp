/*
 * Draws one catalogue button. Starting gathers the selected level, the money and the button's
 * index, picks the hero or gun arrays by tape, and hands one entry to Uifunc, which writes the
 * labels and decides whether the button can be pressed. The owned mark lives only in the price
 * label, so a redraw reads that label before writing to it.
 */
#include "progression/buttoncontrol.h"

#include "flow/SahneLeveli.h"
#include "flow/Score.h"
#include "platform/scene/Instance.h"
#include "platform/ui/Button.h"
#include "platform/ui/TextGraphic.h"
#include "progression/CharacterManager.h"
#include "progression/SaveFiles.h"

namespace game {

namespace {

// Gives null when the child is absent or has no TextGraphic, so callers test the result before
// writing.
sl::TextGraphic* label(const sl::GameObject& button, int child) {
    sl::Transform* t = button.transform().child(child);
    return t ? t->gameObject().getComponent<sl::TextGraphic>() : nullptr;
}

}  // namespace

SL_REGISTER(buttoncontrol) {
    c.staticField("levelid", &buttoncontrol::levelid);
    c.field("tape", &buttoncontrol::tape);
    c.field("nameid", &buttoncontrol::nameid);
    c.field("lastscore", &buttoncontrol::lastscore);
    c.op("Starting", &buttoncontrol::Starting);
    c.op("Uifunc", &buttoncontrol::Uifunc);
    c.op("Interactablebool", &buttoncontrol::Interactablebool);
}

void buttoncontrol::awake() { sl::registerInstance(instance, this); }

void buttoncontrol::Starting() {
    levelid = SahneLeveli::SecilenLevelNo();
    // An empty or non-decimal loaded score leaves lastscore as it was.
    if (!Score::loadscore.empty())
        if (auto score = saves::parseDecimal(Score::loadscore)) lastscore = *score;
    // Once the catalogue runs, it keeps the score the screens are drawn against
    // current after each purchase, so a spent score locks what it no longer covers.
    CharacterManager* catalogue = CharacterManager::instance.get();
    if (catalogue && !catalogue->characterid.empty()) lastscore = catalogue->lastscore;
    auto index = saves::parseDecimal(gameObject().name);
    // An object whose name is not a number has no catalogue index and stays undrawn, though
    // levelid and lastscore are already refreshed.
    if (!index) return;
    nameid = *index;
    if (!catalogue) return;

    const bool hero = tape == "char" || tape == "charbuttons";
    const bool gun = tape == "item" || tape == "itembuttons";
    if (!hero && !gun) return;
    const auto& prices = hero ? catalogue->characterprice : catalogue->itemprice;
    const auto& levels = hero ? catalogue->characterlevel : catalogue->itemlevel;
    const auto& names = hero ? catalogue->charactername : catalogue->itemname;
    // Before the catalogue has filled its arrays (or past their end) there is
    // nothing to draw; the catalogue redraws every button once it has them.
    if (nameid < 0 || size_t(nameid) >= prices.size() || size_t(nameid) >= levels.size() ||
        size_t(nameid) >= names.size())
        return;
    Uifunc(prices[size_t(nameid)], levels[size_t(nameid)], names[size_t(nameid)]);
}

void buttoncontrol::Uifunc(int price, int level, const std::string& name) {
    if (sl::TextGraphic* nameText = label(gameObject(), 0)) nameText->text = name;
    sl::TextGraphic* priceText = label(gameObject(), 4);
    // Entry 0 counts as owned whatever its price or level, so an offer hides its button instead of
    // selling it.
    if (nameid == 0) {
        if (priceText) priceText->text = kOwned;
        if (isOffer()) gameObject().setActive(false);
        return;
    }
    // Going on would overwrite the owned mark with a price, and the purchase code would then read
    // the entry as not owned.
    if (priceText && priceText->text == kOwned) return;
    if (priceText) priceText->text = std::to_string(price);
    // Both limits are inclusive: at level 3 with 50 coins, an entry of level 3 and price 50 can be
    // pressed, but one of price 51 cannot.
    Interactablebool(levelid >= level && lastscore >= price);
}

void buttoncontrol::Interactablebool(bool trueorfalse) {
    if (auto* button = gameObject().getComponent<sl::Button>()) button->interactable = trueorfalse;
}

}  // namespace game
