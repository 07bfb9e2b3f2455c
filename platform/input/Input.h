// Pointer, touch and key state for the current frame.
//
// Screen positions are in pixels with the origin at the bottom-left corner
// (y up), the window's size in Screen. The window backend (SDL events) or the
// headless script runner feeds events; beginFrame() at the start of every frame
// turns "pressed this frame" into "held" and ended touches into nothing. The
// mouse acts as one finger (id 0).
#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "platform/core/Math.h"

namespace sl {

class GameObject;

struct ScreenState {
    int width = 540;
    int height = 960;
};
ScreenState& screenState();  // the current engine context's

struct Screen {
    static int& width() { return screenState().width; }
    static int& height() { return screenState().height; }
};

enum class Key { Space, Escape, F11, F3, Count };

struct KeyState {
    bool down, held, up;
};

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vec2 position{0};
    Vec2 deltaPosition{0};
    TouchPhase phase = TouchPhase::Began;
};

struct InputState {
    bool pointerDown = false, pointerHeld = false, pointerUp = false;
    Vec2 pointerPosition{0};
    std::vector<Touch> touches;
    int pointerFinger = -1;  // finger driving the pointer, -1 none
    KeyState keys[int(Key::Count)] = {};
    std::optional<Vec2> scriptedStick;
    float stickRadiusPixels = 120.0f;
    std::function<std::optional<Vec2>(GameObject&)> screenPointOf;
};
InputState& inputState();  // the current engine context's

class Input {
public:
    // Queries (game code).
    static bool pointerDown() { return inputState().pointerDown; }   // pressed this frame
    static bool pointerHeld() { return inputState().pointerHeld; }   // down now (includes the press frame)
    static bool pointerUp() { return inputState().pointerUp; }       // released this frame
    static Vec2 pointerPosition() { return inputState().pointerPosition; }
    static int touchCount() { return int(inputState().touches.size()); }
    static const Touch& touch(int index) { return inputState().touches[size_t(index)]; }
    static bool keyDown(Key k) { return inputState().keys[int(k)].down; }
    static bool key(Key k) { return inputState().keys[int(k)].held; }
    static bool keyUp(Key k) { return inputState().keys[int(k)].up; }

    // The whole input state, kept aside and put back: a recording window reads
    // what its events did, then replays them as script steps from the state
    // before, so the recording and its replay run the same input.
    using State = InputState;
    static State save() { return inputState(); }
    static void restore(const State& state) { inputState() = state; }

    // Feeding (backends).
    static void beginFrame();
    static void feedPointer(bool down, Vec2 position);
    static void feedPointerMove(Vec2 position);
    static void feedKey(Key k, bool down);
    // A real touch screen: one call per finger event (Began, Moved, Ended or
    // Canceled). The first finger down also drives the pointer, so code that
    // reads the pointer works the same with a mouse and a finger.
    static void feedTouch(int fingerId, TouchPhase phase, Vec2 position);
    static void reset();  // also clears scriptedStick

    // Script runs hold a finger on the floating joystick with an exact deflection
    // (each axis in [-1, 1]); the joystick reads it instead of the finger's offset
    // from the first frame of the press. Empty when no script holds the stick.
    static std::optional<Vec2>& scriptedStick() { return inputState().scriptedStick; }
    // Radius of the joystick in screen pixels (set by the joystick), so a
    // scripted finger is drawn where a real one would be.
    static float& stickRadiusPixels() { return inputState().stickRadiusPixels; }

    // The interface layer tells the script runner where a button is on screen.
    static std::function<std::optional<Vec2>(GameObject&)>& screenPointOf() { return inputState().screenPointOf; }
};

}  // namespace sl
