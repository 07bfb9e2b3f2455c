// The hero: motion over the level floor under the joystick, poses, health,
// death and the finish run; targeting, shooting, melee, and the cover and aim
// modes of the stand-off zone. Reached by every subsystem through `instance`.
//
// Frame tick, in this order: model check, pose (and the targeting step), the
// finish run, motion, the shooting input mode of the stand-off zone, first
// input and locomotion, the weapon display. The late tick clears `gun` and
// `axeboolenemy`, so both are recomputed every frame. Damage enters only
// through DamageToPlayer. Operations called by the animation clips' events:
// AttackPlayer, istriggertrue, istriggerfalse, dieevent, dans.
#pragma once

#include <string>

#include "platform/scene/Component.h"

namespace sl {
class Animator;
class AudioSource;
class CharacterController;
class Collider;
class Slider;
}  // namespace sl

namespace game {

class movement : public sl::Component {
    SL_COMPONENT(movement)
public:
    static inline sl::Ref<movement> instance;

    // Health and state.
    int HP = 8;
    bool hurt = false;
    bool die = false;
    bool finish = false;
    bool start_ = false;  // "start": the hero model is in place and may act
    float say = 0;        // first-input flag: 1 once the joystick has moved in this level
    bool cover = false;

    // Motion.
    sl::Vec3 moves{0};
    float playerSpeed = 0;
    float lastplayerSpeed = 9.5f;
    float gravityValue = -9.81f;
    sl::Vec3 playerVelocity{0};
    bool groundedPlayer = false;
    float rotationSpeed = 10;
    float minDistance = 0.1f;
    int targetWaypointIndex = 0;
    float m_ScaleX = 1.1f, m_ScaleY = 1.56f, m_ScaleZ = 1.7f;
    float m_centerX = 0, m_centerY = 0, m_centerZ = 0.5f;

    // Parts of the hero and the scene.
    sl::Ref<sl::Animator> Anim;
    sl::Ref<sl::CharacterController> controller;
    sl::Ref<sl::Slider> slider;
    sl::Ref<sl::AudioSource> sound1, sound4;
    std::string particle = "effects/blood";       // hurt effect template
    std::string moneyparticle = "effects/money";  // money effect template
    sl::Ref<sl::Transform> konum;
    sl::Ref<sl::GameObject> objectgun, objectaxe, objectsword, objectbomb, axetrigger;
    sl::Ref<sl::Transform> startPoint;

    // Targeting and attack.
    bool viewtest = false;
    sl::Ref<sl::Transform> nearestEnemy;
    sl::Vec3 playerfixedposwithlookenemy{0};
    float distance = 0;
    float MaxDist = 2.2f;
    float gunMaxDist = 23.9f;
    bool gun = false;
    bool alreadyAttacked = false;
    bool already = false;  // set by the menu's tap-to-shoot; the next shot clears it
    bool axeboolenemy = false;
    bool axeboolitem = false;
    bool bomb = false;
    bool area = false;
    bool click = false;
    float targetspeed = 8;
    bool dooropen = false;

    void awake() override;
    void start() override;
    void update() override;
    void lateUpdate() override;
    void onTriggerStay(sl::Collider& other) override;
    void onTriggerExit(sl::Collider& other) override;

    // Player controller.
    void Starting();
    void DamageToPlayer(int dmg);
    void animrestart();
    void nullobjectrestart();
    void dieevent();
    void dans();
    void finishtrue();
    void UpdateTargetWaypoint();
    sl::Routine slidervalue();
    sl::Routine waits();
    sl::Routine animenabled();
    sl::Routine moneyparti();
    sl::Routine speed();

    // Targeting and attack.
    void AttackPlayer();
    void ResetAttack() { alreadyAttacked = false; }
    static sl::Quat ObjStartPoint(float angle);
    void stand();
    void istriggertrue();
    void istriggerfalse();
    sl::Routine axeboolwait();
    sl::Routine wait();
    sl::Routine shootwaits();

private:
    void setPose(const char* parameter, bool value);
    void setPoses(std::initializer_list<const char*> falseOnes);
    void targeting();
    void weaponDisplay();
    void coverMode();
    void aimMode();
    void locomotion();
    void fireHeroBullet();
    void faceAimPoint();
    void showHint(const std::string& text);
    void showCrosshair(bool visible);
    void setJoystickCanvas(bool enabled);
    bool inBonusLevel() const;
    bool handObjectsMissing() const;
    // Enemy colliders inside the hero's trigger volumes, from their stay to their exit.
    std::vector<sl::Ref<sl::Collider>> enemyContacts_;
};

}  // namespace game
