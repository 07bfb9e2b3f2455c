// Where the sun's shadow map goes each frame: around the part of the camera's
// view that can show a shadow, and no wider.
//
// A shadow only shows on something that receives it, so the camera's view
// volume (out to the light's shadow distance) is first cut down to the
// heights the visible receivers span (the floor up to the tops of the walls
// and heads). The map covers that cut volume as seen from the sun, square,
// at a fixed density of texels per world unit: the follow camera's view of a
// level needs a 512 map where a fit around the whole frustum needed 1024 for
// a coarser picture. Casters up to `kCastersBehind` units towards the sun
// from the covered part still throw their shadows into it.
//
// Stable while the camera follows the hero: the map turns with the sun only,
// its side grows in whole steps of `kExtentStep` units, and its centre is
// snapped to whole texels, so shadow edges do not crawl from frame to frame.
// No GL here; the renderer draws the map.
#pragma once

#include <array>

#include "platform/core/Math.h"

namespace sl {

class Camera;

struct ShadowDensity {
    float texelsPerUnit = 16.0f;
    int minSize = 256;   // texels per side
    int maxSize = 1024;  // the renderer's limit; a wider region gets fewer texels per unit
};

struct ShadowFit {
    bool any = false;      // false: no receiver in view, no shadow pass this frame
    Mat4 viewProj{1};      // world to the map's clip space
    int size = 0;          // texels per side the region needs: a power of two in the density's limits
    float extent = 0.0f;   // world units the map's side covers
};

constexpr float kCastersBehind = 60.0f;
constexpr float kExtentStep = 2.0f;

// The eight corners of `camera`'s view volume from its near plane out to
// min(far clip, `distance`): near plane first, each plane's corners
// bottom-left, bottom-right, top-left, top-right. `aspect` is width / height.
std::array<Vec3, 8> viewCorners(const Camera& camera, float aspect, float distance);

// The fit for a sun shining along `direction` (any length but zero; zero
// means straight down) over the view volume `corners` cut to
// `receiversLow` <= y <= `receiversHigh`. No fit (any == false) when the cut
// is empty or the range is (low > high).
ShadowFit fitShadow(const std::array<Vec3, 8>& corners, const Vec3& direction, float receiversLow,
                    float receiversHigh, const ShadowDensity& density = {});

}  // namespace sl
