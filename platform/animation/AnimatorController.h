// The state machine an Animator runs: boolean parameters, states playing
// clips, and the transitions between them. Shared, read-only, loaded from JSON
// under assets/:
//   {
//     "parameters": ["isWalking", {"name": "isIdle", "default": true}],
//     "defaultState": "idle",                  first state when omitted
//     "states": [
//       {"name": "idle", "clip": "anim/idle", "loop": true, "speed": 1}
//     ],                                       "loop" defaults to the clip's, "speed" to 1;
//                                              a state without "clip" holds still for 1 s
//     "transitions": [
//       {"from": "idle", "to": "walk",         "from": "any" leaves any state (checked first)
//        "conditions": [{"parameter": "isWalking", "value": true}],   all must hold
//        "exitTime": 0.9,                      optional: normalised state time (1 = one
//                                              pass of the clip, 2 = two loops) before which
//                                              the transition waits
//        "duration": 0.15,                     cross-fade seconds, default 0
//        "canTransitionToSelf": false}         any-state transitions only, default false
//     ]
//   }
// Transitions out of a state are tried in file order, after the any-state ones;
// the first whose conditions and exit time hold is taken.
#pragma once

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/animation/AnimationClip.h"

namespace sl {

class AnimatorController {
public:
    static constexpr int kAnyState = -1;

    struct Parameter {
        std::string name;
        bool defaultValue = false;
    };
    struct State {
        std::string name;
        std::string clipPath;
        std::shared_ptr<const AnimationClip> clip;  // null for an empty state or a clip that failed
        bool loop = false;
        float speed = 1.0f;  // >= 0
        float length() const { return clip ? clip->duration : 1.0f; }
    };
    struct Condition {
        int parameter = 0;
        bool value = true;
    };
    struct Transition {
        int from = kAnyState;
        int to = 0;
        std::vector<Condition> conditions;
        std::optional<float> exitTime;
        float duration = 0.0f;
        bool canTransitionToSelf = false;
    };

    std::string name;
    std::vector<Parameter> parameters;
    std::vector<State> states;
    std::vector<Transition> transitions;
    int defaultState = 0;
    // Every bone some state's clip animates (what an Animator binds).
    std::set<std::string> boneNames;

    // Parses and loads the clips it names; nullptr with `errors` filled when malformed.
    static std::shared_ptr<const AnimatorController> fromJson(const nlohmann::json& doc, const std::string& name,
                                                              std::vector<std::string>& errors);
    // Loads and caches by asset path (".json" optional); nullptr and a logged error when bad.
    static std::shared_ptr<const AnimatorController> load(const std::string& path);
    static void clearCache();

    int stateIndex(const std::string& stateName) const;
    int parameterIndex(const std::string& parameterName) const;
};

}  // namespace sl
