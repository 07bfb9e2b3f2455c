/*
 * Swaps an intact prop for loose pieces. Starting collects the renderer, bodies and boxes and sets
 * the intact look; a qualifying trigger entry then starts two routines side by side. breakRoutine
 * shows and pushes the pieces and soon freezes them, while settleRoutine later takes them out of
 * play. Both work on the Rig list, so Starting must have run first.
 */
#include "combat/breakable.h"

#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshRenderer.h"

namespace game {

SL_REGISTER(breakable) {
    c.field("breakableobject", &breakable::breakableobject);
    c.field("mainobject", &breakable::mainobject);
    c.field("Rigid", &breakable::Rigid);
    c.field("Rig", &breakable::Rig);
    c.field("Box", &breakable::Box);
    c.field("Rend", &breakable::Rend);
    c.op("Starting", &breakable::Starting);
    c.op("breakRoutine", &breakable::breakRoutine);
    c.op("settleRoutine", &breakable::settleRoutine);
}

namespace {
template <class T>
std::vector<sl::Ref<T>> allBelow(sl::GameObject& root) {
    // Gathers inactive objects too, since pieces can be hidden before the break.
    std::vector<T*> found;
    root.getComponentsInChildren<T>(found, /*includeInactive=*/true);
    return {found.begin(), found.end()};
}
}  // namespace

void breakable::Starting() {
    Rend = breakableobject ? breakableobject->getComponent<sl::MeshRenderer>() : nullptr;
    Rig = mainobject ? allBelow<sl::Rigidbody>(*mainobject) : std::vector<sl::Ref<sl::Rigidbody>>{};
    Box = mainobject ? allBelow<sl::BoxCollider>(*mainobject) : std::vector<sl::Ref<sl::BoxCollider>>{};
    if (Rend) Rend->castShadows = false;
    // Runs before the barrel check below, which hides some of these pieces again; the container
    // itself is left alone.
    for (auto& box : Box)
        if (box && &box->gameObject() != mainobject.get()) box->gameObject().setActive(true);
    if (!mainobject) return;
    const sl::Transform& container = mainobject->transform();
    const bool barrel = container.childCount() > 0 && container.children()[0]->gameObject().name == kBarrelMarker;
    for (int k = 0; k < container.childCount(); ++k) {
        sl::GameObject& piece = container.children()[size_t(k)]->gameObject();
        // With six children, a barrel hides indices 3, 4 and 5 and keeps 0 to 2.
        if (barrel && k >= kBarrelIntactChildren) piece.setActive(false);
        if (auto* r = piece.getComponent<sl::MeshRenderer>()) r->castShadows = false;
    }
}

void breakable::onTriggerEnter(sl::Collider& other) {
    const std::string& tag = other.gameObject().tag;
    if (tag != "Player" && tag != "bullet") return;
    // breakRoutine disables Rend, so this test turns away later entries; a prop without a renderer
    // does not break on contact.
    if (!Rend || !Rend->enabled()) return;
    startRoutine(breakRoutine());
    startRoutine(settleRoutine());
}

sl::Routine breakable::breakRoutine() {
    if (Rend) Rend->setEnabled(false);
    if (breakableobject) breakableobject->setActive(false);
    if (mainobject) {
        const auto& pieces = mainobject->transform().children();
        // Starts at 1, so this loop leaves child 0 in its present state.
        for (size_t k = 1; k < pieces.size(); ++k) pieces[k]->gameObject().setActive(true);
    }
    for (auto& body : Rig) {
        if (!body) continue;
        body->gameObject().setActive(true);
        // A kinematic body ignores forces, so it must be released before the push.
        body->isKinematic = false;
        body->useGravity = true;
        body->addForce({0, 0, 5}, sl::ForceMode::Force);
    }
    co_await sl::wait(kBreakSeconds);
    for (auto& body : Rig) {
        if (!body) continue;
        body->isKinematic = true;
        body->useGravity = false;
        body->interpolation = 0;
        body->detectCollisions = false;
    }
    if (Rigid) Rigid->detectCollisions = false;
}

sl::Routine breakable::settleRoutine() {
    // Counted from the same trigger entry as the break, so this falls about 0.14 s after the
    // freeze.
    co_await sl::wait(kSettleSeconds);
    for (auto& body : Rig) {
        if (!body) continue;
        sl::GameObject& piece = body->gameObject();
        piece.setLayerByName("bulletignore");
        body->isKinematic = true;
        if (auto* box = piece.getComponent<sl::BoxCollider>()) box->setEnabled(false);
    }
}

}  // namespace game
