// The hero: motion over the level floor under the joystick, poses, health,
// death and the finish run; targeting, shooting, melee, and the cover and aim
// modes of the stand-off zone. Reached by every subsystem through `instance`.
//
// This build holds the hero's state fields that the hub and the menu read and
// write; its behaviour arrives with the hero itself.
#pragma once

#include "platform/scene/Component.h"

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
};

}  // namespace game
