// The on-screen floating joystick the hero is steered with.
//
// A press anywhere in the joystick's rectangle (usually stretched over the
// whole screen) that no button takes places the stick's base under the
// finger. While held, the deflection is the finger's offset from the base
// divided by `radius` (reference units), clamped to the unit circle; inside
// `deadZone` (a fraction of the radius) it reads 0. Horizontal() and
// Vertical() are the two axes, right and up positive, both 0 while
// untouched, after release, and while the joystick or its canvas is disabled
// (disabling ends the press; the finger must press again).
// Script runs set Input::scriptedStick(): the joystick then reads exactly that
// deflection from the first frame of the press. The joystick publishes its
// radius in pixels as Input::stickRadiusPixels(). Drawn while held: the base
// (`color`, a ring) and the knob (`knobColor`, a disc) at the deflection.
#pragma once

#include "platform/ui/Graphic.h"

namespace sl {

class FloatingJoystick : public Graphic {
    SL_COMPONENT(FloatingJoystick)
public:
    FloatingJoystick() { color = {1, 1, 1, 0.5f}; }

    float radius = 150;
    float deadZone = 0.1f;
    Color knobColor{1, 1, 1, 0.8f};

    float Horizontal() const { return deflection_.x; }
    float Vertical() const { return deflection_.y; }
    Vec2 Direction() const { return deflection_; }
    bool held() const { return held_; }
    Vec2 basePosition() const { return base_; }

    // The deflection for a finger `offset` pixels from the base.
    static Vec2 deflectionFor(Vec2 offset, float radiusPixels, float deadZone);

    // Driven by the UI system with screen pixels.
    void press(Vec2 at, float radiusPixels);
    void drag(Vec2 at, float radiusPixels);
    void release();

    // Known to the scene's UI system while enabled and active.
    void onEnable() override;
    void onDisable() override;
    void draw(ui::Painter& painter, const ui::Placement& at, Color tint) override;

private:
    void follow(Vec2 at, float radiusPixels);

    bool held_ = false;
    Vec2 base_{0};
    Vec2 deflection_{0};
};

}  // namespace sl
