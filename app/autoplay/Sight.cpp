/*
 * Takes one snapshot of the active scene as plain values for the bot to decide on. look() reads
 * the panels, counters and camera first, and returns early without an active hero, which leaves
 * levelReady false and the object lists empty. Otherwise it walks the scene's objects and sorts
 * the active ones into guards, coins, buttons, beams and zones. The earlier snapshot supplies what
 * one moment can't show, a guard's movement and a beam's turn rate, both found by matching
 * positions. Beam::contains() later answers from the stored floor numbers alone, without the
 * scene.
 */
#include "app/autoplay/Sight.h"

#include <cmath>

#include "enemies/FieldOfViewenemy.h"
#include "enemies/FieldOfViewspecialenemy.h"
#include "enemies/enemy.h"
#include "enemies/specialenemy.h"
#include "combat/area.h"
#include "combat/electricbutton.h"
#include "combat/Rotator.h"
#include "combat/lasertrigger.h"
#include "flow/FixedObjects.h"
#include "flow/Score.h"
#include "flow/menu.h"
#include "flow/nextlevel.h"
#include "player/CameraController.h"
#include "player/movement.h"
#include "platform/core/Time.h"
#include "platform/physics/BoxCollider.h"
#include "platform/scene/Scene.h"
#include "platform/storage/Prefs.h"
#include "platform/ui/Image.h"
#include "platform/ui/TextGraphic.h"

