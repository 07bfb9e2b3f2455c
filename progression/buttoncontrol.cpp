/*
 * Draws one catalogue button and keeps its look in step with what the player owns, has reached and
 * can pay. Starting() takes the level, the score and the index from the object's name, then passes
 * the catalogue entry to Uifunc(), which writes the labels and sets whether the button reacts. On
 * screen rows update() then repaints from rowState() every frame and lays the pulse or purchase
 * animation over that paint. The price label doubles as state: once it reads kOwned, both drawing
 * and rowState() treat the entry as bought.
 */
#include "progression/buttoncontrol.h"

#include <cmath>
#include <numbers>

#include "flow/SahneLeveli.h"
#include "flow/Score.h"
#include "platform/core/Time.h"
#include "platform/scene/Instance.h"
#include "platform/ui/Image.h"
#include "platform/ui/Button.h"
#include "platform/ui/TextGraphic.h"
#include "progression/CharacterManager.h"
#include "progression/SaveFiles.h"

namespace game {

namespace {

// Finds a text by child position and gives null when the child or its text is missing, so every
// use has to check.
sl::TextGraphic* label(const sl::GameObject& button, int child) {
    sl::Transform* t = button.transform().child(child);
    return t ? t->gameObject().getComponent<sl::TextGraphic>() : nullptr;
}

// Looks only at direct children and returns the first with that name, or null.
sl::GameObject* part(const sl::GameObject& button, const char* name) {
    for (sl::Transform* t : button.transform().children())
        if (t->gameObject().name == name) return &t->gameObject();
    return nullptr;
}

template <class G>
G* graphic(const sl::GameObject& button, const char* name) {
    sl::GameObject* o = part(button, name);
    return o ? o->getComponent<G>() : nullptr;
}

void setScale(sl::GameObject* o, float s) {
    if (o) o->transform().setLocalScale(sl::Vec3(s, s, 1));
}

// t = 0 gives `a` and t = 1 gives `b`, alpha included. t is not clamped, so callers keep it within
// 0..1.
sl::Color mix(sl::Color a, sl::Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// The rows' colours: owned as authored, the others set apart from it.
constexpr sl::Color kRowOwnedColour{0.22f, 0.26f, 0.36f, 1};
constexpr sl::Color kRowSelected{0.13f, 0.42f, 0.27f, 1};
constexpr sl::Color kRowAvailable{0.19f, 0.42f, 0.78f, 1};
constexpr sl::Color kRowLocked{0.13f, 0.15f, 0.20f, 1};
constexpr sl::Color kRowBought{0.25f, 0.75f, 0.42f, 1};
constexpr sl::Color kWhite{1, 1, 1, 1};
constexpr sl::Color kFaded{1, 1, 1, 0.38f};
constexpr sl::Color kLevelGrey{0.75f, 0.80f, 0.90f, 1};
constexpr sl::Color kPrice{1.0f, 0.62f, 0.10f, 1};
constexpr sl::Color kWarning{1.0f, 0.42f, 0.38f, 1};

const char* stateName(buttoncontrol::RowState s) {
    switch (s) {
        case buttoncontrol::RowState::Owned: return "owned";
        case buttoncontrol::RowState::Selected: return "selected";
        case buttoncontrol::RowState::Available: return "available";
        case buttoncontrol::RowState::TooDear: return "too dear";
        case buttoncontrol::RowState::NeedsLevel: return "needs level";
    }
    return "";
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
    c.property("rowState", "string", [](const buttoncontrol& b) { return sl::Json(stateName(b.rowState())); });
    c.property("pulseLeft", "float", [](const buttoncontrol& b) { return sl::Json(b.pulseLeft()); });
    c.property("pulsing", "string", [](const buttoncontrol& b) { return sl::Json(b.pulsing()); });
    c.property("confirmLeft", "float", [](const buttoncontrol& b) { return sl::Json(b.confirmLeft()); });
}

void buttoncontrol::awake() { sl::registerInstance(instance, this); }

void buttoncontrol::start() {
    // The listener keeps a Ref and tests it on each call, so a refused tap that arrives after this
    // component is gone does nothing.
    if (auto* button = gameObject().getComponent<sl::Button>())
        button->addRefusalListener([self = sl::Ref<buttoncontrol>(this)] {
            if (buttoncontrol* b = self.get()) b->refused();
        });
    Starting();
}

// May be called again at any time to redraw the button. Each early return leaves the labels as
// they were.
void buttoncontrol::Starting() {
    levelid = SahneLeveli::SecilenLevelNo();
    if (!Score::loadscore.empty())
        if (auto score = saves::parseDecimal(Score::loadscore)) lastscore = *score;
    // Once the catalogue runs, it keeps the score the screens are drawn against
    // current after each purchase, so a spent score locks what it no longer covers.
    CharacterManager* catalogue = CharacterManager::instance.get();
    if (catalogue && !catalogue->characterid.empty()) lastscore = catalogue->lastscore;
    // The object's name is the catalogue index, so a button named "3" shows entry 3. A name that
    // is not a number leaves the button undrawn.
    auto index = saves::parseDecimal(gameObject().name);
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

// Keeps the level and price for rowState(), and sets drawn_ so that update() starts painting only
// once they hold real values.
void buttoncontrol::Uifunc(int price, int level, const std::string& name) {
    level_ = level;
    price_ = price;
    drawn_ = true;
    if (sl::TextGraphic* nameText = label(gameObject(), 0)) nameText->text = isScreenRow() ? withoutLevel(name) : name;
    sl::TextGraphic* priceText = label(gameObject(), 4);
    // Entry 0 is owned from the start, so it gets no price and its offer is hidden because there
    // is nothing to buy.
    if (nameid == 0) {
        if (priceText) priceText->text = kOwned;
        if (isOffer()) gameObject().setActive(false);
        return;
    }
    // Keeps a bought entry bought across redraws; without this the next line would put the price
    // back and the button could lock again.
    if (priceText && priceText->text == kOwned) return;
    if (priceText) priceText->text = std::to_string(price);
    // Both conditions must hold: at level 5 with 99 money, an entry for level 5 costing 100 stays
    // locked.
    Interactablebool(levelid >= level && lastscore >= price);
}

void buttoncontrol::Interactablebool(bool trueorfalse) {
    if (auto* button = gameObject().getComponent<sl::Button>()) button->interactable = trueorfalse;
}

// Cuts a trailing level note, so "Name (LVL 5)" becomes "Name". A name that does not end in ")" is
// returned whole.
std::string buttoncontrol::withoutLevel(const std::string& name) {
    const size_t at = name.rfind(" (LVL ");
    return at != std::string::npos && !name.empty() && name.back() == ')' ? name.substr(0, at) : name;
}

buttoncontrol::RowState buttoncontrol::rowState() const {
    const sl::TextGraphic* price = label(gameObject(), 4);
    if (nameid == 0 || (price && price->text == kOwned)) {
        const CharacterManager* catalogue = CharacterManager::instance.get();
        const bool hero = tape == "char" || tape == "charbuttons";
        const int selected = !catalogue ? 0 : hero ? catalogue->SecilenCharacterNo() : catalogue->SecilenItemNo();
        return selected == nameid ? RowState::Selected : RowState::Owned;
    }
    // The level is tested before the price, so a row that lacks both reports NeedsLevel and the
    // pulse points at the level.
    if (levelid < level_) return RowState::NeedsLevel;
    return lastscore >= price_ ? RowState::Available : RowState::TooDear;
}

// Only the two locked states start a pulse; on an owned or available row there is no missing
// condition to point at.
void buttoncontrol::refused() {
    if (!isScreenRow()) return;
    const RowState s = rowState();
    if (s == RowState::NeedsLevel || s == RowState::TooDear) pulse_ = kPulseSeconds;
}

// Works out the part from the current state, not from the state at the tap, so a pulse can move
// from the level to the price if a redraw changes the state.
std::string buttoncontrol::pulsing() const {
    if (pulse_ <= 0) return {};
    return rowState() == RowState::NeedsLevel ? "Level" : "Price";
}

void buttoncontrol::confirmPurchase() { confirm_ = kConfirmSeconds; }

void buttoncontrol::update() {
    if (!isScreenRow() || !drawn_) return;
    const RowState s = rowState();
    paint(s);
    // Unscaled time keeps the animations running while the open screen has the game frozen. It has
    // to follow paint(), whose row colour it blends.
    animate(sl::Time::unscaledDeltaTime());
}

// A hidden row gets no updates, so a pulse or confirmation cut short would otherwise resume on the
// next opening with its part still enlarged.
void buttoncontrol::onDisable() {
    pulse_ = confirm_ = 0;
    setScale(part(gameObject(), "Level"), 1);
    setScale(part(gameObject(), "Price"), 1);
    setScale(part(gameObject(), "Mark"), 1);
}

// Sets the plain colours afresh each frame, which also wipes the tint animate() left on the row
// the frame before.
void buttoncontrol::paint(RowState s) {
    const bool owned = s == RowState::Owned || s == RowState::Selected;
    const bool needsLevel = s == RowState::NeedsLevel;
    const bool locked = needsLevel || s == RowState::TooDear;
    if (auto* row = gameObject().getComponent<sl::Image>())
        row->color = s == RowState::Selected ? kRowSelected
                     : s == RowState::Available ? kRowAvailable
                     : locked ? kRowLocked
                              : kRowOwnedColour;
    if (auto* name = graphic<sl::TextGraphic>(gameObject(), "Name")) name->color = locked ? kFaded : kWhite;
    if (auto* icon = graphic<sl::Image>(gameObject(), "Icon")) icon->color = locked ? sl::Color{0.55f, 0.55f, 0.6f, 0.55f} : kWhite;
    if (auto* lvl = graphic<sl::TextGraphic>(gameObject(), "Level")) lvl->color = needsLevel ? kWarning : locked ? kFaded : kLevelGrey;
    if (sl::GameObject* coin = part(gameObject(), "Coin")) {
        coin->setActive(!owned);
        if (auto* img = coin->getComponent<sl::Image>()) img->color = needsLevel ? kFaded : kWhite;
    }
    if (auto* price = graphic<sl::TextGraphic>(gameObject(), "Price"))
        price->color = s == RowState::TooDear ? kWarning : needsLevel ? sl::Color{1.0f, 0.62f, 0.10f, 0.4f} : kPrice;
    // The mark also shows during a confirmation, so a purchase that does not select the entry is
    // still acknowledged.
    if (sl::GameObject* mark = part(gameObject(), "Mark")) mark->setActive(s == RowState::Selected || confirm_ > 0);
}

void buttoncontrol::animate(float dt) {
    constexpr float pi = std::numbers::pi_v<float>;
    if (pulse_ > 0) {
        pulse_ = std::max(0.0f, pulse_ - dt);
        // Half a sine wave: the scale is 1 at the start, 1.35 halfway through and 1 again at the
        // end, so the part does not jump.
        const float grow = 1 + 0.35f * std::sin(pi * (1 - pulse_ / kPulseSeconds));
        const bool level = pulsing() == "Level";
        setScale(part(gameObject(), level ? "Level" : "Price"), grow);
        // Resets the other part in case the pulse has just moved over from it.
        setScale(part(gameObject(), level ? "Price" : "Level"), 1);
        // The blend comes to grow - 1, so at the peak the row is 35% of the way to kWarning.
        if (auto* row = gameObject().getComponent<sl::Image>()) row->color = mix(row->color, kWarning, 0.35f * (grow - 1) / 0.35f);
    } else {
        setScale(part(gameObject(), "Level"), 1);
        setScale(part(gameObject(), "Price"), 1);
    }
    if (confirm_ > 0) {
        confirm_ = std::max(0.0f, confirm_ - dt);
        const float t = 1 - confirm_ / kConfirmSeconds;  // 0 .. 1 over the confirmation
        // The mark swells in the first half only: 1.6 at t = 0.25, back to 1 from t = 0.5 onwards.
        setScale(part(gameObject(), "Mark"), 1 + 0.6f * std::sin(pi * std::min(1.0f, t * 2)));
        // Starts at kRowBought and fades into the colour paint() has just set, so the row ends on
        // its normal look.
        if (auto* row = gameObject().getComponent<sl::Image>()) row->color = mix(kRowBought, row->color, t);
    } else {
        setScale(part(gameObject(), "Mark"), 1);
    }
}

}  // namespace game
