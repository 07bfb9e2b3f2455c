// A rag-doll joint: holds this object's rigid body to `connectedBody` at this
// object's origin (plus `anchor`, in its own frame), with a cone of swing and
// a twist about the object's local y axis (the bone's length), in degrees.
//
// The physics world builds the Bullet cone-twist constraint from the two
// bodies' placement at the moment the joint takes hold: whenever at least one
// of them is simulated (a figure that turns into a rag doll keeps the pose it
// had). While both bodies are kinematic the joint holds nothing; it is rebuilt
// whenever either body is. The two bodies joined never collide with each other.
#pragma once

#include <memory>

#include "platform/scene/Component.h"

namespace sl {

class Rigidbody;
namespace detail {
struct JointProxy;
}

class CharacterJoint : public Component {
    SL_COMPONENT(CharacterJoint)
public:
    CharacterJoint();
    ~CharacterJoint() override;

    Ref<Rigidbody> connectedBody;
    Vec3 anchor{0.0f};
    float swingLimit = 45.0f;
    float twistLimit = 20.0f;

    // True while the constraint is in the world (both bodies present, one simulated).
    bool holding() const;

    void onEnable() override;
    void onDisable() override;

    // Engine use: the physics world's state for this component.
    std::unique_ptr<detail::JointProxy> proxy_;
};

}  // namespace sl
