// Marker components the hero's scene data carries. `Shootpoint` clears its
// `point` on its first frame; `fovcollider` and `Floor` only mark objects.
#pragma once

#include <vector>

#include "platform/scene/Component.h"

namespace game {

class Shootpoint : public sl::Component {
    SL_COMPONENT(Shootpoint)
public:
    sl::Ref<sl::Transform> point;
    sl::Ref<sl::Transform> pathHolder;
    std::vector<sl::Ref<sl::Transform>> waypoints;
    int waypointIndex = 0;
    void start() override { point.reset(); }
};

class fovcollider : public sl::Component {
    SL_COMPONENT(fovcollider)
};

class Floor : public sl::Component {
    SL_COMPONENT(Floor)
};

}  // namespace game
