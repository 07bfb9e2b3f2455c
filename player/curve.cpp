/*
 * Aims a bomb at the hero's nearest enemy and launches it. Once the hero and both points are
 * present, a tick places the landing point, solves the launch velocity for a fixed flight time and
 * samples the same motion for the preview line. A throw has two stages: `waits` poses the hero
 * and, after its delay, raises `debugPath`; the next `update` with an enemy spawns the bomb with
 * the velocity just solved. The hero's `bomb` and `axeboolenemy` flags are shared with `movement`,
 * which picks the weapon and pose from them.
 */
#include "player/curve.h"

#include <cmath>

#include "combat/ObjStartPoint.h"
#include "combat/spawnbullet.h"
#include "flow/FixedObjects.h"
#include "platform/input/Input.h"
#include "platform/physics/Physics.h"
#include "platform/render/LineRenderer.h"
#include "player/movement.h"

namespace game {

SL_REGISTER(curve) {
    c.field("startpoint", &curve::startpoint);
    c.field("shootpoint", &curve::shootpoint);
    c.field("lineVisual", &curve::lineVisual);
    c.field("lineSegment", &curve::lineSegment);
    c.field("flightTime", &curve::flightTime);
    c.field("debugPath", &curve::debugPath);
    c.field("bombfixedposwithlookenemy", &curve::bombfixedposwithlookenemy);
    c.field("playerfixedposwithlookenemy", &curve::playerfixedposwithlookenemy);
    c.field("projectile", &curve::projectile);
    c.field("cursor", &curve::cursor);
    c.field("ball", &curve::ball);
    c.field("target", &curve::target);
    c.field("layer", &curve::layer);
    c.field("h", &curve::h);
    c.field("gravity", &curve::gravity);
    c.op("waits", &curve::waits);
    c.op("requestThrow", &curve::requestThrow);
}

namespace {
// Gravity is taken as a size, because the arc formulas subtract it explicitly.
float gravityMagnitude() { return std::fabs(sl::Physics::gravity().y); }
}  // namespace

sl::Quat curve::ObjStartPoint(float angle) { return game::ObjStartPoint(angle); }

movement* curve::hero() const {
    sl::Transform* parent = transform().parent();
    sl::Transform* grandparent = parent ? parent->parent() : nullptr;
    return grandparent ? grandparent->gameObject().getComponent<movement>() : nullptr;
}

void curve::start() {
    debugPath = false;
    if (lineVisual) lineVisual->setPositionCount(lineSegment + 1);
}

sl::Vec3 curve::CalculateVelocty(const sl::Vec3& aim, const sl::Vec3& origin, float time) const {
    const sl::Vec3 d = aim - origin;
    const sl::Vec3 flat{d.x, 0, d.z};
    const float s = sl::math::magnitude(flat);
    // With the aim straight above or below the origin there is no flat direction, and dividing by
    // a length near 0 would blow up; a zero direction leaves a purely vertical throw.
    const sl::Vec3 u = s > 1e-5f ? flat / s : sl::Vec3(0);
    const float across = s / time;
    // Solves d.y = up * t - g * t² / 2 for `up`. With d.y = -1, time 1 and g 9.81 this is -1 +
    // 4.905 = 3.905, and CalculatePosInTime at t = 1 gives 3.905 - 4.905 = -1 again. `time` must
    // not be 0.
    const float up = d.y / time + 0.5f * gravityMagnitude() * time;
    return {u.x * across, up, u.z * across};
}

sl::Vec3 curve::CalculatePosInTime(const sl::Vec3& vo, float time) const {
    const sl::Vec3 s = startpoint ? startpoint->position() : transform().position();
    return {s.x + vo.x * time, s.y + vo.y * time - 0.5f * gravityMagnitude() * time * time, s.z + vo.z * time};
}

void curve::Visualize(const sl::Vec3& vo, const sl::Vec3& finalPos) {
    if (!lineVisual || lineSegment < 1) return;
    lineVisual->setPositionCount(lineSegment + 1);
    // With 2 segments and a flight time of 1 the loop samples t = 0 and 0.5; the third point is
    // `finalPos`.
    for (int i = 0; i < lineSegment; ++i)
        lineVisual->setPosition(i, CalculatePosInTime(vo, float(i) / float(lineSegment) * flightTime));
    lineVisual->setPosition(lineSegment, finalPos);
}

void curve::placeLandingPoint(const movement& hero) {
    const sl::Vec3 e = hero.nearestEnemy->position();
    // Only x and z follow the enemy; the height is this object's own.
    bombfixedposwithlookenemy = {e.x, transform().position().y, e.z};
    if (shootpoint) shootpoint->transform().setPosition(bombfixedposwithlookenemy);
}

void curve::update() {
    movement* player = hero();
    const bool thrown = sl::Input::keyDown(sl::Key::Space) || throwRequested_;
    // Cleared before the checks below, so a request made while the hero or a point is missing is
    // dropped instead of firing later.
    throwRequested_ = false;
    if (!player || !startpoint || !shootpoint) return;

    if (player->nearestEnemy) placeLandingPoint(*player);
    const sl::Vec3 from = startpoint->position();
    const sl::Vec3 v = CalculateVelocty(shootpoint->transform().position(), from, flightTime);
    // The line ends on the landing point, so the preview shows the whole arc to
    // the guard; closing it back to the hand would draw a V pointing nowhere.
    Visualize(v, shootpoint->transform().position());

    if (thrown && !player->axeboolenemy) startRoutine(waits());

    // Without an enemy the flag stays up, and the launch waits until there is one.
    if (debugPath && player->nearestEnemy) {
        placeLandingPoint(*player);
        if (FixedObjects::instance)
            if (auto* spawner = FixedObjects::instance->gameObject().getComponent<spawnbullet>())
                spawner->Playerbombshoot(true, &startpoint->gameObject(), ObjStartPoint(0), v);
        player->axeboolenemy = false;
        debugPath = false;
    }
}

sl::Routine curve::waits() {
    movement* player = hero();
    if (!player) co_return;
    // The hero can disappear during the wait, so it is held by a Ref and tested again before its
    // flags are touched.
    sl::Ref<movement> keep(player);
    if (player->nearestEnemy) {
        if (player->objectbomb) player->objectbomb->setActive(true);
        placeLandingPoint(*player);
        const sl::Vec3 e = player->nearestEnemy->position();
        playerfixedposwithlookenemy = {e.x, player->transform().position().y, e.z};
        player->transform().lookAt(playerfixedposwithlookenemy);
    }
    player->bomb = true;
    player->axeboolenemy = true;
    co_await sl::wait(0.4f);
    if (!keep) co_return;
    keep->bomb = false;
    if (keep->objectbomb) keep->objectbomb->setActive(false);
    debugPath = true;
}

}  // namespace game