namespace sl::app::autoplay {

namespace {

Vec2 planOf(const Vec3& v) { return {v.x, v.z}; }

bool shown(const Ref<GameObject>& o) { return o && o->activeInHierarchy(); }

// The floor footprint of an enabled box trigger, or false when it has none.
bool footprint(GameObject& o, Vec2& centre, Vec2& axisX, Vec2& axisZ, Vec2& half) {
    auto* box = o.getComponent<BoxCollider>();
    if (!box || !box->enabled()) return false;
    const Transform& t = o.transform();
    const Vec3 scale = t.lossyScale();
    const Quat r = t.rotation();
    centre = planOf(t.transformPoint(box->center));
    // Each half extent is rotated in 3D and only then flattened, so a tilted side counts with its
    // shortened shadow. A size of 4 at scale 0.5 gives a half extent of 1; fabs keeps a mirrored
    // scale from turning it negative.
    Vec3 hx = r * Vec3(box->size.x * std::fabs(scale.x) * 0.5f, 0, 0);
    Vec3 hz = r * Vec3(0, 0, box->size.z * std::fabs(scale.z) * 0.5f);
    // A beam tilted on its side still covers the floor along its longest axis.
    Vec3 hy = r * Vec3(0, box->size.y * std::fabs(scale.y) * 0.5f, 0);
    Vec2 a = planOf(hx), b = planOf(hz), c = planOf(hy);
    // The upright extent replaces the shorter floor axis, and only when it is longer than both.
    // Lengths a 0.1, b 0.2 and c 3 give half sizes 3 and 0.2.
    if (glm::length(c) > glm::length(a) && glm::length(c) > glm::length(b)) (glm::length(a) < glm::length(b) ? a : b) = c;
    half = {glm::length(a), glm::length(b)};
    // An axis flattened to almost nothing has no direction to normalise, so a fixed one stands in:
    // world x here, and the perpendicular of axisX for the other.
    axisX = half.x > 1e-5f ? a / half.x : Vec2(1, 0);
    axisZ = half.y > 1e-5f ? b / half.y : Vec2(-axisX.y, axisX.x);
    return true;
}

void lookAtGuard(Sight& s, GameObject& o, const game::ViewCone* cone, bool special, const Sight* previous) {
    Guard g;
    g.position = o.transform().position();
    g.forward = o.transform().forward();
    g.special = special;
    // Without a cone component the guard keeps the default radius and angle of Guard.
    if (cone) {
        g.coneRadius = cone->viewRadius;
        g.coneAngle = cone->viewAngle;
    }
    // Guards carry no identity between looks, so nearness on the floor stands in for it. A shift
    // of 0.1 marks the guard as moving; one of 0.7 finds no match and leaves the flag false.
    if (previous)
        for (const Guard& p : previous->guards)
            if (glm::distance(planOf(p.position), planOf(g.position)) < 0.6f && glm::distance(p.position, g.position) > 1e-3f)
                g.moving = true;
    s.guards.push_back(g);
}

}  // namespace

namespace {
float degreesOf(Vec2 d) { return glm::degrees(std::atan2(d.y, d.x)); }
// Brings an angle into -180 to 180, both ends included, so differences take the short way round:
// 340 becomes -20.
float wrap(float a) {
    while (a > 180) a -= 360;
    while (a < -180) a += 360;
    return a;
}
}  // namespace

bool Beam::contains(Vec2 p, float margin) const {
    if (spins) {
        const float r = glm::distance(p, pivot);
        if (r > sweep + margin) return false;
        // Near the head every direction counts as hit. This also keeps r well above zero for the
        // angle taken below.
        if (r < 1.0f + margin) return true;
        // The slice it sweeps next, widened by the margin seen from the head.
        const float slack = glm::degrees(std::atan2(margin + 0.5f, r));
        const float rel = wrap(degreesOf(p - pivot) - angle);
        // With no measured rate the turning direction is unknown, so both sides of the beam are
        // covered alike.
        if (turnRate == 0) return std::fabs(rel) <= 60.0f + slack;
        // At 100 degrees per second the slice reaches 90 degrees ahead. With margin 0.5 at
        // distance 4 the slack is about 14, so the hit range runs from about -29 to 104.
        const float ahead = std::fabs(turnRate) * kAheadSeconds;
        // The sign is flipped for a negative rate, so a positive value means ahead of the beam
        // whichever way it turns.
        const float along = turnRate > 0 ? rel : -rel;
        return along >= -(15.0f + slack) && along <= ahead + slack;
    }
    // The axes have unit length, so the dot products are distances along the rectangle's sides and
    // compare directly with the half sizes.
    Vec2 d = p - centre;
    return std::fabs(glm::dot(d, axisX)) <= half.x + margin && std::fabs(glm::dot(d, axisZ)) <= half.y + margin;
}

Sight look(const Scene& scene, const Sight* previous) {
    Sight s;
    s.gameTime = Time::time();
    s.levelNumber = Prefs::getInt("LevelId", 0);
    if (game::menu* m = game::menu::instance.get()) {
        s.won = shown(m->LevelPanel);
        s.lost = m->gameOver || shown(m->gameOverPanel);
        if (m->text) {
            if (auto* t = m->text->getComponent<TextGraphic>(); t && m->text->activeInHierarchy()) s.hint = t->text;
            if (m->text->transform().childCount() > 0) {
                GameObject& cross = m->text->transform().child(0)->gameObject();
                auto* image = cross.getComponent<Image>();
                // Tells a red crosshair from a white one: white has full green and fails the
                // second test.
                s.crosshairOnEnemy = cross.activeInHierarchy() && image && image->color.r > 0.5f && image->color.g < 0.5f;
            }
        }
    }
    if (GameObject* card = scene.findByPath("AdStandIn/Card"); card && card->activeInHierarchy()) {
        s.adShown = true;
        GameObject* close = scene.findByPath(Sight::kAdClose);
        s.adClosable = close && close->activeInHierarchy();
    }
    if (game::Score* score = game::Score::instance.get()) s.money = score->scoreValue;
    if (game::FixedObjects* hub = game::FixedObjects::instance.get()) s.enemiesLeft = hub->enemycounts;
    if (game::CameraController* rig = game::CameraController::instance.get(); rig && rig->maincam) {
        s.cameraPosition = rig->maincam->transform().position();
        s.cameraRotation = rig->maincam->transform().rotation();
    }

    game::movement* hero = game::movement::instance.get();
    if (!hero || !hero->gameObject().activeInHierarchy()) return s;
    s.hero = hero->transform().position();
    s.heroForward = hero->transform().forward();
    s.hp = hero->HP;
    s.heroDead = hero->die;
    s.finishing = hero->finish;
    s.coverMode = hero->area;
    // aimTarget holds a position only while aiming is true; otherwise it stays at the origin.
    if (hero->viewtest && hero->nearestEnemy) {
        s.aiming = true;
        s.aimTarget = hero->nearestEnemy->position();
    }
    if (game::nextlevel* exit = game::nextlevel::instance.get(); exit && exit->gameObject().activeInHierarchy()) {
        s.exitFound = true;
        s.exit = exit->transform().position();
    }

    // The first branch that fits takes the object. Guards need both the tag and the component; an
    // object with only the tag falls through to the later tests.
    scene.visitInOrder([&](GameObject& o) {
        if (!o.activeInHierarchy()) return false;
        if (o.tag == "level") {
            s.levelKind = o.name;
            s.bonus = o.name == "bonus";
            s.boss = o.name == "bosslevel";
        } else if (o.tag == "enemy" && o.getComponent<game::enemy>()) {
            lookAtGuard(s, o, o.getComponent<game::FieldOfViewenemy>(), false, previous);
        } else if (o.tag == "specialenemy" && o.getComponent<game::specialenemy>()) {
            lookAtGuard(s, o, o.getComponent<game::FieldOfViewspecialenemy>(), true, previous);
        } else if (o.tag == "gold") {
            s.coins.push_back(o.transform().position());
        } else if (o.getComponent<game::electricbutton>()) {
            s.buttons.push_back(o.transform().position());
        } else if (o.getComponent<game::lasertrigger>()) {
            Beam b;
            if (footprint(o, b.centre, b.axisX, b.axisZ, b.half)) {
                // Climbs to the nearest ancestor whose Rotator has a non-zero speed; a Rotator at
                // rest is passed over. Without one the beam stays a plain rectangle.
                for (Transform* t = o.transform().parent(); t; t = t->parent())
                    if (auto* spinner = t->gameObject().getComponent<game::Rotator>(); spinner && spinner->speed != 0) {
                        b.spins = true;
                        b.pivot = planOf(t->position());
                        // The longer half size is added to the centre's distance: a centre 2 from
                        // the pivot with half sizes 2 and 0.1 sweeps a radius of 4.
                        b.sweep = glm::distance(b.pivot, b.centre) + std::max(b.half.x, b.half.y);
                        b.angle = degreesOf(b.centre - b.pivot);
                        // Game time must have advanced, or the rate would divide by zero. Beams
                        // are matched by pivot and by a turn under 45 degrees, which tells apart
                        // opposite beams on one head. From 170 to -175 degrees in 0.1 seconds is a
                        // turn of 15, so 150 degrees per second; with no match the rate stays 0.
                        if (previous && s.gameTime > previous->gameTime)
                            for (const Beam& was : previous->beams)
                                if (was.spins && glm::distance(was.pivot, b.pivot) < 0.2f &&
                                    std::fabs(wrap(b.angle - was.angle)) < 45.0f)
                                    b.turnRate = wrap(b.angle - was.angle) / float(s.gameTime - previous->gameTime);
                        break;
                    }
                s.beams.push_back(b);
            }
        } else if (auto* zone = o.getComponent<game::area>()) {
            Vec2 ax, az;
            Zone z;
            auto* box = o.getComponent<BoxCollider>();
            if (zone->enabled() && box && box->isTrigger && footprint(o, z.centre, ax, az, z.half)) s.zones.push_back(z);
        }
        return false;
    });
    // Has to follow the walk, which is what fills levelKind.
    s.levelReady = hero->start_ && !s.levelKind.empty();
    return s;
}

}  // namespace sl::app::autoplay
