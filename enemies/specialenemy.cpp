/*
 * Drives a fighter that patrols its waypoints, shoots or swings an axe at a hero it sees, and runs
 * for a flee point after touching the hero. Starting must come first, since it finds the agent,
 * the animator and the hero that the frame tick relies on. Each update settles the flags run,
 * volta, gun and balta, lets behave pick at most one movement from them, and has poseByMotion turn
 * the result into animator parameters and a visible weapon. lateUpdate then drops gun and balta,
 * so both must be earned again every frame. Contacts with the hero raise run, which outlives the
 * frame. Death cuts in ahead of behave and poseByMotion and starts its routine once.
 */
#include "enemies/specialenemy.h"
#include "combat/EnemyDamage.h"

#include <algorithm>

#include "combat/ObjStartPoint.h"
#include "flow/FixedObjects.h"
#include "platform/animation/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Time.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/Instance.h"
#include "platform/ui/FloatingJoystick.h"
#include "platform/ui/Slider.h"
#include "player/CameraController.h"
#include "player/movement.h"

namespace game {

SL_REGISTER(specialenemy) {
    c.field("HP", &specialenemy::HP);
    c.field("Player", &specialenemy::Player);
    c.field("variableJoystick", &specialenemy::variableJoystick);
    c.field("controller", &specialenemy::controller);
    c.field("playerVelocity", &specialenemy::playerVelocity);
    c.field("groundedPlayer", &specialenemy::groundedPlayer);
    c.field("Anim", &specialenemy::Anim);
    c.field("target", &specialenemy::target);
    c.field("smoothTime", &specialenemy::smoothTime);
    c.field("yVelocity", &specialenemy::yVelocity);
    c.field("finish", &specialenemy::finish);
    c.field("die", &specialenemy::die);
    c.field("balta", &specialenemy::balta);
    c.field("distance", &specialenemy::distance);
    c.field("item", &specialenemy::item);
    c.field("wall", &specialenemy::wall);
    c.field("Walls", &specialenemy::Walls);
    c.field("axetrigger", &specialenemy::axetrigger);
    c.field("player", &specialenemy::player);
    c.field("playerdetect", &specialenemy::playerdetect);
    c.field("timeBetweenAttacks", &specialenemy::timeBetweenAttacks);
    c.field("alreadyAttacked", &specialenemy::alreadyAttacked);
    c.field("projectile", &specialenemy::projectile);
    c.field("Destination", &specialenemy::Destination);
    c.field("Maxdistance", &specialenemy::Maxdistance);
    c.field("Gunmaxdistance", &specialenemy::Gunmaxdistance);
    c.field("nMesh", &specialenemy::nMesh);
    c.field("maxAngle", &specialenemy::maxAngle);
    c.field("maxRadius", &specialenemy::maxRadius);
    c.field("isInFov", &specialenemy::isInFov);
    c.field("pathHolder", &specialenemy::pathHolder);
    c.field("runpathHolder", &specialenemy::runpathHolder);
    c.field("waypoints", &specialenemy::waypoints);
    c.field("runpoints", &specialenemy::runpoints);
    c.field("speed", &specialenemy::speed);
    c.field("waitTime", &specialenemy::waitTime);
    c.field("turnSpeed", &specialenemy::turnSpeed);
    c.field("waypointIndex", &specialenemy::waypointIndex);
    c.field("runpointIndex", &specialenemy::runpointIndex);
    c.field("dist", &specialenemy::dist);
    // Registered as static: one patrol flag for all instances, so a fighter that raises or lowers
    // it changes what the next one to tick finds.
    c.staticField("volta", &specialenemy::volta);
    c.field("ucgen", &specialenemy::ucgen);
    c.field("gun", &specialenemy::gun);
    c.field("objectaxe", &specialenemy::objectaxe);
    c.field("objectgun", &specialenemy::objectgun);
    c.field("objectsword", &specialenemy::objectsword);
    c.field("hurt", &specialenemy::hurt);
    c.field("lastPos", &specialenemy::lastPos);
    c.field("previousRot", &specialenemy::previousRot);
    c.field("axeboolenemy", &specialenemy::axeboolenemy);
    c.field("axeboolitem", &specialenemy::axeboolitem);
    c.field("walk", &specialenemy::walk);
    c.field("idle", &specialenemy::idle);
    c.field("parti2", &specialenemy::parti2);
    c.field("particle", &specialenemy::particle);
    c.field("slider", &specialenemy::slider);
    c.field("sliderobject", &specialenemy::sliderobject);
    c.field("money", &specialenemy::money);
    c.field("sound2", &specialenemy::sound2);
    c.field("countcontrol", &specialenemy::countcontrol);
    c.field("run", &specialenemy::run);
    // Static here, unlike the per-guard member of the same name in enemy: a sighting stored in it
    // counts for every instance of this class.
    c.staticField("viewtest", &specialenemy::viewtest);
    c.field("bullet3", &specialenemy::bullet3);
    c.field("bullet", &specialenemy::bullet);
    c.field("startPoint", &specialenemy::startPoint);
    c.field("playerfixedposwithlookenemy", &specialenemy::playerfixedposwithlookenemy);
    c.op("Starting", &specialenemy::Starting);
    c.op("agentstart", &specialenemy::agentstart);
    c.op("DamageToEnemy", &specialenemy::DamageToEnemy, {{"damage", 0, kMaxDamage}});
    c.op("AttackPlayer", &specialenemy::AttackPlayer);
    c.op("ObjInstantiate", &specialenemy::ObjInstantiate);
    c.op("ResetAttack", &specialenemy::ResetAttack);
    c.op("istriggertrue", &specialenemy::istriggertrue);
    c.op("istriggerfalse", &specialenemy::istriggerfalse);
    c.op("SetKinematic", &specialenemy::SetKinematic);
    c.op("detectCollisions3", &specialenemy::detectCollisions3);
    c.op("Setcol", &specialenemy::Setcol);
    c.op("dieevent", &specialenemy::dieevent);
    c.op("ways", &specialenemy::ways);
    c.op("runways", &specialenemy::runways);
    c.op("dieenemyson", &specialenemy::dieenemyson);
    c.op("turn", &specialenemy::turn);
    c.op("baltawait", &specialenemy::baltawait);
    c.op("wait", &specialenemy::wait);
    c.op("waithurt", &specialenemy::waithurt);
    c.op("waitgun", &specialenemy::waitgun);
    c.op("dieenemy", &specialenemy::dieenemy);
    c.op("standshoot", &specialenemy::standshoot);
}

namespace {
// The six parameters a standing fighter clears.
constexpr std::initializer_list<const char*> kFightClears = {"attack",    "isIdle",      "wall",
                                                             "isWalking", "slowwalking", "waitidle"};
// Leaves out the square root, so callers must compare the result with squared ranges: a range of 3
// units is tested as 9.
float squaredDistance(const sl::Vec3& a, const sl::Vec3& b) {
    const sl::Vec3 d = a - b;
    return glm::dot(d, d);
}
}  // namespace

void specialenemy::awake() { sl::registerInstance(instance, this); }

// A fighter without an animator passes through here unharmed, which is why callers set parameters
// without checking Anim.
void specialenemy::set(const char* parameter, bool value) {
    if (Anim) Anim->setBool(parameter, value);
}
void specialenemy::clear(std::initializer_list<const char*> parameters) {
    for (const char* p : parameters) set(p, false);
}

// Stops by making its own position the destination and leaves the agent enabled. Disabling it
// instead would send update into its no-agent branch and keep behave from running.
void specialenemy::stopAgent() {
    if (nMesh && nMesh->enabled()) nMesh->setDestination(transform().position());
}

// The point looked at has the fighter's own height, so it turns without tilting up or down. update
// refreshes that point at the start of each frame, before any caller here uses it.
void specialenemy::faceHero() {
    if (player) transform().lookAt(playerfixedposwithlookenemy);
}

void specialenemy::holdAxe() {
    sl::showIfPresent(objectaxe.get(), true);
    sl::showIfPresent(objectgun.get(), false);
}
void specialenemy::holdGun() {
    sl::showIfPresent(objectgun.get(), true);
    sl::showIfPresent(objectaxe.get(), false);
}

bool specialenemy::exitReached() const { return CameraController::instance && CameraController::instance->point; }

sl::Quat specialenemy::ObjStartPoint(float angle) { return game::ObjStartPoint(angle); }

// Gives null for an empty list or an index outside it, and may also give null for an unset entry,
// so callers test the result before using it.
sl::Transform* specialenemy::waypoint() const {
    if (waypointIndex < 0 || waypointIndex >= int(waypoints.size())) return nullptr;
    return waypoints[size_t(waypointIndex)].get();
}

sl::Transform* specialenemy::fleePoint() const {
    // The index is capped to the last entry: with one flee point and an index of 3, min(3, 0)
    // gives entry 0.
    if (runpointIndex < 0 || runpoints.empty()) return nullptr;
    // Only a lone flee point is ever read past the end (runways keeps the index off 0).
    return runpoints[std::min(size_t(runpointIndex), runpoints.size() - 1)].get();
}

void specialenemy::nextWaypoint() {
    // Wraps round, so with three waypoints the index goes 0, 1, 2, 0. An empty list puts it at 0,
    // where waypoint still answers null.
    if (++waypointIndex >= int(waypoints.size())) waypointIndex = 0;
}

// Covers a share of the remaining turn each frame, so it starts fast and eases out. With factor 2
// and a frame of 0.02 s the share is 0.04.
void specialenemy::turnTowards(const sl::Vec3& point, float factor) {
    const sl::Vec3 along = point - transform().position();
    // Standing exactly on the point leaves no direction to build a rotation from, so the present
    // one is kept.
    if (sl::math::isZero(along)) return;
    transform().setRotation(
        sl::math::slerp(transform().rotation(), sl::math::lookRotation(along), factor * sl::Time::deltaTime()));
}

// ---- set-up ---------------------------------------------------------------------

void specialenemy::Starting() {
    HP = 5;
    maxAngle = 180;
    maxRadius = 15;
    nMesh = gameObject().getComponent<sl::NavMeshAgent>();
    // The agent is held off until agentstart runs 0.025 s later. Until then update takes its idle
    // branch and no destination is set.
    if (nMesh) nMesh->setEnabled(false);
    invoke("agentstart", 0.025f);
    FixedObjects* hub = FixedObjects::instance.get();
    if (hub) sound2 = hub->sound2;
    bullet3 = false;
    if (slider) slider->setMaxValue(0.9f);
    waypointIndex = 0;
    runpointIndex = 0;
    run = false;
    volta = true;
    gun = playerdetect = false;
    // Player and player are two views of the same hero object and are filled together. Without a
    // hub or hero they keep their earlier values, and with Player null update never calls behave.
    if (hub && hub->Player) {
        Player = hub->Player->getComponent<movement>();
        player = &hub->Player->transform();
    }
    wall = balta = finish = die = false;
    Anim = gameObject().getComponent<sl::Animator>();
    sl::showIfPresent(axetrigger.get(), false);
    sl::showIfPresent(objectgun.get(), false);
    SetKinematic(true);
    sl::showIfPresent(sliderobject.get(), true);
}

void specialenemy::agentstart() {
    if (nMesh) nMesh->setEnabled(true);
}

// ---- frame ----------------------------------------------------------------------

void specialenemy::update() {
    if (Player) {
        // The hero's position flattened to the fighter's height, so that looking at it causes no
        // tilt.
        playerfixedposwithlookenemy = Player->transform().position();
        playerfixedposwithlookenemy.y = transform().position().y;
    }
    // Rewritten every frame, so the 180 given by Starting lasts only until the first update.
    maxAngle = 45;
    maxRadius = 15;
    // Must come before behave, because it can lower run and so turn a flight back into a fight.
    // Starting sets the index to 0, which keeps this step off until the index moves.
    if (runpointIndex != 0 && viewtest && !die) engaged();
    // behave tests volta before run, so without this a fleeing fighter would go on patrolling.
    if (run) volta = false;
    if (Player) {
        if (viewtest && isInFov && !run) {
            if (player) transform().lookAt(player->position());
            gun = true;
            volta = false;
            run = false;
        } else if (!viewtest && !run) {
            volta = true;
        }
    }
    // This gate lets behave and the movements below it use nMesh without a check of their own.
    if (!nMesh || !nMesh->enabled()) {
        set("isIdle", true);
        transform().lookAt({0, 0, -1});
    } else if (die) {
        set("hurt", true);
        clear({"isDie", "attack", "isIdle", "isWalking", "slowwalking", "waitidle", "wall", "isrunshoot", "isShoot"});
        // This branch runs every frame once the fighter is dead; the flag keeps the death routine
        // from being started again each time.
        if (!deathStarted_) {
            deathStarted_ = true;
            startRoutine(dieenemyson());
        }
    } else if (Player) {
        behave();
    }
    if (!die) poseByMotion();
    // Stored after poseByMotion, which compares it with the current position to tell standing from
    // moving. Storing it earlier would make every frame look like standing.
    lastPos = transform().position();
}

// After its first hit, every frame it is seen: stop in gun mode, and stand
// and fight from gun range or close in with the axe.
void specialenemy::engaged() {
    gun = true;
    clear(kFightClears);
    stopAgent();
    // Without a Player the distance from an earlier frame stays in use.
    if (Player) distance = squaredDistance(Player->transform().position(), transform().position());
    // Both limits are squared to match distance. With limits of 2 and 10, a hero 5 units away
    // gives 25, which lies between 4 and 100, so it shoots. From the outer limit on, neither
    // branch runs and run stays as it was.
    if (Maxdistance * Maxdistance <= distance && distance < Gunmaxdistance * Gunmaxdistance) {
        gun = true;
        volta = false;
        run = false;
        clear(kFightClears);
        stopAgent();
        faceHero();
        balta = false;
    } else if (distance < Maxdistance * Maxdistance) {
        // gun is still raised from above, but poseByMotion tests balta first, so the axe wins.
        balta = true;
        volta = false;
        run = false;
        stopAgent();
    }
}

void specialenemy::behave() {
    set("isIdle", false);
    // Lowers a patrol flag that may still be raised, so that a fighter that sees the hero gets
    // past patrol and reaches fight.
    if (viewtest && !run) volta = run = false;
    // The order is the priority: once the exit is reached, neither a flight nor a sighting changes
    // the movement.
    if (exitReached()) afterExit();
    else if (volta) patrol();
    else if (run) flee();
    else if (viewtest) fight();
}

void specialenemy::afterExit() {
    clear({"attack", "isrunshoot", "isShoot", "wall", "isWalking"});
    set("slowwalking", true);
    // With gun raised, poseByMotion would stop the agent and end the walk.
    gun = false;
    holdGun();
    sl::Transform* wp = waypoint();
    if (!wp) return;
    dist = squaredDistance(wp->position(), transform().position());
    if (viewtest) volta = run = false;
    // dist is squared, but against 1 that makes no difference: the waypoint counts as reached
    // within one unit. It is fetched again because the index has moved.
    if (dist < 1) {
        nextWaypoint();
        wp = waypoint();
    }
    gun = false;
    if (!wp) return;
    nMesh->setDestination(wp->position());
    turnTowards(wp->position(), 2);
}

void specialenemy::patrol() {
    sl::Transform* wp = waypoint();
    if (!wp) return;
    nMesh->setDestination(wp->position());
    turnTowards(wp->position(), 2);
    nMesh->speed = 2.4f;
    clear({"attack", "isrunshoot", "isShoot", "wall", "isWalking"});
    set("slowwalking", true);
    dist = squaredDistance(wp->position(), transform().position());
    // Tested after the destination is set, so the next waypoint is headed for from the following
    // frame.
    if (dist < 1) nextWaypoint();
}

void specialenemy::flee() {
    clear({"isrunshoot", "isShoot", "attack"});
    nMesh->speed = 9.4f;
    gun = false;
    balta = false;
    sl::Transform* point = fleePoint();
    // Without a flee point it holds its ground as if it had arrived.
    dist = point ? sl::math::magnitude(point->position() - transform().position()) : 0;
    if (point) nMesh->setDestination(point->position());
    // dist is a plain length here, while the other movements store a square in it. run stays
    // raised on arrival, so this branch repeats each frame and each turn it starts brings the
    // fighter a little further round to the hero.
    if (dist < 1) {
        set("isIdle", true);
        clear({"attack", "isrunshoot", "isShoot", "wall", "isWalking", "slowwalking"});
        stopAgent();
        startRoutine(turn());
    } else {
        // point cannot be null here, since a missing one gives a dist of 0 and takes the branch
        // above.
        turnTowards(point->position(), 5);
        set("isWalking", true);
        clear({"isIdle", "attack", "isrunshoot", "isShoot", "wall", "slowwalking"});
    }
    if (viewtest) volta = false;
}

void specialenemy::fight() {
    volta = false;
    distance = squaredDistance(Player->transform().position(), transform().position());
    // Squared limits: shooting runs from about 2.19 to 17.2 units, the axe up to 2.1. A hero 3
    // units away gives 9 and is shot at; one 2 units away gives 4 and meets the axe. Between 4.41
    // and 4.8, or beyond 295.84, gun and balta keep what earlier steps of the frame gave them.
    if (4.8f <= distance && distance <= 295.84f) {
        gun = true;
        clear(kFightClears);
        stopAgent();
        faceHero();
        balta = false;
    } else if (distance <= 4.41f) {
        gun = false;
        balta = true;
        stopAgent();
    }
}

void specialenemy::poseByMotion() {
    const sl::Vec3 d = transform().position() - lastPos;
    // Compares the squared movement since the last frame with a tiny limit, so rounding noise does
    // not count as walking.
    const bool standing = glm::dot(d, d) < sl::math::kEpsilonZero;
    // Runs ahead of the weapon branches, which may raise some of the cleared parameters again: a
    // hurt fighter in axe mode still ends with attack set.
    if (hurt) {
        clear({"isIdle", "waitidle", "isWalking", "slowwalking", "attack", "wall"});
        if (!standing) clear({"isShoot", "isrunshoot"});
        set("hurt", true);
    }
    // The axe outranks the gun, and both outrank the plain standing and walking poses, so the
    // order of these tests settles frames in which both flags are up.
    if (balta) {
        holdAxe();
        transform().lookAt(playerfixedposwithlookenemy);
        clear({"waitidle", "slowwalking"});
        set("isIdle", standing);
        set("isWalking", !standing);
        set("attack", true);
    } else if (gun) {
        holdGun();
        stopAgent();
        faceHero();
        clear({"isIdle", "waitidle", "isWalking", "slowwalking", "attack", "isrunshoot", "wall"});
        if (!standing) set("hurt", false);
        set("isShoot", true);
    } else if (standing) {
        holdAxe();
        balta = false;
        set("isIdle", true);
        set("waitidle", true);
        clear({"isWalking", "slowwalking", "attack", "isShoot", "isrunshoot", "wall"});
    } else {
        holdAxe();
        // On patrol, slowwalking was already set by patrol in this frame and is left alone; other
        // movement gets the faster walk.
        if (!volta || run) {
            set("isWalking", true);
            set("slowwalking", false);
        }
    }
    // After the exit it walks its loop with the gun shown, whatever the rows say.
    if (exitReached()) holdGun();
}

void specialenemy::lateUpdate() {
    // Without this reset, one frame of axe or gun mode would hold the pose after the hero had
    // gone.
    balta = false;
    gun = false;
}

// ---- contacts -------------------------------------------------------------------

void specialenemy::onTriggerEnter(sl::Collider& other) {
    if (other.gameObject().tag != "Player" || die) return;
    balta = true;
    // Makes the next update lower volta, so behave chooses flee unless engaged lowers run first or
    // the exit has been reached.
    run = true;
}

void specialenemy::onTriggerStay(sl::Collider& other) {
    if (other.gameObject().tag != "Player" || die) return;
    auto* body = gameObject().getComponent<sl::Rigidbody>();
    // The kinematic test decides only about the extra destination; run and balta get the same
    // values below either way.
    if (body && body->isKinematic) {
        run = true;
        balta = false;
        // Replaced in the same frame by the frame tick's own destination.
        if (nMesh && nMesh->enabled() && player) nMesh->setDestination(player->position() + sl::Vec3(0, 0, 850));
    }
    run = true;
    balta = false;
    startRoutine(wait());
}

void specialenemy::onTriggerExit(sl::Collider& other) {
    if (other.gameObject().tag != "Player") return;
    // Leaving contact does not end the flight: run stays raised and the fighter keeps heading for
    // its flee point.
    run = true;
    balta = false;
}

sl::Routine specialenemy::wait() {
    // Raised before the pause, so the 0.1 s does not hold the flag up; lateUpdate clears it at the
    // end of the frame.
    balta = true;
    co_await sl::wait(0.1f);
}

sl::Routine specialenemy::turn() {
    if (player) {
        // Each start makes a single step of the turn, a share of 6 times the frame time, so a full
        // turn comes from flee starting it frame after frame.
        const sl::Vec3 along = player->position() - transform().position();
        if (!sl::math::isZero(along))
            transform().setRotation(sl::math::slerp(transform().rotation(),
                                                    sl::math::lookRotation(sl::math::normalized(along)),
                                                    6 * sl::Time::deltaTime()));
    }
    co_await sl::wait(0.4f);
}

sl::Routine specialenemy::baltawait() {
    auto* body = gameObject().getComponent<sl::Rigidbody>();
    // Refuses a dead fighter or one whose body is not kinematic; having no body at all passes. The
    // test is made only at the start, not again after the pauses.
    if (die || (body && !body->isKinematic)) co_return;
    co_await sl::wait(0.3f);
    // The axe trigger is shown from 0.3 s to 0.6 s after the start, and then the fighter is sent
    // running.
    sl::showIfPresent(axetrigger.get(), true);
    co_await sl::wait(0.3f);
    sl::showIfPresent(axetrigger.get(), false);
    run = true;
    balta = false;
}

}  // namespace game
