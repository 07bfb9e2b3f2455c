/*
 * Accumulates one level's totals from successive Sight snapshots, so observe must run once per
 * step, in order, on a fresh object for each level.
 */
#include "app/autoplay/Figures.h"

#include "app/autoplay/Sight.h"
#include "enemies/enemy.h"
#include "enemies/specialenemy.h"
#include "player/movement.h"
#include "platform/scene/Scene.h"

namespace sl::app::autoplay {

void Figures::observe(const Scene& scene, const Sight& s, double seconds) {
    if (!s.levelReady) return;
    game::movement* hero = game::movement::instance.get();
    // The sight is taken after the step, so going back by its length gives the time the step
    // began.
    if (firstInput < 0 && hero && hero->say > 0) firstInput = s.gameTime - seconds;
    if (cleared < 0 && s.finishing) cleared = s.gameTime;
    if (lastHp_ >= 0 && s.hp < lastHp_) {
        ++hits;
        damage += lastHp_ - s.hp;
    }
    // Stored after gains too, so health of 10, 7, 9, 8 counts two hits and 4 damage.
    lastHp_ = s.hp;
    if (s.finishing || s.heroDead) return;
    bool seen = false;
    scene.visitInOrder([&](GameObject& o) {
        if (!o.activeInHierarchy()) return false;
        if (auto* g = o.getComponent<game::enemy>(); g && !g->die && g->viewtest) seen = true;
        if (auto* g = o.getComponent<game::specialenemy>(); g && !g->die && game::specialenemy::viewtest) seen = true;
        return seen;
    });
    if (seen) seenSeconds += seconds;
}

}  // namespace sl::app::autoplay
