// The level's exit: its trigger volume wins the level, and it carries the
// finish route the hero runs (child 3 of its parent holds the route points).
#pragma once

#include <vector>

#include "platform/scene/Component.h"

namespace game {

class nextlevel : public sl::Component {
    SL_COMPONENT(nextlevel)
public:
    static inline sl::Ref<nextlevel> instance;

    std::vector<sl::Ref<sl::Transform>> waypoints;  // the finish route, read by the hero
    bool one = false;

    void awake() override;
    void start() override;
    void onTriggerEnter(sl::Collider& other) override;
};

}  // namespace game
