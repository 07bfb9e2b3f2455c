// Turns SDL events into Input state (platform/input/Input.h).
//
// The mouse is finger 0 (left button); touch-screen fingers are touches, the
// first one down also drives the pointer. Positions become pixels of the
// drawable with the origin at the bottom-left, y up. Keys: Space, Escape (also
// a phone's Back button) and F11. SDL's mouse events synthesised from touches
// are ignored so a tap is not counted twice.
#pragma once

#include <cstdint>
#include <map>

#include <SDL.h>

namespace sl::window {

class SdlInput {
public:
    // Window size in screen points and drawable size in pixels (they differ on
    // high-density screens).
    void setSizes(int windowWidth, int windowHeight, int drawableWidth, int drawableHeight);
    void handle(const SDL_Event& event);

private:
    int fingerIndex(SDL_FingerID id, bool create);
    float sx_ = 1, sy_ = 1;
    int drawW_ = 1, drawH_ = 1;
    std::map<SDL_FingerID, int> fingers_;
};

}  // namespace sl::window
