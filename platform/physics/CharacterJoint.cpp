/*
 * Ties a rag-doll joint to its scene's physics world: enabling registers it there and disabling
 * takes it out, while the constraint itself is held in the proxy.
 */
#include "platform/physics/CharacterJoint.h"

#include "platform/physics/PhysicsWorldImpl.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/Scene.h"

namespace sl {

SL_REGISTER(CharacterJoint) {
    c.field("connectedBody", &CharacterJoint::connectedBody);
    c.field("anchor", &CharacterJoint::anchor);
    c.field("swingLimit", &CharacterJoint::swingLimit);
    c.field("twistLimit", &CharacterJoint::twistLimit);
}

CharacterJoint::CharacterJoint() : proxy_(std::make_unique<detail::JointProxy>()) {}
CharacterJoint::~CharacterJoint() = default;

// Reads the proxy at each call, so an enabled joint can still answer false.
bool CharacterJoint::holding() const { return proxy_->constraint != nullptr; }

void CharacterJoint::onEnable() { PhysicsWorld::of(gameObject().scene()).addJoint(*this); }
void CharacterJoint::onDisable() { PhysicsWorld::of(gameObject().scene()).removeJoint(*this); }

}  // namespace sl
