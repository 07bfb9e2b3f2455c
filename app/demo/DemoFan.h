// The demo scene's stand-in for a guard's view cone: rebuilds a flat fan
// mesh on the floor every tick (the opening breathes over time), the way view
// cones refill their mesh, and hands it to the MeshRenderer on its object.
#pragma once

#include <memory>

#include "platform/render/Mesh.h"
#include "platform/scene/Component.h"

namespace sl::demo {

class DemoFan : public Component {
    SL_COMPONENT(DemoFan)
public:
    float radius = 5.0f;       // world units
    float angle = 75.0f;       // full opening, degrees
    int steps = 16;            // slices
    float breathe = 15.0f;     // degrees the opening swings by
    float period = 2.0f;       // seconds per swing

    std::shared_ptr<Mesh> mesh;

    void awake() override;
    void update() override;
    void rebuild(float openingDegrees);
};

}  // namespace sl::demo
