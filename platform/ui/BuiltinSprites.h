// Pictures the interface draws by code because no artwork exists for them:
// "circle" (filled disc), "ring" (joystick base), "rounded" (9-sliced panel
// with rounded corners), "coin" (gold coin icon, its own colours),
// "crosshair" (aim mode), "arrow" and "hand" (drag hint), "white" (a plain
// square, for code that wants a sprite anyway).
//
// All are white shapes with anti-aliased alpha (except the coin), so an
// image's colour tints them. They are rasterised once, on first use, into
// one texture owned here.
#pragma once

#include <string>

#include "platform/ui/Sprite.h"

namespace sl::ui {

const Sprite* builtinSprite(const std::string& name);

}  // namespace sl::ui
