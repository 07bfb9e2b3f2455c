// Renders small pictures of models for the interface: the heroes and guns of
// the catalogue screens, drawn from their templates on the CPU so that the
// same sources give the same bytes on every run.
//
// A picture is a square of `size` pixels: the model, lit like the game's
// daylight (sky ambient and one sun), over a round light backdrop, with
// everything outside the circle transparent. Each pixel averages
// `supersample` x `supersample` samples, so edges are smooth.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Math.h"

namespace sl {
class GameObject;
}

namespace portraits {

struct View {
    sl::Vec3 forward{0, 0, -1};  // the direction the camera looks along (world)
    // Fixed framing: the world point at the picture's centre and the world
    // length of half its side. With `fit`, both follow the model's bounds instead.
    sl::Vec3 centre{0};
    float halfExtent = 1;
    bool fit = false;
    float fitFraction = 0.8f;  // with `fit`: the bounds' diagonal over the picture's side
};

struct Picture {
    int size = 0;
    std::vector<std::uint8_t> rgba;  // size * size * 4, rows from the top
};

// Draws every enabled mesh renderer of the active objects at and below `model`.
Picture render(sl::GameObject& model, const View& view, int size, int supersample = 4);

}  // namespace portraits
