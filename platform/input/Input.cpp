/*
 * Turns backend events into the state that game code queries during a frame. beginFrame() has to
 * run before the frame's events are fed, since it clears the down and up marks that the feeders
 * set; held flags last until a release. The mouse feeders write both the pointer and the touch
 * list, while feedTouch() updates its own finger and lets one finger drive the pointer.
 */
#include "platform/input/Input.h"

#include <algorithm>

namespace sl {

void Input::beginFrame() {
    InputState& s = inputState();
    s.pointerDown = false;
    s.pointerUp = false;
    for (auto& k : s.keys) k.down = k.up = false;
    // Finished touches are dropped here and not at release, so game code can see Ended or Canceled
    // for one frame. This must come before the loop below, which overwrites every phase.
    std::erase_if(s.touches, [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; });
    for (auto& t : s.touches) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = Vec2(0);
    }
}

void Input::feedPointer(bool down, Vec2 position) {
    InputState& s = inputState();
    Vec2 delta = position - s.pointerPosition;
    s.pointerPosition = position;
    if (down && !s.pointerHeld) {
        s.pointerDown = s.pointerHeld = true;
        s.touches.clear();
        s.touches.push_back({0, position, Vec2(0), TouchPhase::Began});
    } else if (!down && s.pointerHeld) {
        // pointerDown is left alone, so a press and release within one frame read as both down and
        // up, with held false.
        s.pointerHeld = false;
        s.pointerUp = true;
        for (auto& t : s.touches) {
            t.phase = TouchPhase::Ended;
            t.position = position;
            t.deltaPosition = delta;
        }
    }
}

void Input::feedPointerMove(Vec2 position) {
    InputState& s = inputState();
    Vec2 delta = position - s.pointerPosition;
    s.pointerPosition = position;
    for (auto& t : s.touches)
        if (t.phase != TouchPhase::Ended) {
            // Deltas add up over the frame: moves from x 10 to 14 and then to 19 give 4 + 5 = 9.
            t.deltaPosition += delta;
            t.position = position;
            // Began survives until the next beginFrame(), so a finger that moves in its first
            // frame still reads as a new press.
            if (t.phase != TouchPhase::Began && glm::dot(delta, delta) > 0) t.phase = TouchPhase::Moved;
        }
}

void Input::feedTouch(int fingerId, TouchPhase phase, Vec2 position) {
    InputState& s = inputState();
    auto it = std::find_if(s.touches.begin(), s.touches.end(), [&](const Touch& t) { return t.fingerId == fingerId; });
    if (phase == TouchPhase::Began) {
        if (it == s.touches.end()) {
            s.touches.push_back({fingerId, position, Vec2(0), TouchPhase::Began});
        } else {
            *it = {fingerId, position, Vec2(0), TouchPhase::Began};
        }
        // A second finger is listed but does not take the pointer. If the first one lifts while
        // the second stays down, the pointer is free until another Began arrives.
        if (!s.pointerHeld) {
            s.pointerFinger = fingerId;
            s.pointerDown = s.pointerHeld = true;
            s.pointerPosition = position;
        }
        return;
    }
    // Events for an unlisted finger are ignored, for instance after reset() emptied the list in
    // mid-touch.
    if (it == s.touches.end()) return;
    it->deltaPosition += position - it->position;
    it->position = position;
    if (phase == TouchPhase::Moved) {
        if (it->phase != TouchPhase::Began) it->phase = TouchPhase::Moved;
    } else {
        it->phase = phase;
    }
    if (fingerId != s.pointerFinger) return;
    s.pointerPosition = position;
    if (phase == TouchPhase::Ended || phase == TouchPhase::Canceled) {
        s.pointerHeld = false;
        s.pointerUp = true;
        s.pointerFinger = -1;
    }
}

void Input::feedKey(Key k, bool down) {
    auto& key = inputState().keys[int(k)];
    // Repeated down events for a held key change nothing, so key repeat does not count as a new
    // press.
    if (down && !key.held) key.down = key.held = true;
    else if (!down && key.held) {
        key.held = false;
        key.up = true;
    }
}


// The pointer position, the stick radius and the screenPointOf hook keep their values.
void Input::reset() {
    InputState& s = inputState();
    s.pointerDown = s.pointerHeld = s.pointerUp = false;
    s.touches.clear();
    s.pointerFinger = -1;
    s.scriptedStick.reset();
    for (auto& k : s.keys) k = KeyState{false, false, false};
}

}  // namespace sl
