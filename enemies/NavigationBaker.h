// The level's navigation owner: the surfaces its mesh is built from and
// `AllAgents`, the parent of every walking character (child 0 the guard group,
// child 1 the special-enemy group). Holds every agent back for one short wait
// when a level starts, and publishes itself for the hub.
#pragma once

#include <vector>

#include "platform/scene/Component.h"

namespace game {

class NavigationBaker : public sl::Component {
    SL_COMPONENT(NavigationBaker)
public:
    static inline sl::Ref<NavigationBaker> instance;

    std::vector<sl::Ref<sl::GameObject>> surfaces;  // authored; the mesh is built from them with the level
    sl::Ref<sl::GameObject> AllAgents;              // authored

    void awake() override;
    void start() override;
    // Visits the surfaces and changes nothing: the mesh is never rebuilt in play.
    void mesh();

private:
    sl::Routine releaseAgents();
};

}  // namespace game
