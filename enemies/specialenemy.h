// A special enemy, the boss level's gunman: 5 hit points, patrols its
// waypoints slowly, fires a fan of three bullets, flees to its run points
// after every volley and every hit, turns to face the hero from there and
// strikes with the axe at close range. Takes damage through DamageToEnemy
// (the projectile hit rules and melee volumes), hands its death to the hub's
// remaining-enemy count, plays its death effect and falls as a rag doll.
//
// "Seen" is the class-wide `viewtest`, written by every special enemy's view
// cone (FieldOfViewspecialenemy), so all special enemies act on whatever the
// cone that ran last saw; the class-wide patrol flag `volta` is shared the
// same way. Both are separate from the guards'. Operations called by the
// animation clips' events: AttackPlayer, istriggertrue, istriggerfalse.
#pragma once

#include <string>
#include <vector>

#include "enemies/ViewConeClient.h"
#include "platform/scene/Component.h"

namespace sl {
class Animator;
class AudioSource;
class CharacterController;
class FloatingJoystick;
class NavMeshAgent;
class Slider;
}  // namespace sl

namespace game {

class movement;

class specialenemy : public sl::Component, public ViewConeClient {
    SL_COMPONENT(specialenemy)
public:
    static inline sl::Ref<specialenemy> instance;
    static inline bool volta = false;     // the patrol flag, one for all special enemies
    static inline bool viewtest = false;  // seen, one for all special enemies

    int HP = 5;
    sl::Ref<movement> Player;
    sl::Ref<sl::Animator> Anim;
    float smoothTime = 0.3f;
    bool finish = false;
    bool die = false;
    bool balta = false;
    float distance = 0;  // squared distance to the hero
    bool wall = false;
    sl::Ref<sl::GameObject> axetrigger;
    sl::Ref<sl::Transform> player;
    bool playerdetect = false;
    bool alreadyAttacked = false;
    sl::Ref<sl::GameObject> Destination;
    float Maxdistance = 2.4f;
    float Gunmaxdistance = 10.2f;
    sl::Ref<sl::NavMeshAgent> nMesh;
    float maxAngle = 180, maxRadius = 15;
    bool isInFov = false;
    std::vector<sl::Ref<sl::Transform>> waypoints;
    std::vector<sl::Ref<sl::Transform>> runpoints;
    float speed = 1, waitTime = 0.3f, turnSpeed = 90;
    int waypointIndex = 0;
    int runpointIndex = 0;
    float dist = 0;
    sl::Ref<sl::GameObject> ucgen;
    bool gun = false;
    sl::Ref<sl::GameObject> objectaxe, objectgun;
    bool hurt = false;
    sl::Vec3 lastPos{0};
    // Address of the death effect's template, copied where the enemy falls.
    std::string particle;
    sl::Ref<sl::Slider> slider;
    sl::Ref<sl::GameObject> sliderobject;
    sl::Ref<sl::AudioSource> sound2;
    bool run = false;
    bool bullet3 = false;
    sl::Vec3 playerfixedposwithlookenemy{0};

    // Part of the component's stored layout, read by no step; kept so that
    // templates authoring them load.
    sl::Ref<sl::FloatingJoystick> variableJoystick;
    sl::Ref<sl::CharacterController> controller;
    sl::Vec3 playerVelocity{0};
    bool groundedPlayer = false;
    sl::Ref<sl::Transform> target, item, pathHolder, runpathHolder, startPoint;
    float yVelocity = 0, timeBetweenAttacks = 0;
    sl::Ref<sl::GameObject> Walls, projectile, objectsword, parti2, money, bullet;
    sl::Quat previousRot{1, 0, 0, 0};
    bool axeboolenemy = false, axeboolitem = false, walk = false, idle = false, countcontrol = false;

    void awake() override;
    void start() override { Starting(); }
    void update() override;
    void lateUpdate() override;
    void onTriggerEnter(sl::Collider& other) override;
    void onTriggerStay(sl::Collider& other) override;
    void onTriggerExit(sl::Collider& other) override;

    bool viewConeOwnerDead() const override { return die; }
    void setViewtestFromCone(bool seen) override { viewtest = seen; }

    void Starting();
    void agentstart();
    void DamageToEnemy(int dmg);
    void AttackPlayer();
    void ObjInstantiate();
    static sl::Quat ObjStartPoint(float angle);
    void ResetAttack();
    void istriggertrue() { startRoutine(baltawait()); }
    void istriggerfalse() { sl::showIfPresent(axetrigger.get(), false); }
    void SetKinematic(bool value);
    void detectCollisions3(bool value);
    void Setcol(bool value);
    void dieevent();
    void ways();
    void runways();

    sl::Routine dieenemyson();
    sl::Routine turn();
    sl::Routine baltawait();
    sl::Routine wait();
    sl::Routine waithurt();
    sl::Routine waitgun();
    sl::Routine dieenemy();
    sl::Routine standshoot();

    // The flee point the enemy runs to now (null when it has none).
    sl::Transform* fleePoint() const;

private:
    void set(const char* parameter, bool value);
    void clear(std::initializer_list<const char*> parameters);
    void stopAgent();
    void faceHero();
    void holdAxe();
    void holdGun();
    bool exitReached() const;
    sl::Transform* waypoint() const;
    void nextWaypoint();
    void turnTowards(const sl::Vec3& point, float factor);
    void engaged();
    void behave();
    void afterExit();
    void patrol();
    void flee();
    void fight();
    void poseByMotion();
    void goLimp();

    bool deathStarted_ = false;
    bool deathCounted_ = false;
};

}  // namespace game
