// A prop (barrel, crate) that falls apart once when the hero or a bullet
// enters its trigger volume: the intact look goes, the pieces in `mainobject`
// show, get one physics step of gravity and a push, then freeze; 0.15 s later
// they move to the "bulletignore" layer and lose their colliders so nothing
// bumps into the debris. A barrel (its container's child 0 named
// "barrel_instact") shows only container children 0 to 2 until it breaks.
#pragma once

#include <vector>

#include "platform/scene/Component.h"

namespace sl {
class BoxCollider;
class MeshRenderer;
class Rigidbody;
}  // namespace sl

namespace game {

class breakable : public sl::Component {
    SL_COMPONENT(breakable)
public:
    static constexpr const char* kBarrelMarker = "barrel_instact";
    static constexpr int kBarrelIntactChildren = 3;
    static constexpr float kBreakSeconds = 0.01f;
    static constexpr float kSettleSeconds = 0.15f;

    // Authored.
    sl::Ref<sl::GameObject> breakableobject;
    sl::Ref<sl::GameObject> mainobject;
    sl::Ref<sl::Rigidbody> Rigid;

    // Run-time.
    std::vector<sl::Ref<sl::Rigidbody>> Rig;
    std::vector<sl::Ref<sl::BoxCollider>> Box;
    sl::Ref<sl::MeshRenderer> Rend;

    void start() override { Starting(); }
    void Starting();
    void onTriggerEnter(sl::Collider& other) override;
    sl::Routine breakRoutine();
    sl::Routine settleRoutine();
};

}  // namespace game
