// The sun's shadow map: a depth texture rendered from the light over the
// region ShadowFit chose, of the size that region needs.
#pragma once

#include <epoxy/gl.h>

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

    // Gives the texture `size` texels per side (kept when it has them already;
    // the region's size changes only when the camera's view does).
    void resize(int size);

private:
    void allocate();

    int size_;
    GLuint texture_ = 0, fbo_ = 0;
};

}  // namespace sl::gl
