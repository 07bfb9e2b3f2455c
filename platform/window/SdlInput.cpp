/*
 * Converts each SDL event to drawable pixels or a key and feeds it straight to Input. Mouse
 * positions arrive in window points with y down, so they need the scales kept by setSizes; finger
 * positions arrive as fractions of the window and need only the drawable size. Call setSizes
 * before handling events and after each resize.
 */
#include "platform/window/SdlInput.h"

#include <algorithm>

#include "platform/input/Input.h"

namespace sl::window {

// Sizes are held at 1 or more, which avoids a division by zero for an empty window. A 540 x 960
// window with a 1080 x 1920 drawable scales by 2, so a click at (100, 200) becomes (200, 1520).
void SdlInput::setSizes(int windowWidth, int windowHeight, int drawableWidth, int drawableHeight) {
    drawW_ = std::max(1, drawableWidth);
    drawH_ = std::max(1, drawableHeight);
    sx_ = float(drawW_) / float(std::max(1, windowWidth));
    sy_ = float(drawH_) / float(std::max(1, windowHeight));
}

// Gives a finger the same small index for as long as it is down. With fingers 1 and 2 down,
// lifting 1 frees that index for the next touch. Returns -1 for an unknown finger unless create is
// set.
int SdlInput::fingerIndex(SDL_FingerID id, bool create) {
    if (auto it = fingers_.find(id); it != fingers_.end()) return it->second;
    if (!create) return -1;
    // Lowest free index from 1: the mouse keeps finger 0.
    int index = 1;
    while (std::any_of(fingers_.begin(), fingers_.end(), [&](const auto& f) { return f.second == index; })) ++index;
    fingers_[id] = index;
    return index;
}

void SdlInput::handle(const SDL_Event& e) {
    auto mouse = [&](int x, int y) { return Vec2(float(x) * sx_, float(drawH_) - float(y) * sy_); };
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
            Input::feedPointer(e.type == SDL_MOUSEBUTTONDOWN, mouse(e.button.x, e.button.y));
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) break;
            Input::feedPointerMove(mouse(e.motion.x, e.motion.y));
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            bool down = e.type == SDL_FINGERDOWN;
            int index = fingerIndex(e.tfinger.fingerId, down);
            // A move or release whose press was not seen here is dropped.
            if (index < 0) break;
            Vec2 p(e.tfinger.x * float(drawW_), (1.0f - e.tfinger.y) * float(drawH_));
            TouchPhase phase = down ? TouchPhase::Began : e.type == SDL_FINGERUP ? TouchPhase::Ended : TouchPhase::Moved;
            Input::feedTouch(index, phase, p);
            // Erased only after the Ended touch is fed, which still needs the index.
            if (e.type == SDL_FINGERUP) fingers_.erase(e.tfinger.fingerId);
            break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            bool down = e.type == SDL_KEYDOWN;
            switch (e.key.keysym.scancode) {
                case SDL_SCANCODE_SPACE: Input::feedKey(Key::Space, down); break;
                case SDL_SCANCODE_ESCAPE:
                case SDL_SCANCODE_AC_BACK: Input::feedKey(Key::Escape, down); break;
                case SDL_SCANCODE_F11: Input::feedKey(Key::F11, down); break;
                case SDL_SCANCODE_F3: Input::feedKey(Key::F3, down); break;
                default: break;
            }
            break;
        }
        default: break;
    }
}

}  // namespace sl::window
