// The sun: a directional light shining along its object's forward axis (+z).
//
// The first enabled light of the scene (in scene order) is the sun: with
// `shadows` on it casts soft shadows (a shadow map filtered over several
// texels) over the `shadowDistance` nearest the camera, and its `ambientColor`
// is the scene's ambient light, lighting every surface from all sides. Up to
// four lights add their colour times `intensity`; later ones cast no shadows.
// A scene without a light is lit by a soft default ambient.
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
