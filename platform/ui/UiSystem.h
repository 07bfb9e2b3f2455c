// Runs the interface for one scene: touch input for buttons and joysticks
// each frame, and the overlay the renderer draws over the 3D view.
//
// Every finger (Input's touches; the mouse is finger 0) is followed on its
// own, so one finger can press the bomb or pause button while another holds
// the joystick. Input runs before the frame ticks, so the game's frame ticks
// see this frame's clicks and joystick deflection:
//   press    the topmost drawn button under the finger takes it (and becomes
//            EventSystem::currentSelectedGameObject); otherwise the topmost
//            drawn joystick whose rectangle holds the point does, and the
//            selection is cleared
//            A press inside a scroll view (ScrollRect.h) belongs to the
//            topmost one under the finger as well, and does not reach a
//            joystick even between its buttons. A joystick belongs to the
//            finger that pressed it until that finger lifts: other fingers
//            landing on it meanwhile are not taken
//   hold     the held joystick follows its finger; a scroll view whose press
//            moved past its threshold drags its content and the button it
//            took lets go without clicking
//   release  a button clicks when the release lands on it, topmost (see Button),
//            and reports a refused tap when it is not interactable; the
//            joystick and the scroll view of that finger let go
// A finger that vanishes without lifting (the input state was reset) lets go
// of what it held without clicking.
// A press that nothing took is offered to the joysticks once more after the
// frame ticks, since the game may enable the joystick's canvas in the very
// frame of the press. A held widget that stops being drawn lets go.
//
// The overlay (buildOverlay, registered as the renderer's OverlayBuilder)
// draws every drawn canvas in draw order (Layout.h), then the in-world texts,
// far to near, leaving out each one that would touch what the canvases drew:
// world labels never lie over the interface. Input::screenPointOf() is served here too: the centre of a
// drawn, enabled button's rectangle.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/input/Input.h"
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
    // What one finger down on the screen holds.
    struct Finger {
        int id = 0;
        Ref<Button> button;
        Ref<ScrollRect> scroll;
        Vec2 scrollFrom{0};  // where the finger was when the content last followed it
        bool fresh = false;  // pressed this frame
        bool taken = false;  // something took the press
    };

    void press(Finger& f, Vec2 at);
    bool pressJoystick(Finger& f, Vec2 at);
    void releaseHeld(Finger& f, Vec2 at, bool click);
    Button* topButtonAt(Vec2 at) const;
    ScrollRect* topScrollAt(Vec2 at) const;
    void dragScroll(Finger& f, Vec2 at);
    static void releaseScroll(Finger& f);
    void dropLostWidgets();

    Scene& scene_;
    std::vector<Finger> fingers_;  // down now, in the order they landed
    std::vector<Touch> touchesSeen_;  // this frame's touches, copied into kept room (no allocation in play)
    Ref<FloatingJoystick> heldJoystick_;
    int joystickFinger_ = -1;  // the finger holding heldJoystick_
    std::vector<FloatingJoystick*> joysticks_;  // enabled and active, in no particular order
};

}  // namespace sl
