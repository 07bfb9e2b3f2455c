// A floor button. The stored level number picks what it opens: on an odd level
// a laser barrier slides aside while the hero stands on the button and is
// gone for good once the hero steps off; on an even level (or with no level
// stored) a door slides to the local position of the `konum` marker, starting
// `smoothness` seconds after the hero steps on, and stays open. The button
// shows its pressed look while the hero stands on it.
//
// One door tween is started per step-on, and none while an earlier one still
// runs, so a long stand costs one tween (the door's path is unchanged).
#pragma once

#include "platform/scene/Component.h"

namespace game {

class electricbutton : public sl::Component {
    SL_COMPONENT(electricbutton)
public:
    // The laser's target local x while the hero stands on the button.
    static constexpr float kLaserOpenX = 10.0f;
    // Seconds the door takes to slide open.
    static constexpr float kDoorSlideSeconds = 1.0f;

    // Authored.
    sl::Ref<sl::GameObject> laser;
    sl::Ref<sl::GameObject> button;
    sl::Ref<sl::GameObject> kapalibutton;
    sl::Ref<sl::GameObject> door;
    sl::Ref<sl::GameObject> konum;
    float smoothness = 0.3f;  // seconds

    // Run-time.
    bool laserbool = false;
    sl::Vec3 referanceVelocity{0};
    int currentlevel = 0;
    bool doorTweenStarted = false;  // a door tween was started during this stand

    void start() override { Starting(); }
    void Starting();
    void update() override;
    void onTriggerEnter(sl::Collider& other) override;
    void onTriggerStay(sl::Collider& other) override;
    void onTriggerExit(sl::Collider& other) override;

private:
    bool oddLevel() const { return currentlevel % 2 != 0; }
};

}  // namespace game
