// What guards and special enemies do to the rigid bodies and colliders of
// their whole hierarchy: hold the rag doll still while they act, let it fall
// at death, freeze it before they vanish. The joints that hold the pieces
// together are authored on the body parts (sl::CharacterJoint) and take hold
// by themselves once the bodies are simulated.
#pragma once

#include "platform/scene/GameObject.h"

namespace game::ragdoll {

// Every rigid body, the root's own included: kinematic <- value, gravity on.
void setKinematic(sl::GameObject& root, bool value);
// Every box collider: trigger <- value; every rigid body: kinematic <- value, gravity off.
void freeze(sl::GameObject& root, bool value);
// Every collider: trigger <- value.
void setTriggers(sl::GameObject& root, bool value);
// Every object below the root that carries a rigid body moves to `layer`, so
// a dead figure's pieces stop counting as targets.
void moveParts(sl::GameObject& root, const std::string& layer);

}  // namespace game::ragdoll
