// Hold-and-throw settings for a loose object (hold point, throw force,
// speed). Everything it does per frame is switched by `obje`, which nothing
// in the game turns on, so templates may carry the component without effect;
// switched on, it only keeps a held item at the hold point.
#pragma once

#include "platform/scene/Component.h"

namespace sl {
class Rigidbody;
}

namespace game {

class PickupObject : public sl::Component {
    SL_COMPONENT(PickupObject)
public:
    float throwForce = 600;
    sl::Vec3 objectPos{0};
    float distance = 0;
    bool canHold = true;
    sl::Ref<sl::GameObject> item;
    sl::Ref<sl::GameObject> tempParent;  // the hold point
    bool isHolding = false;
    sl::Ref<sl::Transform> target;
    float speed = 2;
    sl::Ref<sl::Rigidbody> rb;

    void update() override;

private:
    bool obje = false;
    void hold();
};

}  // namespace game
