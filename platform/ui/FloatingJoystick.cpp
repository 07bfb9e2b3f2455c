/*
 * Turns a held pointer into a steering vector and draws the stick. press() fixes the base, drag()
 * moves only the deflection and release() zeroes it; draw() reads the same state and paints
 * nothing unless held. Enabling registers the joystick with the scene's UI service, and disabling
 * releases it before removing it.
 */
#include "platform/ui/FloatingJoystick.h"

#include "platform/input/Input.h"
#include "platform/scene/Scene.h"
#include "platform/ui/BuiltinSprites.h"
#include "platform/ui/Painter.h"
#include "platform/ui/UiSystem.h"

namespace sl {

SL_REGISTER(FloatingJoystick) {
    c.field("radius", &FloatingJoystick::radius);
    c.field("deadZone", &FloatingJoystick::deadZone);
    c.field("color", own<FloatingJoystick>(&FloatingJoystick::color));
    c.field("knobColor", &FloatingJoystick::knobColor);
    c.property("Horizontal", "float", [](const FloatingJoystick& j) { return Json(j.Horizontal()); });
    c.property("Vertical", "float", [](const FloatingJoystick& j) { return Json(j.Vertical()); });
    c.property("held", "bool", [](const FloatingJoystick& j) { return Json(j.held()); });
}

void FloatingJoystick::onEnable() {
    if (auto* ui = gameObject().scene().service<UiSystem>()) ui->addJoystick(*this);
}

void FloatingJoystick::onDisable() {
    release();
    if (auto* ui = gameObject().scene().service<UiSystem>()) ui->removeJoystick(*this);
}

Vec2 FloatingJoystick::deflectionFor(Vec2 offset, float radiusPixels, float deadZone) {
    if (radiusPixels <= 0) return Vec2(0);
    Vec2 d = offset / radiusPixels;
    const float len = glm::length(d);
    // The length is not rescaled past the dead zone: with 0.1, a length of 0.09 reads 0 and 0.11
    // stays 0.11. An offset of (300, 400) at radius 100 has length 5 and is cut to (0.6, 0.8).
    if (len <= deadZone) return Vec2(0);
    if (len > 1) d /= len;
    return d;
}

void FloatingJoystick::press(Vec2 at, float radiusPixels) {
    held_ = true;
    base_ = at;
    deflection_ = Vec2(0);
    follow(at, radiusPixels);
}

void FloatingJoystick::drag(Vec2 at, float radiusPixels) {
    // Drags after a release are ignored, so a joystick disabled mid-press stays at 0 until the
    // next press.
    if (held_) follow(at, radiusPixels);
}

void FloatingJoystick::follow(Vec2 at, float radiusPixels) {
    if (Input::scriptedStick()) {
        Vec2 d = *Input::scriptedStick();
        if (glm::length(d) > 1) d = glm::normalize(d);
        deflection_ = d;
        return;
    }
    deflection_ = deflectionFor(at - base_, radiusPixels, deadZone);
}

void FloatingJoystick::release() {
    held_ = false;
    deflection_ = Vec2(0);
}

void FloatingJoystick::draw(ui::Painter& painter, const ui::Placement& at, Color tint) {
    if (!held_) return;
    const float r = radius * at.unitPixels.x;
    const Vec2 half(r);
    painter.sprite({base_ - half, base_ + half}, ui::builtinSprite("ring"), color * tint, at.unitPixels);
    // At full deflection the knob's centre lies on the radius.
    const Vec2 knob = base_ + deflection_ * r;
    const Vec2 k(r * 0.4f);
    painter.sprite({knob - k, knob + k}, ui::builtinSprite("circle"), knobColor * tint, at.unitPixels);
}

}  // namespace sl
