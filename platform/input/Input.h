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

struct Screen {
    static inline int width = 540;
    static inline int height = 960;
};

enum class Key { Space, Escape, F11, Count };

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

class Input {
public:
    // Queries (game code).
    static bool pointerDown() { return pointerDown_; }   // pressed this frame
    static bool pointerHeld() { return pointerHeld_; }   // down now (includes the press frame)
    static bool pointerUp() { return pointerUp_; }       // released this frame
    static Vec2 pointerPosition() { return pointerPosition_; }
    static int touchCount() { return int(touches_.size()); }
    static const Touch& touch(int index) { return touches_[size_t(index)]; }
    static bool keyDown(Key k) { return keys_[int(k)].down; }
    static bool key(Key k) { return keys_[int(k)].held; }
    static bool keyUp(Key k) { return keys_[int(k)].up; }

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
    static inline std::optional<Vec2> scriptedStick;
    // Radius of the joystick in screen pixels (set by the joystick), so a
    // scripted finger is drawn where a real one would be.
    static inline float stickRadiusPixels = 120.0f;

    // The interface layer tells the script runner where a button is on screen.
    static inline std::function<std::optional<Vec2>(GameObject&)> screenPointOf;

private:
    static inline bool pointerDown_ = false, pointerHeld_ = false, pointerUp_ = false;
    static inline Vec2 pointerPosition_{0};
    static inline std::vector<Touch> touches_;
    static inline int pointerFinger_ = -1;  // finger driving the pointer, -1 none
    static inline KeyState keys_[int(Key::Count)] = {};
};

}  // namespace sl
