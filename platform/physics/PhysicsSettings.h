// Project-wide physics settings: layer names, the layer collision matrix and gravity.
//
// Read from settings/physics.json in the asset folder (--assets DIR) when the
// engine context's first physics world is made (or earlier through get()), so
// layer names are known before templates put objects on them. Every PhysicsWorld reads the matrix live, so a change
// through setLayersCollide() applies from the next physics step on.
//
// File format:
//   { "gravity": [0, -9.81, 0],
//     "layers": ["Default", "TransparentFX", ...],     // index = layer, "" = unused
//     "ignoreCollisions": [["picked", "picked"], ...] } // pairs that never touch
// A file that cannot be read or parsed is reported with its path; the built-in
// layer names stay and every layer collides with every other.
#pragma once

#include <array>
#include <string>

#include "platform/core/Math.h"
#include "platform/scene/Layers.h"

namespace sl {

class PhysicsSettings {
public:
    // The current engine context's settings, loaded from the default path on first use.
    static PhysicsSettings& get();
    static std::string defaultPath();

    // Replaces the current settings by the file's; false (reported) when it is bad.
    bool load(const std::string& path);
    void resetToDefaults();

    bool layersCollide(int a, int b) const;
    void setLayersCollide(int a, int b, bool collide);
    // Layers that `layer` collides with.
    Layers::Mask collisionMask(int layer) const;

    Vec3 gravity{0.0f, -9.81f, 0.0f};

private:
    std::array<Layers::Mask, Layers::kCount> matrix_{};
};

}  // namespace sl
