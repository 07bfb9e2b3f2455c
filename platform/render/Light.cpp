/*
 * Registers the light's fields by name, which ties them to authored data; no lighting is computed
 * here.
 */
#include "platform/render/Light.h"

namespace sl {

SL_REGISTER(Light) {
    c.field("color", &Light::color);
    c.field("intensity", &Light::intensity);
    c.field("shadows", &Light::shadows);
    c.field("shadowStrength", &Light::shadowStrength);
    c.field("shadowDistance", &Light::shadowDistance);
    c.field("ambientColor", &Light::ambientColor);
}

}  // namespace sl
