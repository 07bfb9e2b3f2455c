// How in-world interface elements find the screen: the hook the renderer sets.
//
// The renderer side (which owns cameras) assigns worldToScreen() once it can
// project through the active camera. Given a world position it returns the
// screen point in pixels (origin bottom-left, y up), how many pixels one
// world unit spans at that depth, and the distance from the camera; nullopt
// when the point is behind the camera or no camera is active. While the hook
// is empty, in-world texts are not drawn.
#pragma once

#include <functional>
#include <optional>

#include "platform/core/Math.h"

namespace sl::ui {

struct ScreenPoint {
    Vec2 position{0};
    float pixelsPerUnit = 0;  // <= 0: unknown; sizes then fall back to canvas units
    float depth = 0;          // distance from the camera, for back-to-front order
};

using WorldToScreen = std::function<std::optional<ScreenPoint>(const Vec3& world)>;

struct WorldProjection {
    // The current engine context's hook (EngineContext.cpp).
    static WorldToScreen& worldToScreen();
};

}  // namespace sl::ui
