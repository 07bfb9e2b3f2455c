// A named picture for images: a region of a Texture2D, optionally 9-sliced.
//
// Images name their sprite by string (their `sprite` field):
//   ""                   no picture: a plain rectangle of the image colour
//   "circle", "ring", "rounded", "coin", "crosshair", "arrow", "hand"
//                        pictures drawn by code at start-up (BuiltinSprites)
//   "ui/hud:coin"        sprite "coin" of the sprite atlas at address "ui/hud"
// Sprites live as long as the program (built-ins) or their atlas's cache.
#pragma once

#include <string>

#include "platform/core/Math.h"
#include "platform/render/DrawList2D.h"

namespace sl::ui {

struct Sprite {
    std::string name;  // the name findSprite resolves to this sprite
    const Texture2D* texture = nullptr;
    Vec2 uvMin{0}, uvMax{1};   // top-left and bottom-right in the texture (v down)
    Vec2 pixelSize{0};         // size of the region in texture pixels
    Vec4 border{0};            // 9-slice margins in texture pixels: left, bottom, right, top
    // Border pixels are drawn this many reference units wide, so rounded corners
    // keep their radius whatever the widget's size.
    float borderUnitsPerPixel = 1;
    bool sliced() const { return border.x > 0 || border.y > 0 || border.z > 0 || border.w > 0; }
};

// nullptr for "" and for names that resolve to nothing (logged once per name).
const Sprite* findSprite(const std::string& name);

}  // namespace sl::ui
