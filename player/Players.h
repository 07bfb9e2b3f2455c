// A follower: an ally that waits where the level places it until the hero
// comes within 18 units, then runs after it over the navigation mesh (8
// units/s), stands by within 2 units and, once the hero has reached the exit,
// takes the finish pose on the layer "unpicked". Nothing in code makes it
// attack; its hand-held gun and axe only follow the pose.
//
// On the follower's scene object with a navigation agent, a character mover
// and an animation controller. Reads the hero's `say` (nothing moves before
// the first drag) and `finish`. Operations called by the clips' events:
// dieevent (death clip), dans (finish clip).
#pragma once

#include <vector>

#include "platform/scene/Component.h"

namespace sl {
class Animator;
class CharacterController;
class NavMeshAgent;
class Slider;
}  // namespace sl

namespace game {

class movement;

class Players : public sl::Component {
    SL_COMPONENT(Players)
public:
    sl::Ref<movement> Player;
    sl::Ref<sl::Transform> player;
    sl::Ref<sl::NavMeshAgent> nMesh;
    sl::Ref<sl::CharacterController> controller;
    sl::Ref<sl::Animator> Anim;
    float distance = 0;
    sl::Vec3 lastPos{0};
    bool die = false;
    bool hurt = false;
    bool balta = false;
    bool gun = false;
    bool items = false;
    sl::Ref<sl::GameObject> objectgun, objectaxe, axetrigger;
    std::vector<sl::Ref<sl::Transform>> waypoints;
    int waypointIndex = 0;

    // Kept for the authored data; no behaviour reads them.
    int HP = 0;
    sl::Ref<sl::Transform> target;
    float smoothTime = 0.3f;
    float yVelocity = 0;
    bool finish = false;
    bool playerdetect = false;
    float timeBetweenAttacks = 0;
    sl::Ref<sl::GameObject> projectile;
    sl::Ref<sl::Transform> Destination;
    float maxAngle = 0, maxRadius = 0;
    bool isInFov = false;
    sl::Ref<sl::Transform> pathHolder;
    float speed = 7;
    float waitTime = 0.3f;
    float turnSpeed = 90;
    sl::Ref<sl::GameObject> ucgen, objectsword;
    bool axeboolenemy = false, axeboolitem = false, enemynull = false, walk = false, idle = false;
    sl::Ref<sl::GameObject> parti2, particle;
    sl::Ref<sl::Slider> slider;

    void start() override;
    void update() override;

    void startAgent();
    void ways();
    void dieevent();
    void dans() {}

private:
    void setPose(const char* parameter, bool value);
    void setPoses(std::initializer_list<const char*> falseOnes);
    void follow();
    void poseByMotion();
};

}  // namespace game
