// Keeps a canvas's bottom buttons clear of the ad banner: while the ads
// service keeps room for a bottom banner (from its request on, before it
// arrives, so nothing moves under a finger when it does), every direct child
// of this canvas that is pinned to the canvas's bottom edge (both anchors at
// y = 0) sits higher by that room, and moves back down when the banner is
// taken away. Children added later are
// picked up; other changes to their positions are kept (only the banner's
// share is added and taken away). Placed on the game scene's HUD and menu
// canvases; it runs in the late tick, after the frame's layout changes.
#pragma once

#include <vector>

#include "platform/scene/Component.h"

namespace sl {
class RectTransform;
}

namespace game {

class BannerClearance : public sl::Component {
    SL_COMPONENT(BannerClearance)
public:
    float applied = 0;  // reference units the pinned children are moved up by now

    void lateUpdate() override;
    void onDisable() override;

private:
    struct Moved {
        sl::Ref<sl::RectTransform> rect;
        float by;
    };
    void apply(float height);
    std::vector<Moved> moved_;
};

}  // namespace game
