// A pressable widget: its rectangle takes pointer presses and a release
// inside it clicks.
//
// A click (release over the same button that took the press, while it is
// interactable, enabled and drawn) calls the operation `operation` of a
// component on the object `target`, by name through the registry: the
// component of type `component` when given, else the first one that has the
// operation. `argument`, when not empty, is passed as the one argument: read
// as JSON when it parses ("3", "true", "\"x\""), else as a string. Code may
// add listeners too. A press on a non-interactable button is still taken (it
// does not fall through to the joystick) but never clicks: its release over
// the button is a refused tap instead (refusedCount, refusal listeners), so
// the game can answer it on screen.
//
// The button tints the graphics on its own object: normalColor, pressedColor
// while held, disabledColor (grey, half transparent) when not interactable.
// `clickCount` counts clicks, for scripts and tests.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/scene/Component.h"

namespace sl {

class Button : public Component {
    SL_COMPONENT(Button)
public:
    bool interactable = true;
    Ref<GameObject> target;
    std::string component;
    std::string operation;
    std::string argument;
    Color normalColor{1, 1, 1, 1};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor{0.6f, 0.6f, 0.6f, 0.5f};

    bool pressed = false;  // held down by the pointer now
    int clickCount = 0;
    int refusedCount = 0;  // taps while not interactable

    void addListener(std::function<void()> listener) { listeners_.push_back(std::move(listener)); }
    void addRefusalListener(std::function<void()> listener) { refusalListeners_.push_back(std::move(listener)); }
    // Runs the click as if tapped (listeners, then the bound operation); false
    // when the bound operation could not be called (logged).
    bool Click();
    // A tap that landed while not interactable (the UI system calls it).
    void Refuse();
    Color tint() const;

    void onDisable() override { pressed = false; }

private:
    std::vector<std::function<void()>> listeners_;
    std::vector<std::function<void()>> refusalListeners_;
};

}  // namespace sl
