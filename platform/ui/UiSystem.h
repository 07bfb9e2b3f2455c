// Runs the interface for one scene: pointer input for buttons and joysticks
// each frame, and the overlay the renderer draws over the 3D view.
//
// Input runs before the frame ticks, so the game's frame ticks see this
// frame's clicks and joystick deflection:
//   press    the topmost drawn button under the pointer takes it (and becomes
//            EventSystem::currentSelectedGameObject); otherwise the topmost
//            drawn joystick whose rectangle holds the point does, and the
//            selection is cleared
//            A press inside a scroll view (ScrollRect.h) belongs to the
//            topmost one under the pointer as well, and does not reach a
//            joystick even between its buttons
//   hold     the held joystick follows the pointer; a scroll view whose press
//            moved past its threshold drags its content and the button it
//            took lets go without clicking
//   release  a button clicks when the release lands on it, topmost (see Button);
//            the joystick and the scroll view let go
// A press that nothing took is offered to the joysticks once more after the
// frame ticks, since the game may enable the joystick's canvas in the very
// frame of the press. A held widget that stops being drawn lets go.
//
// The overlay (buildOverlay, registered as the renderer's OverlayBuilder)
// draws in-world texts first, far to near, then every drawn canvas in draw
// order (Layout.h). Input::screenPointOf() is served here too: the centre of a
// drawn, enabled button's rectangle.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/render/DrawList2D.h"
#include "platform/scene/Ref.h"
#include "platform/scene/SceneService.h"

namespace sl {

class Button;
class FloatingJoystick;
class ScrollRect;

class UiSystem : public SceneService {
public:
    explicit UiSystem(Scene& scene);

    void beforeFrameTicks(float dt) override;
    void afterFrameTicks(float dt) override;

    // Engine use: joysticks enabled and active in this scene.
    void addJoystick(FloatingJoystick& j);
    void removeJoystick(FloatingJoystick& j);

    // Fills `list` with this frame's interface (appends; screen pixels).
    static void buildOverlay(Scene& scene, DrawList2D& list);

private:
    void press(Vec2 at);
    bool pressJoystick(Vec2 at);
    void releaseHeld(Vec2 at);
    Button* topButtonAt(Vec2 at) const;
    ScrollRect* topScrollAt(Vec2 at) const;
    void dragScroll(Vec2 at);
    void releaseScroll();

    Scene& scene_;
    Ref<Button> pressedButton_;
    Ref<FloatingJoystick> heldJoystick_;
    Ref<ScrollRect> pressedScroll_;
    Vec2 scrollFrom_{0};  // where the finger was when the content last followed it
    bool pressTaken_ = false;
    std::vector<FloatingJoystick*> joysticks_;  // enabled and active, in no particular order
};

}  // namespace sl
