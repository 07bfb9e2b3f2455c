/*
 * Drives a guard that waits, patrols its waypoints, shoots at middle distance or swings an axe
 * close up. Starting and the delayed agentstart prepare it; after that update refreshes the hero's
 * position, behave chooses the action and destination, and poseByMotion turns the resulting flags
 * into a held weapon and animator parameters. Trigger contacts raise the axe flag balta through
 * short routines, and lateUpdate clears balta and gun, so both have to be earned again in each
 * frame. The view cone supplies viewtest, which decides between patrol and attack.
 */
#include "combat/ObjStartPoint.h"
#include "combat/EnemyDamage.h"
#include "flow/LevelKind.h"
#include "enemies/enemy.h"

#include "flow/FixedObjects.h"
#include "platform/animation/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Time.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/physics/BoxCollider.h"
#include "platform/ui/FloatingJoystick.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/Instance.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Slider.h"
#include "player/movement.h"

namespace game {

SL_REGISTER(enemy) {
    // Static, so one value serves all guards. A guard named Enemynormal sets it anew whenever
    // behave runs, but a guard of another name that sees nothing works with whatever was written
    // last.
    c.staticField("volta", &enemy::volta);
    c.field("HP", &enemy::HP);
    c.field("Player", &enemy::Player);
    c.field("m_ScaleX", &enemy::m_ScaleX);
    c.field("m_ScaleY", &enemy::m_ScaleY);
    c.field("m_ScaleZ", &enemy::m_ScaleZ);
    c.field("m_centerX", &enemy::m_centerX);
    c.field("m_centerY", &enemy::m_centerY);
    c.field("m_centerZ", &enemy::m_centerZ);
    c.field("Anim", &enemy::Anim);
    c.field("smoothTime", &enemy::smoothTime);
    c.field("finish", &enemy::finish);
    c.field("die", &enemy::die);
    c.field("balta", &enemy::balta);
    c.field("distance", &enemy::distance);
    c.field("wall", &enemy::wall);
    c.field("axetrigger", &enemy::axetrigger);
    c.field("player", &enemy::player);
    c.field("playerdetect", &enemy::playerdetect);
    c.field("alreadyAttacked", &enemy::alreadyAttacked);
    c.field("Destination", &enemy::Destination);
    c.field("nMesh", &enemy::nMesh);
    c.field("isInFov", &enemy::isInFov);
    c.field("waypoints", &enemy::waypoints);
    c.field("speed", &enemy::speed);
    c.field("waitTime", &enemy::waitTime);
    c.field("turnSpeed", &enemy::turnSpeed);
    c.field("waypointIndex", &enemy::waypointIndex);
    c.field("dist", &enemy::dist);
    c.field("ucgen", &enemy::ucgen);
    c.field("gun", &enemy::gun);
    c.field("objectaxe", &enemy::objectaxe);
    c.field("objectgun", &enemy::objectgun);
    c.field("hurt", &enemy::hurt);
    c.field("lastPos", &enemy::lastPos);
    c.field("slider", &enemy::slider);
    c.field("sliderobject", &enemy::sliderobject);
    c.field("sound2", &enemy::sound2);
    c.field("viewtest", &enemy::viewtest);
    c.field("run", &enemy::run);
    c.field("playerfixedposwithlookenemy", &enemy::playerfixedposwithlookenemy);
    c.field("count", &enemy::count);
    c.field("stopTime", &enemy::stopTime);
    c.field("Maxdistance", &enemy::Maxdistance);
    c.field("Gunmaxdistance", &enemy::Gunmaxdistance);
    c.field("variableJoystick", &enemy::variableJoystick);
    c.field("playerVelocity", &enemy::playerVelocity);
    c.field("groundedPlayer", &enemy::groundedPlayer);
    c.field("target", &enemy::target);
    c.field("yVelocity", &enemy::yVelocity);
    c.field("item", &enemy::item);
    c.field("timeBetweenAttacks", &enemy::timeBetweenAttacks);
    c.field("projectile", &enemy::projectile);
    c.field("maxAngle", &enemy::maxAngle);
    c.field("maxRadius", &enemy::maxRadius);
    c.field("pathHolder", &enemy::pathHolder);
    c.field("timer", &enemy::timer);
    c.field("objectsword", &enemy::objectsword);
    c.field("previousRot", &enemy::previousRot);
    c.field("axeboolenemy", &enemy::axeboolenemy);
    c.field("axeboolitem", &enemy::axeboolitem);
    c.field("walk", &enemy::walk);
    c.field("idle", &enemy::idle);
    c.field("parti2", &enemy::parti2);
    c.field("particle", &enemy::particle);
    c.field("money", &enemy::money);
    c.field("countcontrol", &enemy::countcontrol);
    c.op("Starting", &enemy::Starting);
    c.op("agentstart", &enemy::agentstart);
    c.op("DamageToEnemy", &enemy::DamageToEnemy, {{"damage", 0, kMaxDamage}});
    c.op("AttackPlayer", &enemy::AttackPlayer);
    c.op("ResetAttack", &enemy::ResetAttack);
    c.op("istriggertrue", &enemy::istriggertrue);
    c.op("istriggerfalse", &enemy::istriggerfalse);
    c.op("SetKinematic", &enemy::SetKinematic);
    c.op("detectCollisions3", &enemy::detectCollisions3);
    c.op("Setcol", &enemy::Setcol);
    c.op("dieevent", &enemy::dieevent);
    c.op("animrestart", &enemy::animrestart);
    c.op("waithurt", &enemy::waithurt);
    c.op("dieenemyson", &enemy::dieenemyson);
    c.op("wait", &enemy::wait);
    c.op("baltawait", &enemy::baltawait);
    c.op("waitbonusgun", &enemy::waitbonusgun);
    c.op("dieenemy", &enemy::dieenemy);
    c.op("standshoot", &enemy::standshoot);
    c.op("waitidle", &enemy::waitidle);
    c.op("animenabled", &enemy::animenabled);
}

namespace {
// Leaves out hurt, which the death branch sets just before clearing these and which must stay on.
constexpr std::initializer_list<const char*> kHurtClears = {"isDie", "attack", "isIdle", "isWalking", "slowwalking",
                                                            "waitidle", "wall", "isrunshoot", "isShoot"};
}

void enemy::awake() { sl::registerInstance(instance, this); }

void enemy::set(const char* parameter, bool value) {
    // update can ask for poses before agentstart has fetched the animator.
    if (Anim) Anim->setBool(parameter, value);
}
void enemy::clear(std::initializer_list<const char*> parameters) {
    for (const char* p : parameters) set(p, false);
}

// The scene object's name selects the behaviour: this one returns to patrol when it loses the hero
// and stands still to shoot, while others run after the hero as they fire. Renaming the object
// therefore changes how it fights.
bool enemy::namedNormal() const { return gameObject().name == "Enemynormal"; }


// Sending the agent to where it already stands halts it but leaves it enabled; disabling it would
// put update into its idle branch, which skips all behaviour.
void enemy::stopAgent() {
    if (nMesh && nMesh->enabled()) nMesh->setDestination(transform().position());
}

void enemy::faceHero() {
    // The target point has the guard's own height, so the guard turns without tilting up or down.
    if (player) transform().lookAt(playerfixedposwithlookenemy);
}

void enemy::holdAxe() {
    sl::showIfPresent(objectaxe.get(), true);
    sl::showIfPresent(objectgun.get(), false);
}
void enemy::holdGun() {
    sl::showIfPresent(objectgun.get(), true);
    sl::showIfPresent(objectaxe.get(), false);
}

sl::Quat enemy::ObjStartPoint(float angle) { return game::ObjStartPoint(angle); }

// ---- set-up ---------------------------------------------------------------------

void enemy::Starting() {
    bonus_ = inBonusLevel(gameObject().scene());
    HP = 1;
    if (!bonusLevel())
        if (auto* box = gameObject().getComponent<sl::BoxCollider>()) {
            box->size = {m_ScaleX, m_ScaleY, m_ScaleZ};
            box->center = {m_centerX, m_centerY, m_centerZ};
        }
    nMesh = gameObject().getComponent<sl::NavMeshAgent>();
    // The agent stays off until agentstart runs 0.001 s later; meanwhile update finds it disabled
    // and only holds the idle pose.
    if (nMesh) nMesh->setEnabled(false);
    invoke("agentstart", 0.001f);
}

// Second half of the set-up. Without a hub or a hero, Player is not assigned here, and while it is
// null update goes no further than the death branch.
void enemy::agentstart() {
    if (nMesh) nMesh->setEnabled(true);
    FixedObjects* hub = FixedObjects::instance.get();
    if (hub) sound2 = hub->sound2;
    if (slider) slider->setMaxValue(0.9f);
    waypointIndex = 0;
    isInFov = false;
    volta = true;
    gun = playerdetect = false;
    if (hub && hub->Player) {
        Player = hub->Player->getComponent<movement>();
        player = &hub->Player->transform();
    }
    wall = balta = finish = die = false;
    Anim = gameObject().getComponent<sl::Animator>();
    axetrigger = objectaxe && objectaxe->transform().childCount() > 0
                     ? &objectaxe->transform().children()[0]->gameObject()
                     : nullptr;
    sl::showIfPresent(axetrigger.get(), false);
    sl::showIfPresent(objectgun.get(), false);
    SetKinematic(true);
    sl::showIfPresent(sliderobject.get(), true);
    run = false;
    volta = false;
}

// ---- frame ----------------------------------------------------------------------

void enemy::update() {
    // A living guard is held at height 0 in every frame. A dead one is exempt, since the pin would
    // fight the fall of its body.
    if (!die) {
        sl::Vec3 p = transform().position();
        transform().setPosition({p.x, 0, p.z});
    }
    if (viewtest) volta = false;
    else if (!bonusLevel() && namedNormal()) volta = true;
    if (Player) {
        playerfixedposwithlookenemy = Player->transform().position();
        playerfixedposwithlookenemy.y = transform().position().y;
    }
    // This test precedes the death branch, so dieenemyson is started from update only while the
    // agent is enabled. lookAt takes a point in the world here, not a direction.
    if (!nMesh || !nMesh->enabled()) {
        clear({"isDie", "attack", "isWalking", "slowwalking", "waitidle", "wall", "isrunshoot", "isShoot"});
        set("isIdle", true);
        transform().lookAt({0, 0, -1});
        return;
    }
    if (die) {
        set("hurt", true);
        clear(kHurtClears);
        // update passes here in every frame after death; the flag keeps the closing routine from
        // being started again each time.
        if (!deathStarted_) {
            deathStarted_ = true;
            startRoutine(dieenemyson());
        }
        return;
    }
    if (!Player) return;
    // At 0 behave is skipped, so no new destination or attack is chosen. poseByMotion still runs
    // afterwards and can overrule the parameters set here.
    if (Player->say == 0) {
        set("isIdle", false);
        set("waitidle", true);
        clear({"attack", "isrunshoot", "isShoot", "wall", "isWalking"});
    } else {
        behave();
    }
    poseByMotion();
    // Has to follow poseByMotion, which measures this frame's step against the old value; stored
    // earlier, the step would be zero and the guard would seem to stand.
    lastPos = transform().position();
}

// Needs the Player and enabled agent that update has checked. The patrol case returns early;
// otherwise the distance to a seen hero picks gun, axe or giving up, in that order, so a distance
// that fits both gun and axe goes to the gun.
void enemy::behave() {
    if (!viewtest && namedNormal()) volta = true;
    if (volta) {
        if (Player->area) {
            if (player) {
                volta = false;
                faceHero();
            }
        } else if (namedNormal()) {
            volta = true;
        }
        if (!die && !gun && !Player->area) patrol();
        return;
    }
    if (!viewtest) return;
    volta = false;
    distance = sl::math::magnitude(Player->transform().position() - transform().position());
    // The near limit belongs to the band and the far one does not: with limits 3 and 8, a hero at
    // 3 is shot at and one at 8 is not.
    if (Maxdistance <= distance && distance < Gunmaxdistance) {
        if (player) {
            if (namedNormal()) {
                stopAgent();
                faceHero();
                set("isShoot", true);
                clear({"attack", "isIdle", "wall", "isWalking", "slowwalking", "waitidle", "isrunshoot"});
            } else {
                // Faster than the 3.2 of a patrol, and the destination is renewed in each frame
                // because the hero moves.
                nMesh->speed = 4.2f;
                nMesh->setDestination(Player->transform().position());
                set("isrunshoot", true);
                clear({"attack", "isIdle", "wall", "isWalking", "slowwalking", "waitidle", "isShoot"});
            }
        }
        gun = true;
        balta = false;
        return;
    }
    gun = false;
    // stopTime is a distance here but a number of seconds in patrol, so changing it alters both
    // the axe's reach and the pause on the route.
    if (distance <= stopTime) {
        balta = true;
        stopAgent();
        faceHero();
    } else {
        // Neither weapon fits this distance, so the sighting is dropped. The view cone raises
        // viewtest again on a later physics tick if it still sees the hero.
        viewtest = false;
        if (namedNormal()) volta = true;
    }
}

void enemy::patrol() {
    // A guard without waypoints has no loop to walk: it stands where it is.
    if (waypoints.empty()) return;
    nMesh->speed = 3.2f;
    // Brings an index outside the list back to the first waypoint before it is used.
    if (waypointIndex < 0 || waypointIndex >= int(waypoints.size())) waypointIndex = 0;
    sl::Transform* wp = waypoints[size_t(waypointIndex)].get();
    if (!wp) return;
    dist = sl::math::magnitude(wp->position() - transform().position());
    // Within 1 unit a waypoint counts as reached. With 3 waypoints, reaching index 2 gives 3,
    // which wraps to 0.
    if (dist < 1) {
        if (++waypointIndex >= int(waypoints.size())) waypointIndex = 0;
        wp = waypoints[size_t(waypointIndex)].get();
        if (!wp) return;
    }
    if (waypointIndex == 1) {
        // The pause comes before the walk to waypoint 1, so the guard spends it near waypoint 0.
        // count adds up frame times; once it reaches stopTime the guard sets off. A route with a
        // single waypoint never gets index 1 and has no pause.
        count += sl::Time::deltaTime();
        if (count < stopTime) {
            if (player) {
                stopAgent();
                faceHero();
                distance = sl::math::magnitude(Player->transform().position() - transform().position());
                if (Maxdistance <= distance && distance < Gunmaxdistance && viewtest && !namedNormal()) {
                    stopAgent();
                    faceHero();
                    gun = true;
                }
            }
        } else {
            gun = false;
            nMesh->setDestination(wp->position());
        }
        return;
    }
    // Cleared on the other legs so that the next round pauses for the full time again.
    count = 0;
    nMesh->setDestination(wp->position());
    // Turns by a share of the remaining angle: a frame of 0.02 s covers 3 percent of it, which
    // gives a soft turn.
    transform().setRotation(sl::math::slerp(transform().rotation(),
                                            sl::math::lookRotation(wp->position() - transform().position()),
                                            1.5f * sl::Time::deltaTime()));
}

// Runs after behave and so has the last word on the pose. The order of the branches is the
// priority: axe, gun, idle when standing; patrol, hurt, axe, gun, walk when moving.
void enemy::poseByMotion() {
    const sl::Vec3 d = transform().position() - lastPos;
    // Compares the squared length of the step, which needs no square root, with a small threshold
    // instead of exact zero.
    const bool standing = glm::dot(d, d) < sl::math::kEpsilonZero;
    if (standing) {
        // Does not end the choice: the axe, gun or idle branch below still runs and adds its own
        // parameters.
        if (hurt) {
            clear({"isIdle", "waitidle", "isWalking", "slowwalking", "attack", "wall"});
            set("hurt", true);
        }
        if (balta) {
            holdAxe();
            faceHero();
            set("isIdle", true);
            clear({"waitidle", "isWalking", "slowwalking"});
            set("attack", true);
        } else if (gun) {
            holdGun();
            faceHero();
            clear({"isIdle", "waitidle", "isWalking", "slowwalking", "attack", "isrunshoot", "wall"});
            set("isShoot", true);
        } else {
            holdAxe();
            balta = false;
            set("isIdle", true);
            set("waitidle", true);
            clear({"isWalking", "slowwalking", "attack", "isShoot", "isrunshoot", "wall"});
        }
        return;
    }
    clear({"wall"});
    // Patrol comes first and also clears hurt, so a patrolling guard keeps its slow walk; the
    // weapon in its hand is left as it was.
    if (volta) {
        clear({"isIdle", "waitidle", "isWalking", "attack", "isShoot", "isrunshoot", "hurt"});
        set("slowwalking", true);
    } else if (hurt) {
        clear({"isIdle", "waitidle", "isWalking", "slowwalking", "attack", "isShoot", "isrunshoot"});
        set("hurt", true);
    } else if (balta) {
        holdAxe();
        faceHero();
        clear({"isIdle", "waitidle", "slowwalking", "isShoot", "isrunshoot", "hurt"});
        set("isWalking", true);
        set("attack", true);
    } else if (gun && namedNormal()) {
        holdGun();
        faceHero();
        clear({"isIdle", "waitidle", "isWalking", "slowwalking", "attack", "isrunshoot"});
        set("isShoot", true);
    } else if (gun) {
        holdGun();
        clear({"isIdle", "waitidle", "isWalking", "slowwalking", "attack", "isShoot"});
        set("isrunshoot", true);
    } else {
        holdAxe();
        clear({"isIdle", "waitidle", "slowwalking", "attack", "isShoot", "isrunshoot", "hurt"});
        set("isWalking", true);
    }
}

void enemy::lateUpdate() {
    // An attack ends by itself in the first frame in which neither behave nor a contact asks for
    // it.
    balta = false;
    gun = false;
}

// ---- contacts -------------------------------------------------------------------

void enemy::onTriggerEnter(sl::Collider& other) {
    if (other.gameObject().tag == "Player" && !die && viewtest) startRoutine(wait());
}

// Runs for as long as the contact lasts and starts a new baltawait each time, so several can
// overlap; a later one raises balta again after an earlier one has lowered it.
void enemy::onTriggerStay(sl::Collider& other) {
    if (other.gameObject().tag == "Player" && !die && viewtest) startRoutine(baltawait());
}

void enemy::onTriggerExit(sl::Collider& other) {
    if (other.gameObject().tag == "Player") balta = false;
}

sl::Routine enemy::wait() {
    // Gives the hero smoothTime seconds between touching the guard and the axe attack.
    co_await sl::wait(smoothTime);
    balta = true;
}

sl::Routine enemy::baltawait() {
    auto* body = gameObject().getComponent<sl::Rigidbody>();
    // A body that is no longer kinematic has been released to fall as a rag doll and must not
    // strike. A guard without a rigid body passes this test.
    if (die || (body && !body->isKinematic)) co_return;
    balta = true;
    stopAgent();
    co_await sl::wait(smoothTime);
    balta = false;
}

}  // namespace game
