// The level's exit door: closed while enemies are left, open from the frame
// tick after the hub sets the hero's `dooropen` (the enemy count reached 0).
// On its first frame it carries the hub's 3D enemy-count label to its marker
// (child 0 of child 0), so the label hangs over the exit the hero heads for.
#pragma once

#include "platform/scene/Component.h"

namespace sl {
class Animator;
}

namespace game {

class Finishdoor : public sl::Component {
    SL_COMPONENT(Finishdoor)
public:
    sl::Ref<sl::Animator> animator;

    void start() override { Starting(); }
    void Starting();
    void update() override;
    void onTriggerEnter(sl::Collider& other) override;
    void onTriggerExit(sl::Collider& other) override;

private:
    void holdOpen(sl::Collider& other);
};

}  // namespace game
