// How the ad placements show their ad objects in state dumps: the state of
// the ad a field holds ("loading", "loaded", "shown", ...) or null.
#pragma once

#include <memory>

#include "platform/scene/Registry.h"
#include "platform/services/Ads.h"

namespace game {

inline sl::Json adState(const std::shared_ptr<sl::Ad>& ad) {
    if (!ad) return sl::Json();
    switch (ad->state()) {
        case sl::Ad::State::Created: return "created";
        case sl::Ad::State::Loading: return "loading";
        case sl::Ad::State::Loaded: return "loaded";
        case sl::Ad::State::Failed: return "failed";
        case sl::Ad::State::Showing: return "showing";
        case sl::Ad::State::Shown: return "shown";
        case sl::Ad::State::Destroyed: return "destroyed";
    }
    return sl::Json();
}

}  // namespace game
