/*
 * Turns a camera's fields and its object's placement into matrices, and uses them to go from world
 * to screen and back. Both screenPointToRay and worldToScreenPoint go through viewProjection, so
 * picking agrees with the projected picture, including viewOffset and lensShift. Nothing is
 * cached: each call reads the transform, the fields and the Screen size afresh.
 */
#include "platform/render/Camera.h"

#include <glm/gtc/matrix_transform.hpp>

#include "platform/input/Input.h"
#include "platform/scene/Scene.h"

namespace sl {

SL_REGISTER(Camera) {
    c.field("fieldOfView", &Camera::fieldOfView);
    c.field("nearClip", &Camera::nearClip);
    c.field("farClip", &Camera::farClip);
    c.field("depth", &Camera::depth);
    c.field("clearFlags", &Camera::clearFlags);
    c.field("backgroundColor", &Camera::backgroundColor);
    c.field("cullingMask", &Camera::cullingMask);
    c.field("orthographic", &Camera::orthographic);
    c.field("orthographicSize", &Camera::orthographicSize);
    c.field("useOcclusionCulling", &Camera::useOcclusionCulling);
    c.field("viewOffset", &Camera::viewOffset);
    c.field("lensShift", &Camera::lensShift);
}

namespace {
float screenAspect() { return Screen::height() > 0 ? float(Screen::width()) / float(Screen::height()) : 1.0f; }
}  // namespace

Vec3 Camera::eyePosition() const { return transform().position() + viewOffset; }

Mat4 Camera::viewMatrix() const {
    // Our forward is +z while GL looks down -z: mirror z after the inverse placement.
    const Transform& t = transform();
    // The object's scale is left out, so scaling the object does not stretch the picture.
    Mat4 world = math::trs(eyePosition(), t.rotation(), Vec3(1));
    return glm::scale(Mat4(1), Vec3(1, 1, -1)) * glm::inverse(world);
}

Mat4 Camera::projectionMatrix(float aspect) const {
    float n = std::max(nearClip, 1e-4f), f = std::max(farClip, n + 1e-3f);
    // Applied after the projection, the shift is multiplied by w and survives the divide as a
    // constant: y -0.2 on a 1000 pixel high screen moves everything down 100 pixels at any depth.
    const Mat4 shift = glm::translate(Mat4(1), Vec3(lensShift, 0));
    if (orthographic) {
        float h = orthographicSize, w = h * aspect;
        return shift * glm::ortho(-w, w, -h, h, n, f);
    }
    return shift * glm::perspective(glm::radians(std::clamp(fieldOfView, 1.0f, 179.0f)), aspect, n, f);
}

Mat4 Camera::viewProjection() const { return projectionMatrix(screenAspect()) * viewMatrix(); }

Vec3 Camera::worldToScreenPoint(const Vec3& world) const {
    Vec4 clip = viewProjection() * Vec4(world, 1);
    // Taking viewOffset off the point equals adding it to the eye, so z is measured from the
    // viewpoint drawn from.
    Vec3 local = transform().inverseTransformPoint(world - viewOffset);
    // In perspective, w is near zero for a point level with the eye, and the divide would blow up.
    if (std::abs(clip.w) < 1e-8f) return {0, 0, local.z};
    Vec3 ndc = Vec3(clip) / clip.w;
    return {(ndc.x * 0.5f + 0.5f) * float(Screen::width()), (ndc.y * 0.5f + 0.5f) * float(Screen::height()), local.z};
}

float Camera::pixelsPerUnitAt(float distance) const {
    const float height = float(Screen::height());
    if (orthographic) return orthographicSize > 0 ? height / (2 * orthographicSize) : 0.0f;
    // With 60 degrees, 1080 pixels and distance 10 this gives 1080 / (20 * 0.577), about 93.5
    // pixels per unit.
    const float halfView = std::tan(glm::radians(std::clamp(fieldOfView, 1.0f, 179.0f)) / 2);
    return distance > 0 ? height / (2 * distance * halfView) : 0.0f;
}

Ray Camera::screenPointToRay(Vec2 screen) const {
    Mat4 inv = glm::inverse(viewProjection());
    Vec2 ndc{screen.x / float(std::max(1, Screen::width())) * 2 - 1, screen.y / float(std::max(1, Screen::height())) * 2 - 1};
    // Depths -1 and 1 are the near and far planes, so the ray starts on the near plane, not at the
    // eye.
    Vec4 a = inv * Vec4(ndc, -1, 1), b = inv * Vec4(ndc, 1, 1);
    Vec3 pa = Vec3(a) / a.w, pb = Vec3(b) / b.w;
    return {pa, math::normalized(pb - pa)};
}

Camera* Camera::main() {
    Scene* s = Scene::current();
    if (!s) return nullptr;
    Camera* first = nullptr;
    Camera* tagged = nullptr;
    s->visitInOrder([&](GameObject& o) {
        if (!o.activeInHierarchy()) return false;
        auto* c = o.getComponent<Camera>();
        if (!c || !c->enabled()) return false;
        if (o.tag == "MainCamera") tagged = c;
        if (!first) first = c;
        return tagged != nullptr;
    });
    return tagged ? tagged : first;
}

}  // namespace sl
