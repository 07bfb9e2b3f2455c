// The sun: a directional light shining along its object's forward axis (+z).
//
// The first enabled light of the scene (in scene order) with `shadows` on
// casts soft shadows (a shadow map filtered over several texels) over the
// `shadowDistance` nearest the camera; up to four lights add their colour
// times `intensity`. The scene's ambient light is the `ambientColor` of that
// first light: it lights every surface from all sides (a scene without a
// light is lit by a soft default).
#pragma once

#include "platform/core/Math.h"
#include "platform/scene/Component.h"

namespace sl {

class Light : public Component {
    SL_COMPONENT(Light)
public:
    Color color{1.0f, 0.97f, 0.92f, 1.0f};
    float intensity = 0.8f;
    bool shadows = true;
    float shadowStrength = 0.6f;   // 0: no darkening, 1: shadowed parts get ambient only
    float shadowDistance = 45.0f;  // world units from the camera covered by the shadow map
    Color ambientColor{0.42f, 0.45f, 0.52f, 1.0f};

    Vec3 direction() const { return transform().forward(); }
};

}  // namespace sl
