// A door that opens for the hero: while the hero (tag "Player") is inside the
// door's trigger volume its animation controller plays the opening clip, after
// it leaves the closing one, as often as the hero passes. The clips are
// authored with the door's template (anim/door_*); the controller is driven by
// the booleans "Doorstart", "Dooropen" and "Doorclose".
#pragma once

#include "platform/scene/Component.h"

namespace sl {
class Animator;
}

namespace game {

class Door : public sl::Component {
    SL_COMPONENT(Door)
public:
    // The first door of the level; later doors leave it in place while it lives.
    static inline sl::Ref<Door> instance;

    sl::Ref<sl::Animator> animator;

    void awake() override;
    void start() override { Starting(); }
    void Starting();
    void onTriggerEnter(sl::Collider& other) override;
    void onTriggerExit(sl::Collider& other) override;
};

// Sets the three door parameters of a door's controller.
void setDoorState(sl::Animator* animator, bool open, bool close);

}  // namespace game
