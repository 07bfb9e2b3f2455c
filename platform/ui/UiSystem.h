// Runs the interface for one scene: pointer input for buttons and joysticks
// each frame, and the overlay the renderer draws over the 3D view.
//
// Input runs before the frame ticks, so the game's frame ticks see this
// frame's clicks and joystick deflection:
//   press    the topmost drawn button under the pointer takes it (and becomes
//            EventSystem::currentSelectedGameObject); otherwise the topmost
//            drawn joystick whose rectangle holds the point does, and the
//            selection is cleared
//   hold     the held joystick follows the pointer
//   release  a button clicks when the release lands on it, topmost (see Button);
//            the joystick lets go
// A press that nothing took is offered to the joysticks once more after the
// frame ticks, since the game may enable the joystick's canvas in the very
// frame of the press. A held widget that stops being drawn lets go.
//
// The overlay (buildOverlay, registered as the renderer's OverlayBuilder)
// draws in-world texts first, far to near, then every drawn canvas in draw
// order (Layout.h). Input::screenPointOf is served here too: the centre of a
// drawn, enabled button's rectangle.
#pragma once

#include "platform/render/DrawList2D.h"
#include "platform/scene/Ref.h"
#include "platform/scene/SceneService.h"

namespace sl {

class Button;
class FloatingJoystick;

class UiSystem : public SceneService {
public:
    explicit UiSystem(Scene& scene);

    void beforeFrameTicks(float dt) override;
    void afterFrameTicks(float dt) override;

    // Fills `list` with this frame's interface (appends; screen pixels).
    static void buildOverlay(Scene& scene, DrawList2D& list);

private:
    void press(Vec2 at);
    bool pressJoystick(Vec2 at);
    void releaseHeld(Vec2 at);
    Button* topButtonAt(Vec2 at) const;

    Scene& scene_;
    Ref<Button> pressedButton_;
    Ref<FloatingJoystick> heldJoystick_;
    bool pressTaken_ = false;
};

}  // namespace sl
