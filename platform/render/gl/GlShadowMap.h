// The sun's shadow map: a depth texture rendered from the light, fitted each
// frame around the part of the camera's view nearest the camera.
//
// The fit is a sphere around that slice of the view frustum, so the map's
// size does not change as the camera turns, and its centre is snapped to
// whole texels, so shadow edges do not crawl while the camera follows the hero.
#pragma once

#include <epoxy/gl.h>

#include "platform/core/Math.h"

namespace sl {
class Camera;
}

namespace sl::gl {

class ShadowMap {
public:
    explicit ShadowMap(int size);
    ~ShadowMap();
    ShadowMap(const ShadowMap&) = delete;
    ShadowMap& operator=(const ShadowMap&) = delete;

    int size() const { return size_; }
    GLuint texture() const { return texture_; }
    GLuint framebuffer() const { return fbo_; }

    // Light view-projection covering `camera`'s view out to `distance` for a
    // light shining along `direction`; `aspect` is the camera's width / height.
    Mat4 fit(const Camera& camera, float aspect, const Vec3& direction, float distance) const;

private:
    int size_;
    GLuint texture_ = 0, fbo_ = 0;
};

}  // namespace sl::gl
