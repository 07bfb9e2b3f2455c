#include "platform/render/gl/GlShadowMap.h"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/render/Camera.h"

namespace sl::gl {

ShadowMap::ShadowMap(int size) : size_(size) {
    glGenTextures(1, &texture_);
    glBindTexture(GL_TEXTURE_2D, texture_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &fbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, texture_, 0);
    GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

ShadowMap::~ShadowMap() {
    glDeleteFramebuffers(1, &fbo_);
    glDeleteTextures(1, &texture_);
}

Mat4 ShadowMap::fit(const Camera& camera, float aspect, const Vec3& direction, float distance) const {
    const Transform& t = camera.transform();
    Vec3 eye = t.position(), fwd = t.forward(), right = t.right(), up = t.up();
    float nearD = std::max(camera.nearClip, 1e-3f);
    float farD = std::max(nearD + 0.1f, std::min(camera.farClip, distance));
    Vec3 corners[8];
    int k = 0;
    for (float d : {nearD, farD}) {
        float h = camera.orthographic ? camera.orthographicSize
                                      : d * std::tan(glm::radians(std::clamp(camera.fieldOfView, 1.0f, 179.0f)) * 0.5f);
        float w = h * aspect;
        for (float sy : {-1.0f, 1.0f})
            for (float sx : {-1.0f, 1.0f}) corners[k++] = eye + fwd * d + right * (sx * w) + up * (sy * h);
    }
    Vec3 centre(0);
    for (const Vec3& c : corners) centre += c * 0.125f;
    float radius = 0;
    for (const Vec3& c : corners) radius = std::max(radius, glm::length(c - centre));
    radius = std::ceil(radius * 4.0f) / 4.0f;

    Vec3 dir = math::isZero(direction) ? Vec3(0, -1, 0) : glm::normalize(direction);
    Vec3 hint = std::abs(dir.y) > 0.99f ? Vec3(0, 0, 1) : Vec3(0, 1, 0);
    // Casters up to this far behind the fitted sphere (tall walls, the sky
    // side of the level) still throw shadows into it.
    const float behind = 60.0f;
    Mat4 view = glm::lookAt(centre - dir * (radius + behind), centre, hint);
    Mat4 proj = glm::ortho(-radius, radius, -radius, radius, 0.0f, 2 * radius + behind);
    Mat4 vp = proj * view;
    Vec4 origin = vp * Vec4(0, 0, 0, 1);
    float texels = float(size_) * 0.5f;
    Vec2 o(origin.x * texels, origin.y * texels);
    Vec2 snap = (glm::round(o) - o) / texels;
    proj[3][0] += snap.x;
    proj[3][1] += snap.y;
    return proj * view;
}

}  // namespace sl::gl
