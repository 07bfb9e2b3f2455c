/*
 * Holds the catalogue of heroes and guns, remembers which of them is selected, and runs the
 * buttons that offer, sell and equip them. At scene start the catalogue is filled, the unlock
 * files are applied to the buttons, level and score are read, and then the offers are chosen and
 * the stored hero is put on. A press checks the price, marks the button, lets the menu save the
 * purchase and redraws the buttons against the new score. One number serves as catalogue index,
 * saved id and position of the button in its container, so the three orders must agree.
 */
#include "progression/CharacterManager.h"

#include "flow/FixedObjects.h"
#include "flow/SahneLeveli.h"
#include "flow/Score.h"
#include "flow/menu.h"
#include "platform/core/Time.h"
#include "platform/scene/Instance.h"
#include "platform/storage/Prefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/TextGraphic.h"
#include "player/movement.h"
#include "progression/SaveFiles.h"
#include "progression/buttoncontrol.h"
#include "progression/StoredValues.h"

namespace game {

namespace {

// level is the level at which the entry is offered, and price is the score it costs.
struct Entry {
    const char* name;
    int level;
    int price;
};

// The row number is the id kept in preferences and unlock files, so reordering rows would change
// what players own. A table with fewer rows than its count would leave null names, which fill()
// cannot turn into strings.
constexpr Entry kCharacters[CharacterManager::kCharacterCount] = {
    {"Casual man", 0, 0},           {"Worker man (LVL 5)", 5, 20},  {"Agent man (LVL 10)", 10, 20},
    {"Suit man (LVL 15)", 15, 20},  {"Wizard man (LVL 20)", 20, 20}, {"Walk man (LVL 25)", 25, 20},
    {"Runnerman (LVL 30)", 30, 20}, {"Cap man (LVL 35)", 35, 20},   {"Hyper man (LVL 40)", 40, 20},
    {"Luckyman (LVL 45)", 45, 20},  {"Mask man (LVL 50)", 50, 20},
};

constexpr Entry kItems[CharacterManager::kItemCount] = {
    {"Casual Gun", 0, 0},           {"Laser Gun (LVL 3)", 3, 3},   {"Shoot Gun (LVL 6)", 6, 3},
    {"Rifle Gun (LVL 9)", 9, 3},    {"Hyper Gun (LVL 12)", 12, 3}, {"Blaster Gun (LVL 19)", 19, 3},
    {"Ray Gun (LVL 23)", 23, 3},    {"Bullet Gun (LVL 26)", 26, 3}, {"Super Gun (LVL 29)", 29, 3},
    {"Pistol Gun (LVL 36)", 36, 3},
};

// A damaged preference store may hold any integer; anything outside the
// catalogue selects its first entry instead of indexing past the lists.
int inCatalogue(int index, int count) { return index >= 0 && index < count ? index : 0; }

// Gives null for a missing parent or an index outside its children, so an id from a damaged save
// file ends here without effect.
sl::GameObject* childOf(const sl::Ref<sl::GameObject>& parent, int index) {
    if (!parent || index < 0 || index >= parent->transform().childCount()) return nullptr;
    return &parent->transform().children()[size_t(index)]->gameObject();
}

// The price text sits in the fifth child of a button; markOwned() relies on the same position.
sl::TextGraphic* priceLabel(const sl::Ref<sl::GameObject>& container, int index) {
    sl::GameObject* button = childOf(container, index);
    sl::GameObject* price = button ? childOf(sl::Ref<sl::GameObject>(button), 4) : nullptr;
    return price ? price->getComponent<sl::TextGraphic>() : nullptr;
}

// Ownership is read from the text on the button, so a button without a price label counts as not
// owned.
bool ownedOn(const sl::Ref<sl::GameObject>& container, int index) {
    sl::TextGraphic* label = priceLabel(container, index);
    return label && label->text == buttoncontrol::kOwned;
}

void showOwned(const sl::Ref<sl::GameObject>& container, int index) {
    if (sl::TextGraphic* label = priceLabel(container, index)) label->text = buttoncontrol::kOwned;
}

void lock(const sl::Ref<sl::GameObject>& container, int index) {
    if (sl::GameObject* button = childOf(container, index))
        if (auto* b = button->getComponent<sl::Button>()) b->interactable = false;
}

void hide(const sl::Ref<sl::GameObject>& o) {
    if (o) o->setActive(false);
}

bool inRange(int index, size_t count) { return index >= 0 && size_t(index) < count; }

}  // namespace

SL_REGISTER(CharacterManager) {
    c.staticField("levelid", &CharacterManager::levelid);
    // Loading goes through the setter, so a loaded number also lands in the preferences. A value
    // that does not parse leaves the selection unchanged.
    c.property("SecilenCharacterNo", "int", [](const CharacterManager& m) { return sl::Json(m.SecilenCharacterNo()); },
               [](CharacterManager& m, const sl::Json& v, std::string& err) {
                   int value = 0;
                   if (!sl::FieldCodec<int>::load(value, v, sl::RefContext{}, err)) return false;
                   m.setSecilenCharacterNo(value);
                   return true;
               });
    c.property("SecilenItemNo", "int", [](const CharacterManager& m) { return sl::Json(m.SecilenItemNo()); },
               [](CharacterManager& m, const sl::Json& v, std::string& err) {
                   int value = 0;
                   if (!sl::FieldCodec<int>::load(value, v, sl::RefContext{}, err)) return false;
                   m.setSecilenItemNo(value);
                   return true;
               });
    c.field("characterid", &CharacterManager::characterid);
    c.field("charactername", &CharacterManager::charactername);
    c.field("characterlevel", &CharacterManager::characterlevel);
    c.field("characterprice", &CharacterManager::characterprice);
    c.field("itemid", &CharacterManager::itemid);
    c.field("itemname", &CharacterManager::itemname);
    c.field("itemlevel", &CharacterManager::itemlevel);
    c.field("itemprice", &CharacterManager::itemprice);
    c.field("lastscore", &CharacterManager::lastscore);
    c.field("Player", &CharacterManager::Player);
    c.field("Characterselectscreen", &CharacterManager::Characterselectscreen);
    c.field("Gunselectscreen", &CharacterManager::Gunselectscreen);
    c.field("Characterbuttons", &CharacterManager::Characterbuttons);
    c.field("itembuttons", &CharacterManager::itembuttons);
    c.field("finishitembuttons", &CharacterManager::finishitembuttons);
    c.field("Characters", &CharacterManager::Characters);
    c.field("Empty", &CharacterManager::Empty);
    c.field("CharacterTarget", &CharacterManager::CharacterTarget);
    c.op("thislevel", &CharacterManager::thislevel);
    c.op("itemsec", &CharacterManager::itemsec);
    c.op("Characterlistread", &CharacterManager::Characterlistread);
    c.op("Selectscreenfunc", &CharacterManager::Selectscreenfunc);
    c.op("control", &CharacterManager::control);
    c.op("sendbutton", &CharacterManager::sendbutton);
    c.op("sendcharacterbutton", &CharacterManager::sendcharacterbutton);
    c.op("sendgunselectscreen", &CharacterManager::sendgunselectscreen);
    c.op("senditembutton", &CharacterManager::senditembutton);
    c.op("senditembuttonfinishgame", &CharacterManager::senditembuttonfinishgame);
}

// Keeps the member and the preference in step. The range is not checked here; thislevel() does
// that before calling.
void CharacterManager::setSecilenCharacterNo(int value) {
    secilenCharacterNo_ = value;
    sl::Prefs::setInt(kCharacterKey, value);
}

void CharacterManager::setSecilenItemNo(int value) {
    secilenItemNo_ = value;
    sl::Prefs::setInt(kItemKey, value);
}

void CharacterManager::awake() {
    sl::registerInstance(instance, this);
    // Read only: the keys are created by the first selection, not here.
    secilenCharacterNo_ = stored::character();
    secilenItemNo_ = stored::item();
}

// The order matters: containers first, then the catalogue, then level and score, since the offers
// compare against both. Without the hub the containers keep the references they already had.
void CharacterManager::start() {
    if (FixedObjects* hub = FixedObjects::instance.get()) {
        Characterselectscreen = hub->characterselectscreenbuttons;
        Gunselectscreen = hub->gunselectscreenbuttons;
        Characterbuttons = hub->characterbuttons;
        itembuttons = hub->itembuttons;
        finishitembuttons = hub->finishitembuttons;
    }
    // With no parent, or no hero on it, later code falls back to the global hero instance.
    if (sl::Transform* parent = transform().parent()) Player = parent->gameObject().getComponent<movement>();

    // Filled before any button draws itself from the arrays.
    fillCatalogue();
    Characterlistread();

    levelid = SahneLeveli::Level();
    // The score component may start after this one in the same frame; make
    // sure the score read is this scene's, not the last scene's.
    if (Score::instance) Score::instance->ReadFromJson();
    // Text that is not a number leaves lastscore at its earlier value.
    if (!Score::loadscore.empty())
        if (auto score = saves::parseDecimal(Score::loadscore)) lastscore = *score;

    Selectscreenfunc(itembuttons, itemid, itemprice, itemlevel);
    Selectscreenfunc(finishitembuttons, itemid, itemprice, itemlevel);
    Selectscreenfunc(Characterbuttons, characterid, characterprice, characterlevel);
    // Buttons that started before the catalogue had its arrays drew nothing.
    redrawButtons();
    // Passing the stored number through here also repairs it: a saved 42 lies outside the 11
    // heroes, so 0 is selected and written back.
    thislevel(SecilenCharacterNo());
}

namespace {
// The table size is deduced, so the loop covers the whole table. The four lists grow together,
// which is why checking an index against the price list is enough for the names as well.
template <size_t N>
void fill(const Entry (&table)[N], std::vector<int>& ids, std::vector<std::string>& names, std::vector<int>& levels,
          std::vector<int>& prices) {
    // Emptying the lists first keeps a second call from doubling the catalogue and drops whatever
    // was loaded into the fields.
    ids.clear();
    names.clear();
    levels.clear();
    prices.clear();
    for (size_t i = 0; i < N; ++i) {
        ids.push_back(int(i));
        names.push_back(table[i].name);
        levels.push_back(table[i].level);
        prices.push_back(table[i].price);
    }
}
}  // namespace

void CharacterManager::fillCatalogue() {
    fill(kCharacters, characterid, charactername, characterlevel, characterprice);
    fill(kItems, itemid, itemname, itemlevel, itemprice);
}

// Selects a hero, puts on the model and lets the hero act again. Without CharacterTarget the
// choice is still saved but the hero is left untouched.
void CharacterManager::thislevel(int character) {
    // With no stored key the argument is ignored and 0 is written, which creates the key. The call
    // from start() takes care of that before a button is pressed.
    setSecilenCharacterNo(sl::Prefs::hasKey(kCharacterKey) ? inCatalogue(character, kCharacterCount) : 0);
    if (!CharacterTarget) return;
    placeModel();

    movement* hero = Player ? Player.get() : movement::instance.get();
    if (!hero) return;
    // Both restarts come after placeModel(), so they find the new model in place, and start_ is
    // raised after them.
    hero->nullobjectrestart();
    hero->animrestart();
    hero->start_ = true;
    hero->gameObject().setActive(true);
}

// Swaps models by moving objects rather than creating them: the worn one goes to Empty and the one
// with the wanted name comes from Characters. If that name is not found, the holder is left
// without a model.
void CharacterManager::placeModel() {
    if (transform().childCount() == 0) return;
    sl::Transform& holder = *transform().children()[0];
    const std::string wanted = modelName(SecilenCharacterNo());
    if (holder.childCount() > 0) {
        sl::Transform& current = *holder.children()[0];
        // Already wearing the wanted model, as when the same hero is picked twice.
        if (current.gameObject().name == wanted) return;
        // Without a place to put the worn model, keep it rather than wear two.
        if (!Empty) return;
        current.setParent(&Empty->transform(), true);
    }
    if (!Characters) return;
    // A copy of the child list, because moving a model to the holder changes the list it came
    // from.
    const std::vector<sl::Transform*> waiting = Characters->transform().children();
    for (sl::Transform* model : waiting)
        if (model->gameObject().name == wanted) model->setParent(&holder, true);
}

void CharacterManager::itemsec(int item) {
    setSecilenItemNo(sl::Prefs::hasKey(kItemKey) ? inCatalogue(item, kItemCount) : 0);
}

// Makes the button pressable again so that an owned entry can be chosen, even if lock() had
// switched it off.
void CharacterManager::markOwned(const sl::Ref<sl::GameObject>& container, int id) {
    sl::GameObject* button = childOf(container, id);
    if (!button) return;
    if (sl::GameObject* price = childOf(sl::Ref<sl::GameObject>(button), 4))
        if (auto* label = price->getComponent<sl::TextGraphic>()) label->text = "Unlock";
    if (auto* b = button->getComponent<sl::Button>()) b->interactable = true;
}

// Applies the unlock files to the buttons. On the selection screens an owned entry stays visible
// for choosing, while its offer is hidden, as there is nothing left to sell. A file that cannot be
// read changes nothing.
void CharacterManager::Characterlistread() {
    if (auto heroes = saves::readUnlockData(saves::kChar); heroes && !heroes->Unlockcharacters.empty())
        for (const auto& entry : heroes->Unlockcharacters) {
            markOwned(Characterselectscreen, entry.id);
            markOwned(Characterbuttons, entry.id);
            if (sl::GameObject* offer = childOf(Characterbuttons, entry.id)) offer->setActive(false);
        }
    if (auto guns = saves::readUnlockData(saves::kItems); guns && !guns->Unlockitems.empty())
        for (const auto& entry : guns->Unlockitems) {
            markOwned(Gunselectscreen, entry.id);
            for (const sl::Ref<sl::GameObject>* offers : {&itembuttons, &finishitembuttons}) {
                markOwned(*offers, entry.id);
                if (sl::GameObject* offer = childOf(*offers, entry.id)) offer->setActive(false);
            }
        }
}

// Shows an offer at exactly its own level and when lastscore covers the price. At level 6 with a
// score of 3 the third gun is shown; with a score of 2, or at level 7, it is not. The ids are not
// used, since the position of the button stands for them.
void CharacterManager::Selectscreenfunc(const sl::Ref<sl::GameObject>& maingame, const std::vector<int>&,
                                        const std::vector<int>& price, const std::vector<int>& level) {
    if (maingame) {
        const std::vector<sl::Transform*> buttons = maingame->transform().children();
        for (size_t i = 0; i < buttons.size(); ++i) {
            // A button beyond the catalogue has nothing to offer.
            const bool offered = i < level.size() && i < price.size() && level[i] == levelid && lastscore >= price[i];
            buttons[i]->gameObject().setActive(offered);
        }
    }
    // Must follow the loop, which would otherwise show offers for entries already owned.
    Characterlistread();
}

// Chooses the offers again from lastscore, so call it after buy() has refreshed that value.
void CharacterManager::control() {
    Selectscreenfunc(itembuttons, itemid, itemprice, itemlevel);
    Selectscreenfunc(finishitembuttons, itemid, itemprice, itemlevel);
    Selectscreenfunc(Characterbuttons, characterid, characterprice, characterlevel);
    redrawButtons();
}

// Prefers the running score; lastscore stands in when the scene has no score component.
int CharacterManager::liveScore() const { return Score::instance ? Score::instance->scoreValue : lastscore; }

// Needs a filled catalogue, because the buttons draw themselves from its lists. Children without a
// buttoncontrol are passed over.
void CharacterManager::redrawButtons() {
    for (const sl::Ref<sl::GameObject>* container : {&Characterselectscreen, &Characterbuttons, &Gunselectscreen,
                                                     &itembuttons, &finishitembuttons}) {
        if (!*container) continue;
        for (sl::Transform* button : (*container)->transform().children())
            if (auto* draw = button->gameObject().getComponent<buttoncontrol>()) draw->Starting();
    }
}

// Expects an index already checked by the caller, as the lists are read without a test. The kind
// "char" selects the hero lists and any other kind the gun lists; the same word is handed to the
// menu for saving.
void CharacterManager::buy(const char* kind, int idx) {
    const bool hero = std::string(kind) == "char";
    if (menu* m = menu::instance.get())
        m->save(kind, idx, hero ? charactername[size_t(idx)] : itemname[size_t(idx)],
                hero ? characterprice[size_t(idx)] : itemprice[size_t(idx)]);
    // Buttons drawn against the score at scene start would still offer what
    // the money left no longer covers.
    lastscore = liveScore();
    redrawButtons();
}

// Buys the hero if needed, puts it on and closes the screen. An owned hero skips the purchase and
// is simply worn.
void CharacterManager::sendbutton(int idx) {
    if (!inRange(idx, characterprice.size())) return;
    sl::GameObject* button = childOf(Characterselectscreen, idx);
    sl::GameObject* name = button ? childOf(sl::Ref<sl::GameObject>(button), 0) : nullptr;
    bool bought = false;
    // A row whose first child object is named "0" is treated as free and goes straight to being
    // worn.
    if (button && !(name && name->name == "0") && !ownedOn(Characterselectscreen, idx)) {
        // Not bought and not affordable now: neither bought nor worn.
        if (!affords(characterprice[size_t(idx)])) return;
        // Lock and label are set before buy(), since its last step redraws the buttons.
        lock(Characterselectscreen, idx);
        showOwned(Characterselectscreen, idx);
        buy("char", idx);
        bought = true;
    }
    // The hero is stopped under the same conditions in which thislevel() starts him again.
    // Stopping him without a CharacterTarget would leave him unable to act.
    movement* hero = Player ? Player.get() : movement::instance.get();
    if (CharacterTarget && hero) hero->start_ = false;
    thislevel(idx);
    closeScreen(true, bought ? idx : -1);
}

// After a purchase the screen stays open for kConfirmSeconds so the bought row can show its
// confirmation. A boughtIdx of -1 means nothing was bought and closes it at once.
void CharacterManager::closeScreen(bool heroScreen, int boughtIdx) {
    // A row that is not visible has no confirmation to show, so that case closes at once too.
    sl::GameObject* row = boughtIdx < 0 ? nullptr : childOf(heroScreen ? Characterselectscreen : Gunselectscreen, boughtIdx);
    buttoncontrol* drawn = row && row->activeInHierarchy() ? row->getComponent<buttoncontrol>() : nullptr;
    if (!drawn) {
        closeNow(heroScreen);
        return;
    }
    drawn->confirmPurchase();
    // One closing can be pending at a time; a later purchase replaces both its time and its
    // screen. Unscaled time keeps a slowed or stopped game clock from delaying it.
    closeAt_ = sl::Time::unscaledTime() + double(buttoncontrol::kConfirmSeconds);
    closingHeroScreen_ = heroScreen;
}

void CharacterManager::closeNow(bool heroScreen) {
    menu* m = menu::instance.get();
    if (!m) return;
    if (heroScreen) {
        hide(m->Characterselectscreen);
        hide(m->Heroesbutton);
    } else {
        hide(m->Gunsselectscreen);
    }
}

void CharacterManager::update() {
    // A negative closeAt_ means no closing is pending, and it is reset below so the screen is
    // closed once per purchase.
    if (closeAt_ < 0 || sl::Time::unscaledTime() < closeAt_) return;
    closeAt_ = -1;
    closeNow(closingHeroScreen_);
}

// Buys a hero from an offer without putting it on: the selection and the model stay as they are.
void CharacterManager::sendcharacterbutton(int idx) {
    if (!inRange(idx, characterprice.size()) || !childOf(Characterbuttons, idx)) return;
    if (ownedOn(Characterbuttons, idx) || !affords(characterprice[size_t(idx)])) return;
    lock(Characterbuttons, idx);
    showOwned(Characterbuttons, idx);
    buy("char", idx);
    if (menu* m = menu::instance.get()) hide(m->Gunsselectscreen);
    // Runs after the purchase so that the remaining offers are judged by the reduced score.
    control();
}

// An owned gun is equipped at no cost; otherwise it must be affordable, and a refusal leaves both
// the selection and the open screen as they were.
void CharacterManager::sendgunselectscreen(int idx) {
    if (!inRange(idx, itemprice.size()) || !childOf(Gunselectscreen, idx)) return;
    bool bought = false;
    if (!ownedOn(Gunselectscreen, idx)) {
        if (!affords(itemprice[size_t(idx)])) return;
        buyGun(idx);
        bought = true;
    }
    closeScreen(false, bought ? idx : -1);
    // Reached for an owned gun as well as a fresh purchase, so pressing a gun here equips it in
    // both cases.
    itemsec(idx);
    control();
}

// A gun bought from the gun screen or its offer: both show it owned.
void CharacterManager::buyGun(int idx) {
    lock(itembuttons, idx);
    lock(Gunselectscreen, idx);
    showOwned(Gunselectscreen, idx);
    showOwned(itembuttons, idx);
    showOwned(finishitembuttons, idx);
    // Comes last because it redraws the buttons, which by then carry their new text.
    buy("items", idx);
}

// Buys without equipping, unlike the gun screen. Once the gun is in the unlock file, control()
// hides its offer through Characterlistread().
void CharacterManager::senditembutton(int idx) {
    if (!inRange(idx, itemprice.size()) || !affords(itemprice[size_t(idx)])) return;
    buyGun(idx);
    if (menu* m = menu::instance.get()) hide(m->Gunsselectscreen);
    control();
}

// Sells a gun but locks no button, hides no screen and does not choose the offers again; that
// waits for the next control(). The price is checked before anything is marked, so a refused press
// changes nothing.
void CharacterManager::senditembuttonfinishgame(int idx) {
    if (!inRange(idx, itemprice.size()) || !affords(itemprice[size_t(idx)])) return;
    showOwned(Gunselectscreen, idx);
    showOwned(itembuttons, idx);
    showOwned(finishitembuttons, idx);
    buy("items", idx);
}

}  // namespace game
