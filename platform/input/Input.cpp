#include "platform/input/Input.h"

#include <algorithm>

namespace sl {

void Input::beginFrame() {
    pointerDown_ = false;
    pointerUp_ = false;
    for (auto& k : keys_) k.down = k.up = false;
    std::erase_if(touches_, [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; });
    for (auto& t : touches_) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = Vec2(0);
    }
}

void Input::feedPointer(bool down, Vec2 position) {
    Vec2 delta = position - pointerPosition_;
    pointerPosition_ = position;
    if (down && !pointerHeld_) {
        pointerDown_ = pointerHeld_ = true;
        touches_.clear();
        touches_.push_back({0, position, Vec2(0), TouchPhase::Began});
    } else if (!down && pointerHeld_) {
        pointerHeld_ = false;
        pointerUp_ = true;
        for (auto& t : touches_) {
            t.phase = TouchPhase::Ended;
            t.position = position;
            t.deltaPosition = delta;
        }
    }
}

void Input::feedPointerMove(Vec2 position) {
    Vec2 delta = position - pointerPosition_;
    pointerPosition_ = position;
    for (auto& t : touches_)
        if (t.phase != TouchPhase::Ended) {
            t.deltaPosition += delta;
            t.position = position;
            if (t.phase != TouchPhase::Began && glm::dot(delta, delta) > 0) t.phase = TouchPhase::Moved;
        }
}

void Input::feedTouch(int fingerId, TouchPhase phase, Vec2 position) {
    auto it = std::find_if(touches_.begin(), touches_.end(), [&](const Touch& t) { return t.fingerId == fingerId; });
    if (phase == TouchPhase::Began) {
        if (it == touches_.end()) {
            touches_.push_back({fingerId, position, Vec2(0), TouchPhase::Began});
        } else {
            *it = {fingerId, position, Vec2(0), TouchPhase::Began};
        }
        if (!pointerHeld_) {
            pointerFinger_ = fingerId;
            pointerDown_ = pointerHeld_ = true;
            pointerPosition_ = position;
        }
        return;
    }
    if (it == touches_.end()) return;
    it->deltaPosition += position - it->position;
    it->position = position;
    if (phase == TouchPhase::Moved) {
        if (it->phase != TouchPhase::Began) it->phase = TouchPhase::Moved;
    } else {
        it->phase = phase;
    }
    if (fingerId != pointerFinger_) return;
    pointerPosition_ = position;
    if (phase == TouchPhase::Ended || phase == TouchPhase::Canceled) {
        pointerHeld_ = false;
        pointerUp_ = true;
        pointerFinger_ = -1;
    }
}

void Input::feedKey(Key k, bool down) {
    auto& s = keys_[int(k)];
    if (down && !s.held) s.down = s.held = true;
    else if (!down && s.held) {
        s.held = false;
        s.up = true;
    }
}

void Input::reset() {
    pointerDown_ = pointerHeld_ = pointerUp_ = false;
    touches_.clear();
    pointerFinger_ = -1;
    scriptedStick.reset();
    for (auto& k : keys_) k = KeyState{false, false, false};
}

}  // namespace sl
