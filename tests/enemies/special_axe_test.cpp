// The boss's axe, with the real template in a small arena: once it has been
// hit (its engaged rule is on) and it sees the hero touching it, it holds its
// ground and strikes. Its catch volume asks it, every physics step the hero
// stays inside, to run far away; the frame tick's own destination (stand
// still) must be the one it walks to, or it slides out of its axe's reach.
#include "combat/CombatFixture.h"
#include "enemies/specialenemy.h"
#include "platform/scene/Assets.h"
#include "platform/scene/Template.h"

namespace game {
namespace {

class BossAxe : public test::CombatFixture {
protected:
    specialenemy& boss(const sl::Vec3& at) {
        sl::Assets::setRoot(SIGHTLINE_ASSET_DIR);
        std::vector<std::string> errors;
        auto t = sl::Assets::loadTemplate("characters/specialenemy", &errors);
        EXPECT_TRUE(t) << (errors.empty() ? "" : errors[0]);
        sl::GameObject* o = t->instantiate(*scene, nullptr, at, sl::Quat(1, 0, 0, 0));
        auto* s = o->getComponent<specialenemy>();
        // Flee points behind it, far from the hero, as an arena's are.
        for (int i = 0; i < 4; ++i) {
            sl::GameObject& p = scene->createObject("Runpoint" + std::to_string(i));
            p.transform().setPosition(at + sl::Vec3(-6.0f + 4.0f * float(i), 0, -10));
            s->runpoints.emplace_back(&p.transform());
        }
        sl::GameObject& w = scene->createObject("Waypoint");
        w.transform().setPosition(at);
        s->waypoints.emplace_back(&w.transform());
        return *s;
    }
};

TEST_F(BossAxe, AHitBossTouchingTheHeroHoldsItsGroundAndStrikesAgainAndAgain) {
    specialenemy& s = boss({0, 0, 0});
    hero->gameObject().transform().setPosition({0, 0, 1.4f});  // in front of it, inside its catch volume
    run(3);
    hero->say = 1;  // play has started: its view cone watches
    s.runpointIndex = 1;  // it has been hit once: seen and close, it fights instead of fleeing
    float farthest = 0;
    for (int i = 0; i < 120; ++i) {
        run(1);
        const sl::Vec3 d = s.transform().position() - hero->transform().position();
        farthest = std::max(farthest, std::hypot(d.x, d.z));
    }
    EXPECT_LT(farthest, std::sqrt(5.76f)) << "it kept within its axe's reach for 3 s";
    EXPECT_LE(hero->HP, 8 - 2 * 2) << "two blows or more of 2 in 3 s";
}

}  // namespace
}  // namespace game
