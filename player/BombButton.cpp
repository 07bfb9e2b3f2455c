/*
 * Each tick matches the button's visibility to the menu's screens, and a tap is passed on to the
 * hero's curve.
 */
#include "player/BombButton.h"

#include "flow/menu.h"
#include "player/curve.h"
#include "player/movement.h"

namespace game {

SL_REGISTER(BombButton) {
    c.field("button", &BombButton::button);
    c.op("Throw", &BombButton::Throw);
}

// With no menu instance nothing counts as open, so the button shows. Unset references are skipped.
bool BombButton::menuScreenOpen() {
    const menu* m = menu::instance.get();
    if (!m) return false;
    for (const sl::Ref<sl::GameObject>* screen :
         {&m->Characterselectscreen, &m->Gunsselectscreen, &m->PauseScreen, &m->gameOverPanel, &m->LevelPanel,
          &m->finish, &m->Levels, &m->scrool, &m->privacy})
        if (*screen && (*screen)->activeSelf()) return true;
    return false;
}

void BombButton::update() {
    if (!button) return;
    const bool visible = !menuScreenOpen();
    if (button->activeSelf() != visible) button->setActive(visible);
}

void BombButton::Throw() {
    movement* hero = movement::instance.get();
    if (!hero) return;
    // Does nothing when neither the hero nor its children carry a curve.
    if (auto* arc = hero->gameObject().getComponentInChildren<curve>()) arc->requestThrow();
}

}  // namespace game
