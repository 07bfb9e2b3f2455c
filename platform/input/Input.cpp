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
    scriptedStick.reset();
    for (auto& k : keys_) k = KeyState{false, false, false};
}

}  // namespace sl
