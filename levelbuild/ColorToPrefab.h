// One entry of a colour map's legend: the pixel colour it stands for and the
// template placed on every pixel of that colour (empty: nothing is placed,
// the colour only marks money or enemy cells).
//
// Authored as {"color": [r, g, b, a], "prefab": "levels/pieces/crate"}; the
// channels are compared exactly with the map's pixels, which read as k / 255.
#pragma once

#include <string>

#include "platform/core/Math.h"
#include "platform/scene/Registry.h"

namespace game {

struct ColorToPrefab {
    sl::Color color{0, 0, 0, 0};
    std::string prefab;  // template address, may be empty
};

}  // namespace game

template <>
struct sl::FieldCodec<game::ColorToPrefab> {
    static std::string type() { return "ColorToPrefab"; }
    static Json save(const game::ColorToPrefab& v) {
        return Json{{"color", FieldCodec<Color>::save(v.color)}, {"prefab", v.prefab}};
    }
    static bool load(game::ColorToPrefab& v, const Json& j, const RefContext& ctx, std::string& err) {
        if (!j.is_object() || !j.contains("color")) {
            err = "expected {\"color\": [r, g, b, a], \"prefab\": address}";
            return false;
        }
        game::ColorToPrefab out;
        if (!FieldCodec<Color>::load(out.color, j["color"], ctx, err)) {
            err = "color: " + err;
            return false;
        }
        if (j.contains("prefab") && !j["prefab"].is_null() &&
            !FieldCodec<std::string>::load(out.prefab, j["prefab"], ctx, err)) {
            err = "prefab: " + err;
            return false;
        }
        v = std::move(out);
        return true;
    }
};
