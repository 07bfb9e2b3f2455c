// A keyframed pose animation for a skeleton of named bones, with timed events.
//
// Loaded from JSON under assets/ by the Animator's controller:
//   {
//     "duration": 0.5,            seconds, > 0
//     "loop": true,               default for states that do not say
//     "bones": {
//       "thigh_L": {
//         "rotation": [[t, ex, ey, ez], ...],   local Euler degrees, blended as quaternions
//         "position": [[t, x, y, z], ...],      local position
//         "scale": [[t, x, y, z], ...],         local scale
//         "color": [[t, r, g, b, a], ...]       colour of the object's widget graphic
//       }
//     },
//     "events": [ {"time": 0.25, "function": "AttackPlayer", "args": []} ]
//   }
// Keys are sorted by time on load; before the first key the first value holds,
// after the last key the last one. A bone may have any of the curves; a
// curve it lacks leaves that channel at the bone's rest value. Bones are
// matched by object name, so any character whose joints carry these names can
// play the clip. On an interface widget (see Animator) "position" is the
// widget's anchored position in reference units.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/Math.h"

namespace sl {

struct AnimationEvent {
    float time = 0;  // seconds from the clip's start
    std::string function;
    nlohmann::json args = nlohmann::json::array();
};

class AnimationClip {
public:
    struct RotationKey {
        float time;
        Quat value;
    };
    struct PositionKey {
        float time;
        Vec3 value;
    };
    struct ColorKey {
        float time;
        Vec4 value;  // r, g, b, a
    };
    struct BoneCurves {
        std::vector<RotationKey> rotation;
        std::vector<PositionKey> position;
        std::vector<PositionKey> scale;
        std::vector<ColorKey> color;
    };

    std::string name;
    float duration = 1.0f;
    bool loop = false;
    std::map<std::string, BoneCurves> bones;
    std::vector<AnimationEvent> events;  // sorted by time

    // Parses a clip; nullptr with `errors` filled (prefixed by `name`) when malformed.
    static std::shared_ptr<const AnimationClip> fromJson(const nlohmann::json& doc, const std::string& name,
                                                         std::vector<std::string>& errors);
    // Loads and caches a clip by asset path ("anim/walk", ".json" optional);
    // nullptr and a logged error when missing or malformed.
    static std::shared_ptr<const AnimationClip> load(const std::string& path);
    static void clearCache();

    // Curve values at `time` seconds (not wrapped: callers wrap looping time).
    std::optional<Quat> sampleRotation(const BoneCurves& curves, float time) const;
    std::optional<Vec3> samplePosition(const BoneCurves& curves, float time) const;
    std::optional<Vec3> sampleScale(const BoneCurves& curves, float time) const;
    std::optional<Color> sampleColor(const BoneCurves& curves, float time) const;
};

}  // namespace sl
