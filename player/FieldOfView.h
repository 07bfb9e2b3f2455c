// The hero's view: finds the enemies it can see, every physics tick, so the
// hero can turn to them and shoot. Sets movement.viewtest and nearestEnemy.
#pragma once

#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Layers.h"

namespace sl {
class Collider;
}

namespace game {

class FieldOfView : public sl::Component {
    SL_COMPONENT(FieldOfView)
public:
    static inline sl::Ref<FieldOfView> instance;

    float viewRadius = 7.3f;
    float viewAngle = 71;
    sl::Layers::Mask targetMask = sl::Layers::kAll;
    sl::Layers::Mask obstacleMask = 0;
    std::vector<sl::Ref<sl::Transform>> visibleTargets;
    sl::Ref<sl::GameObject> viewMeshFilter;  // its child 0 carries the view indicator renderer
    bool isInFov = false;
    float maxAngle = 360;
    float maxRadius = 11;
    float newviewRadius1 = 7.3f;
    float newviewRadius2 = 5.5f;
    int collidercount = 220;

    void awake() override;
    // Loads the indicator's mesh and material while the level loads, not on
    // the frame a guard first comes into view (when the indicator first shows).
    void start() override;
    void fixedUpdate() override;

    // Reach test from `from`: an enemy within `radius` and `angleLimit` degrees
    // of the view's forward with something along the ray to it; runs the
    // visibility search when it holds.
    bool InFOV(sl::Transform& from, float angleLimit, float radius);
    void FindVisibleTargets1();

private:
    void showIndicator(bool visible);
    // Query results, owned so the physics tick allocates nothing.
    std::vector<sl::Collider*> reach_;
    std::vector<sl::Collider*> visible_;
};

}  // namespace game
