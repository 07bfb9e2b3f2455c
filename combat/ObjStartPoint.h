// The launch rotation every shooter hands to the spawner: `angle` degrees
// about the world up axis. The spawner puts it on the muzzle as its local
// rotation, so the shot leaves turned by `angle` from the muzzle's parent.
#pragma once

#include "platform/core/Math.h"

namespace game {

inline sl::Quat ObjStartPoint(float angle) { return sl::math::angleAxis(angle, sl::math::kUp); }

}  // namespace game
