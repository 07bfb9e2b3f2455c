#include "app/autoplay/Bot.h"

#include <algorithm>
#include <cmath>

#include "platform/input/Input.h"

namespace sl::app::autoplay {

using nlohmann::json;

namespace {
constexpr int kStepFrames = 2;          // a decision every 0.05 s of game time
constexpr double kReplanSeconds = 0.3;
constexpr float kShootRange = 7.0f;     // inside the hero's own view radius (7.3)
constexpr float kArrive = 0.45f;
constexpr float kBodyReach = 1.1f;      // from the hero's centre to the far edge of its body's box

Vec2 flat(const Vec3& v) { return {v.x, v.z}; }
Vec2 unit(Vec2 v) {
    const float l = glm::length(v);
    return l > 1e-5f ? v / l : Vec2(0, 1);
}
// A press point away from the interface's buttons (the lower middle of the screen).
json pressPoint() { return json::array({float(Screen::width()) * 0.5f, float(Screen::height()) * 0.3f}); }
}  // namespace

json Bot::stick(Vec2 direction, float strength, int frames) {
    stickHeld_ = true;
    const Vec2 d = unit(direction) * std::clamp(strength, 0.0f, 1.0f);
    // Rounded so that a recorded session reads back exactly.
    auto r = [](float v) { return std::round(double(v) * 1000.0) / 1000.0; };
    return {{"frames", unsigned(frames)}, {"joystick", json::array({r(d.x), r(d.y)})}};
}

json Bot::idle(int frames) {
    stickHeld_ = false;
    return {{"frames", unsigned(frames)}};
}

json Bot::next(const Sight& s) {
    if (s.adShown) {  // a player waits out the card's countdown and closes it
        doing_ = "closing an ad";
        if (s.adClosable) {
            stickHeld_ = false;
            return {{"tap", {{"path", Sight::kAdClose}}}};
        }
        return idle(4);
    }
    if (!s.levelReady) {
        doing_ = "waiting for the level";
        return idle(4);
    }
    if (!plannerTried_) {
        plannerTried_ = true;
        planner_.build();
    }
    if (s.won || s.lost || s.heroDead || s.finishing) {
        doing_ = s.finishing ? "finish run" : "level over";
        if (pressed_) {
            pressed_ = false;
            return {{"pointer", "up"}, {"at", pressPoint()}};
        }
        return idle(4);
    }
    if (s.coverMode) return s.bonus ? aim(s) : cover(s);
    if (regrip_) {
        regrip_ = false;
        return idle(2);
    }
    if (pressed_) {  // the duel ended with the finger down
        pressed_ = false;
        phaseFrames_ = 0;
        return {{"pointer", "up"}, {"at", pressPoint()}};
    }
    if (s.enemiesLeft > 0 && !s.guards.empty()) return hunt(s);
    return leave(s);
}

json Bot::cover(const Sight& s) {
    (void)s;
    doing_ = "duel from cover";
    if (stickHeld_) return idle(2);
    // Rise and fire for a little over one shot's cooldown, then duck.
    if (!pressed_) {
        if (phaseFrames_ > 0) {
            const int f = phaseFrames_;
            phaseFrames_ = 0;
            return idle(f);
        }
        pressed_ = true;
        phaseFrames_ = 22;
        return {{"pointer", "down"}, {"at", pressPoint()}};
    }
    if (phaseFrames_ > 0) {
        const int f = phaseFrames_;
        phaseFrames_ = 0;
        return {{"frames", unsigned(f)}};
    }
    pressed_ = false;
    phaseFrames_ = 14;
    return {{"pointer", "up"}, {"at", pressPoint()}};
}

json Bot::aim(const Sight& s) {
    doing_ = "aiming the crosshair";
    // After a release the shot and the hero's return to cover take 0.4 s, and
    // they let go of the joystick: a new press must wait for them.
    if (!stickHeld_ && s.gameTime < regripAt_) return idle(kStepFrames);
    if (dragSince_ < 0 && stickHeld_) {  // came in walking: the press that aims must be a new one
        regripAt_ = s.gameTime + 0.55;
        return idle(1);
    }
    if (stickHeld_ && s.crosshairOnEnemy) {
        regripAt_ = s.gameTime + 0.55;
        dragSince_ = -1;
        aimHeld_ = false;
        return idle(1);  // release: the hero fires along the crosshair
    }
    if (!stickHeld_ || dragSince_ < 0) dragSince_ = s.gameTime;
    if (dragSince_ >= 0 && s.gameTime - dragSince_ > 5.0) {  // lost the grip: let go and press anew
        regripAt_ = s.gameTime + 0.55;
        dragSince_ = -1;
        aimHeld_ = false;
        return idle(1);
    }
    // The stick slides the aim point, and the camera glides after it: steer
    // by where the guard shows on the screen relative to the crosshair in the
    // middle, gently, as the camera's answer is not a straight one.
    // One guard for the whole drag (two on either side of the crosshair would
    // pull it to and fro): the one shown nearest the crosshair at the press,
    // then whichever stands nearest to where that one was.
    const Quat inv = glm::inverse(s.cameraRotation);
    float best = 1e9f;
    Vec2 offset(0);
    Vec3 chosen(0);
    for (const Guard& g : s.guards) {
        const Vec3 local = inv * (g.position + Vec3(0, 1.0f, 0) - s.cameraPosition);
        if (local.z <= 0.5f) continue;
        const Vec2 screen(local.x / local.z, local.y / local.z);  // 0.58 is the edge of a 60-degree view
        if (std::fabs(screen.x) > 0.6f || std::fabs(screen.y) > 0.6f) continue;
        const float score = aimHeld_ ? glm::distance(g.position, aimGuard_) : glm::length(screen);
        if (score < best) best = score, offset = screen, chosen = g.position;
    }
    aimHeld_ = best < 1e8f;
    aimGuard_ = chosen;
    Vec2 d(0);
    if (aimHeld_) {
        d = offset * 2.5f;
        if (glm::length(d) > 0.6f) d = glm::normalize(d) * 0.6f;
    }
    stickHeld_ = true;
    auto r = [](float v) { return std::round(double(v) * 1000.0) / 1000.0; };
    return {{"frames", unsigned(kStepFrames)}, {"joystick", json::array({r(d.x), r(d.y)})}};
}

json Bot::hunt(const Sight& s) {
    const Vec2 hero = flat(s.hero);
    // The guard with the shortest walk, among the few nearest as the crow flies.
    std::vector<int> order(s.guards.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = int(i);
    std::sort(order.begin(), order.end(), [&](int a, int b) {
        return glm::distance(hero, flat(s.guards[size_t(a)].position)) < glm::distance(hero, flat(s.guards[size_t(b)].position));
    });
    int target = order.front();
    if (routeTarget_ >= 0 && size_t(routeTarget_) < s.guards.size() && s.gameTime - routeTime_ < kReplanSeconds * 4)
        target = routeTarget_;
    else if (planner_.built()) {
        float bestCost = 1e30f;
        for (size_t k = 0; k < order.size() && k < 3; ++k) {
            float cost = 1e30f;
            planner_.setHazards(s, order[k]);
            if (planner_.plan(hero, flat(s.guards[size_t(order[k])].position), &cost).empty()) continue;
            if (cost < bestCost) bestCost = cost, target = order[k];
        }
    }
    const Guard& g = s.guards[size_t(target)];
    const Vec2 at = flat(g.position);
    const float d = glm::distance(hero, at);

    const int zone = duelZone(s, target);
    if (zone >= 0 && s.bonus) {
        doing_ = "stepping into a stand-off zone";
        return walkTo(s, s.zones[size_t(zone)].centre, target, zone);
    }
    // Closer than the gun's shortest reach (2.2) and not yet in the axe's:
    // neither weapon works there. Walking away would turn the hero's back on
    // it, so step in and let the axe swing.
    for (const Guard& other : s.guards) {
        const Vec2 p = flat(other.position);
        const float gap = glm::distance(hero, p);
        // The boss stands and swings back (2 a blow, against the hero's 1):
        // step out of its reach instead, and shoot or bomb it from there.
        if (other.special && gap < 3.2f) {
            doing_ = "backing out of the boss's reach";
            return stick(hero - p, 0.6f, kStepFrames);
        }
        if (gap < 2.6f) {
            planner_.setHazards(s, -1);
            // Not into a stand-off zone: a duel with a guard at arm's length
            // has no shot in it. Stand and let it come to the axe instead.
            if (planner_.facingTouchesZone(hero, p - hero) || planner_.inZone(hero + unit(p - hero))) {
                doing_ = "waiting for the axe";
                return idle(kStepFrames);
            }
            doing_ = "closing in to the axe";
            return stick(p - hero, 0.6f, kStepFrames);
        }
    }
    // Shots that do not fell the target in a few seconds are striking a
    // crate's corner on the way: take a few steps closer, then fire again.
    if (s.gameTime < closeInUntil_) {
        doing_ = "closing in past an obstacle";
        return walkTo(s, at, target);
    }
    const bool firing = s.aiming && glm::distance(hero, flat(s.aimTarget)) < kShootRange;
    if (!firing || glm::distance(flat(s.aimTarget), shootingAt_) > 1.0f) shootingSince_ = s.gameTime;
    if (firing) shootingAt_ = flat(s.aimTarget);
    if (firing && s.gameTime - shootingSince_ > 2.5) {
        closeInUntil_ = s.gameTime + 0.5;
        shootingSince_ = s.gameTime + 0.5;
        return walkTo(s, at, target);
    }
    if (firing) {
        doing_ = "shooting";
        const bool bossFight = std::any_of(s.guards.begin(), s.guards.end(), [](const Guard& x) { return x.special; });
        if (bossFight && s.gameTime - lastBomb_ > 3.0) {
            lastBomb_ = s.gameTime;
            return {{"key", "space"}};
        }
        return idle(kStepFrames);
    }
    if (d < kShootRange && planner_.clearLine(hero, at)) {
        // In range with nothing between: turn to it on the spot (a small
        // deflection turns the hero at its full rate but barely moves it).
        planner_.setHazards(s, target);
        if (!planner_.facingTouchesZone(hero, at - hero)) {
            doing_ = "turning to a guard";
            return stick(at - hero, 0.08f, kStepFrames);
        }
    }
    if (zone >= 0) {
        doing_ = "stepping into a stand-off zone";
        return walkTo(s, s.zones[size_t(zone)].centre, target, zone);
    }
    doing_ = "going after a guard";
    return walkTo(s, at, target);
}

// A stand-off zone in front of the target that is worth a duel: the guard
// stands close enough to it that the hero, stopped at the zone's edge, keeps
// it in view (7.3) until one of them falls.
int Bot::duelZone(const Sight& s, int target) const {
    const Guard& g = s.guards[size_t(target)];
    if (g.special) return -1;
    for (size_t k = 0; k < s.zones.size(); ++k) {
        const Zone& z = s.zones[k];
        if (s.bonus) {
            // In the bonus level the hero stays in aim mode until the last
            // guard falls: only a zone from which every guard is in sight.
            bool all = true;
            for (const Guard& o : s.guards)
                all = all && glm::distance(z.centre, flat(o.position)) < 16.0f && planner_.clearLine(z.centre, flat(o.position));
            if (all) return int(k);
            continue;
        }
        if (g.moving) continue;
        const float far = glm::distance(z.centre, flat(g.position)) + glm::length(z.half);
        if (far < 6.5f) return int(k);
    }
    return -1;
}

json Bot::leave(const Sight& s) {
    const Vec2 hero = flat(s.hero);
    if (!s.exitFound) {
        doing_ = "looking for the exit";
        return idle(kStepFrames);
    }
    const Vec2 exit = flat(s.exit);
    // A coin close to the way out is worth the few steps.
    const Vec3* coin = nullptr;
    float bestDetour = 4.0f;
    for (const Vec3& c : s.coins) {
        const Vec2 p = flat(c);
        const float detour = glm::distance(hero, p) + glm::distance(p, exit) - glm::distance(hero, exit);
        if (detour < bestDetour && glm::distance(hero, p) < 14.0f && !planner_.inBeam(p)) bestDetour = detour, coin = &c;
    }
    if (coin) {
        doing_ = "picking up a coin";
        return walkTo(s, flat(*coin), -1);
    }
    doing_ = "walking to the exit";
    return walkTo(s, exit, -1);
}

json Bot::walkTo(const Sight& s, Vec2 goal, int target, int duel) {
    const Vec2 hero = flat(s.hero);
    if (pressing_ >= 0) return pressButton(s);
    if (route_.empty() || s.gameTime - routeTime_ > kReplanSeconds || glm::distance(goal, routeGoal_) > 1.0f ||
        target != routeTarget_ || duel != routeDuel_) {
        planner_.setHazards(s, target, duel);
        routeDuel_ = duel;
        float cost = 0;
        route_ = planner_.plan(hero, goal, &cost);
        routeGoal_ = goal;
        routeTime_ = s.gameTime;
        routeTarget_ = target;
        // A way barred by a closed door (no way at all) or by a laser barrier
        // (only through a beam): a floor button within reach may open it.
        if (route_.empty() || cost >= Planner::kBeamCost) {
            float best = Planner::kBeamCost;
            for (size_t b = 0; b < s.buttons.size(); ++b) {
                if (std::find(pressedButtons_.begin(), pressedButtons_.end(), int(b)) != pressedButtons_.end()) continue;
                float c = 0;
                if (!planner_.plan(hero, flat(s.buttons[b]), &c).empty() && c < best) best = c, pressing_ = int(b);
            }
            if (pressing_ >= 0) {
                pressSince_ = -1;
                route_.clear();
                return pressButton(s);
            }
        }
    }
    while (route_.size() > 1 && glm::distance(hero, route_.front()) < kArrive) route_.erase(route_.begin());
    const Vec2 next = route_.empty() ? goal : route_.front();
    const float left = glm::distance(hero, goal);
    const float strength = std::clamp(left / 1.5f, 0.35f, 1.0f);
    return stick(unstick(s, next - hero), strength, kStepFrames);
}

// Walks onto the chosen floor button and stands on it long enough for a
// door to slide open (0.3 s, then 1 s) or a barrier to slide aside.
json Bot::pressButton(const Sight& s) {
    const Vec2 hero = flat(s.hero);
    if (size_t(pressing_) >= s.buttons.size()) {
        pressing_ = -1;
        return idle(kStepFrames);
    }
    const Vec2 at = flat(s.buttons[size_t(pressing_)]);
    doing_ = "stepping on a floor button";
    if (glm::distance(hero, at) > 0.5f) {
        pressSince_ = -1;
        if (route_.empty() || s.gameTime - routeTime_ > kReplanSeconds) {
            planner_.setHazards(s, -1);
            route_ = planner_.plan(hero, at);
            routeTime_ = s.gameTime;
            routeTarget_ = -3;  // not a guard's route: the next walk replans
        }
        while (route_.size() > 1 && glm::distance(hero, route_.front()) < kArrive) route_.erase(route_.begin());
        const Vec2 next = route_.empty() ? at : route_.front();
        return stick(unstick(s, next - hero), std::clamp(glm::distance(hero, at) / 1.5f, 0.3f, 1.0f), kStepFrames);
    }
    if (pressSince_ < 0) pressSince_ = s.gameTime;
    if (s.gameTime - pressSince_ < 1.6) return idle(kStepFrames);
    pressedButtons_.push_back(pressing_);
    pressing_ = -1;
    route_.clear();
    return idle(kStepFrames);
}

// True when walking `length` units from p along `direction` brings the
// hero's body (its trigger box reaches 1.35 ahead) onto a laser beam.
bool Bot::beamAhead(const Sight& s, Vec2 p, Vec2 direction, float length) const {
    const Vec2 d = unit(direction);
    for (float t = 0.25f; t <= length + 1e-3f; t += 0.25f)
        for (const Beam& b : s.beams)
            if (b.contains(p + d * t, kBodyReach)) return true;
    return false;
}

// A hero that has not moved for a second while pushed walks sideways for a
// moment (along a wall, round a guard's body), alternating the side.
Vec2 Bot::unstick(const Sight& s, Vec2 want) {
    const Vec2 hero = flat(s.hero);
    const double lastPush = lastPush_;
    lastPush_ = s.gameTime;
    if (s.gameTime < sidestepUntil_) {
        // A side-step ends short of a laser: the hero's body reaches it first.
        if (!beamAhead(s, hero, sidestep_, 1.0f)) return sidestep_;
        sidestepUntil_ = 0;
    }
    // Time spent standing (shooting, on a button, waiting for the axe) is no
    // sign of being stuck: the watch starts again with this push.
    if (s.gameTime - lastPush > 0.2) {
        anchor_ = hero;
        anchorWant_ = unit(want);
        anchorTime_ = s.gameTime;
    }
    if (s.gameTime - anchorTime_ > 1.0) {
        // Sliding along a wall is no way forward: what counts is the ground
        // made in the direction the hero was pushed.
        const bool sameWay = glm::dot(unit(want), anchorWant_) > 0.7f;
        const bool stuck = stickHeld_ && (glm::distance(hero, anchor_) < 0.4f ||
                                          (sameWay && glm::dot(hero - anchor_, anchorWant_) < 0.4f));
        anchor_ = hero;
        anchorWant_ = unit(want);
        anchorTime_ = s.gameTime;
        if (stuck) {
            // Lift the finger first: a press that landed while the joystick
            // was switched off (a duel's end) never took hold.
            regrip_ = true;
            const Vec2 w = unit(want);
            // Pushed against something that is not a guard's body: a wall the
            // mesh does not show. Plan round it from now on.
            const Vec2 ahead = hero + w;
            const bool guardThere = std::any_of(s.guards.begin(), s.guards.end(), [&](const Guard& g) {
                return glm::distance(flat(g.position), ahead) < 2.0f;
            });
            if (!guardThere) planner_.blockAhead(hero, w);
            // Towards the side that keeps clear of the lasers over the whole
            // step (0.4 s is about 3.5 units at a run); none when neither does.
            route_.clear();
            for (int k = 0; k < 2; ++k) {
                const Vec2 side = unit(Vec2(-w.y, w.x) * float(sidestepTurn_) - w * 0.3f);
                sidestepTurn_ = -sidestepTurn_;
                if (beamAhead(s, hero, side, 3.5f)) continue;
                sidestep_ = side;
                sidestepUntil_ = s.gameTime + 0.4;
                return sidestep_;
            }
            return want;
        }
    }
    return want;
}

}  // namespace sl::app::autoplay
