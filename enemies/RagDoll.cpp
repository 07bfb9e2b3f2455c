/*
 * Each helper gathers the bodies or colliders of a whole hierarchy and sets flags on them, keeping
 * no state between calls. Two of them write both the kinematic and the gravity flag, so the later
 * call decides.
 */
#include "enemies/RagDoll.h"

#include <vector>

#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"

namespace game::ragdoll {

namespace {
std::vector<sl::Rigidbody*> bodiesOf(sl::GameObject& root) {
    std::vector<sl::Rigidbody*> bodies;
    root.getComponentsInChildren<sl::Rigidbody>(bodies, true);
    return bodies;
}
}  // namespace

// A kinematic body ignores gravity, so the flag matters only once value is false.
void setKinematic(sl::GameObject& root, bool value) {
    for (auto* b : bodiesOf(root)) {
        b->isKinematic = value;
        b->useGravity = true;
    }
}

// Other collider shapes keep their trigger flag, unlike in setTriggers.
void freeze(sl::GameObject& root, bool value) {
    std::vector<sl::BoxCollider*> boxes;
    root.getComponentsInChildren<sl::BoxCollider>(boxes, true);
    for (auto* b : boxes) b->isTrigger = value;
    for (auto* b : bodiesOf(root)) {
        b->isKinematic = value;
        b->useGravity = false;
    }
}

void setTriggers(sl::GameObject& root, bool value) {
    std::vector<sl::Collider*> colliders;
    root.getComponentsInChildren<sl::Collider>(colliders, true);
    for (auto* c : colliders) c->isTrigger = value;
}

void moveParts(sl::GameObject& root, const std::string& layer) {
    // The root keeps its layer even when it carries a body.
    for (auto* b : bodiesOf(root))
        if (&b->gameObject() != &root) b->gameObject().setLayerByName(layer);
}

}  // namespace game::ragdoll
