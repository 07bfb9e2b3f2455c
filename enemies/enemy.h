// A guard: patrols its waypoints on the navigation mesh, stops at the first
// one once per lap, reacts when its view cone sees the hero (shoots from where
// it stands, runs at the hero, or swings the axe at close range), takes damage
// through DamageToEnemy, falls as a rag doll and hands its death to the hub's
// remaining-enemy count.
//
// Two variants, told apart by the guard object's name: "Enemynormal" stands
// and shoots and keeps the class-wide patrol flag `volta` raised while it does
// not see the hero; any other name runs at the hero. Every guard's frame tick
// reads and writes `volta` in turn, so a guard sees the value the guard ticked
// before it left. Operations called by the animation clips' events:
// AttackPlayer, istriggertrue, istriggerfalse.
#pragma once

#include <vector>

#include "enemies/ViewConeClient.h"
#include "platform/scene/Component.h"

namespace sl {
class Animator;
class AudioSource;
class FloatingJoystick;
class NavMeshAgent;
class Slider;
}  // namespace sl

namespace game {

class movement;

class enemy : public sl::Component, public ViewConeClient {
    SL_COMPONENT(enemy)
public:
    static inline sl::Ref<enemy> instance;
    static inline bool volta = false;  // the patrol flag, one for all guards

    int HP = 1;
    sl::Ref<movement> Player;
    float m_ScaleX = 1.52f, m_ScaleY = 5.46f, m_ScaleZ = 1.4f;
    float m_centerX = -0.04f, m_centerY = 1.51f, m_centerZ = 0.15f;
    sl::Ref<sl::Animator> Anim;
    float smoothTime = 0.3f;
    bool finish = false;
    bool die = false;
    bool balta = false;
    float distance = 0;
    bool wall = false;
    sl::Ref<sl::GameObject> axetrigger;
    sl::Ref<sl::Transform> player;
    bool playerdetect = false;
    bool alreadyAttacked = false;
    sl::Ref<sl::GameObject> Destination;
    sl::Ref<sl::NavMeshAgent> nMesh;
    bool isInFov = false;
    std::vector<sl::Ref<sl::Transform>> waypoints;
    float speed = 1, waitTime = 0.3f, turnSpeed = 90;
    int waypointIndex = 0;
    float dist = 0;
    sl::Ref<sl::GameObject> ucgen;
    bool gun = false;
    sl::Ref<sl::GameObject> objectaxe, objectgun;
    bool hurt = false;
    sl::Vec3 lastPos{0};
    sl::Ref<sl::Slider> slider;
    sl::Ref<sl::GameObject> sliderobject;
    sl::Ref<sl::AudioSource> sound2;
    bool viewtest = false;  // written by the view cone every physics tick
    bool run = false;
    sl::Vec3 playerfixedposwithlookenemy{0};
    float count = 0;
    float stopTime = 2.2f;
    float Maxdistance = 2.2f;
    float Gunmaxdistance = 10.5f;

    // Declared with the component and read by no step: a level may author them.
    sl::Ref<sl::FloatingJoystick> variableJoystick;
    sl::Vec3 playerVelocity{0};
    bool groundedPlayer = false;
    sl::Ref<sl::Transform> target;
    float yVelocity = 0;
    sl::Ref<sl::Transform> item;
    float timeBetweenAttacks = 0;
    sl::Ref<sl::GameObject> projectile;
    float maxAngle = 0, maxRadius = 0;
    sl::Ref<sl::Transform> pathHolder;
    float timer = 0;
    sl::Ref<sl::GameObject> objectsword;
    sl::Quat previousRot{1, 0, 0, 0};
    bool axeboolenemy = false, axeboolitem = false;
    bool walk = false, idle = false;
    sl::Ref<sl::GameObject> parti2, particle;
    sl::Ref<sl::GameObject> money;
    bool countcontrol = false;

    void awake() override;
    void start() override { Starting(); }
    void update() override;
    void lateUpdate() override;
    void onTriggerEnter(sl::Collider& other) override;
    void onTriggerStay(sl::Collider& other) override;
    void onTriggerExit(sl::Collider& other) override;

    // What the view cone reads and writes.
    bool viewConeOwnerDead() const override { return die; }
    void setViewtestFromCone(bool seen) override { viewtest = seen; }

    void Starting();
    void agentstart();
    void DamageToEnemy(int dmg);
    void AttackPlayer();
    void ResetAttack() { alreadyAttacked = false; }
    void istriggertrue() { sl::showIfPresent(axetrigger.get(), true); }
    void istriggerfalse() { sl::showIfPresent(axetrigger.get(), false); }
    static sl::Quat ObjStartPoint(float angle);
    void SetKinematic(bool value);
    void detectCollisions3(bool value);
    void Setcol(bool value);
    void dieevent();
    void animrestart();

    sl::Routine waithurt();
    sl::Routine dieenemyson();
    sl::Routine wait();
    sl::Routine baltawait();
    sl::Routine waitbonusgun();
    sl::Routine dieenemy();
    sl::Routine standshoot();
    sl::Routine waitidle();
    sl::Routine animenabled();

private:
    void set(const char* parameter, bool value);
    void clear(std::initializer_list<const char*> parameters);
    bool namedNormal() const;
    bool bonusLevel() const { return bonus_; }
    void stopAgent();
    void faceHero();
    void holdAxe();
    void holdGun();
    void behave();
    void patrol();
    void poseByMotion();
    void fireBullet(const sl::Quat& rotation);

    bool bonus_ = false;  // the level kind, fixed for the scene: read once at the first frame
    bool deathStarted_ = false;
    bool deathCounted_ = false;
};

}  // namespace game
