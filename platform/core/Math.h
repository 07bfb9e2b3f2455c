// Vector, rotation and colour maths shared by the engine and the game.
//
// y is up, angles are in degrees, rotations are unit quaternions. Euler angles
// (x, y, z) build the rotation Ry * Rx * Rz (roll about z first, then pitch
// about x, then yaw about y), so an object's yaw is its Euler y.
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace sl {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

// RGBA, each channel in [0, 1].
struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    bool operator==(const Color&) const = default;
    static Color rgb(float r, float g, float b, float a = 1) { return {r, g, b, a}; }
};

namespace math {

inline constexpr float kEpsilonZero = 1e-10f;  // squared length under which a vector is zero
inline constexpr float kDegToRad = 0.017453292519943295f;
inline constexpr float kRadToDeg = 57.29577951308232f;

inline const Vec3 kUp{0, 1, 0};
inline const Vec3 kForward{0, 0, 1};
inline const Vec3 kRight{1, 0, 0};

inline bool isZero(const Vec3& v) { return glm::dot(v, v) < kEpsilonZero; }
// The vector scaled to length 1, or zero when it is (nearly) zero.
Vec3 normalized(const Vec3& v);
float magnitude(const Vec3& v);
// Angle between two vectors in degrees, 0 when either is (nearly) zero.
float angle(const Vec3& from, const Vec3& to);
Vec3 moveTowards(const Vec3& current, const Vec3& target, float maxDistance);
float moveTowards(float current, float target, float maxDelta);

Quat euler(const Vec3& degrees);
Quat euler(float x, float y, float z);
// Euler angles (degrees, each in [0, 360)) of a rotation; inverse of euler().
Vec3 eulerAngles(const Quat& q);
Quat angleAxis(float degrees, const Vec3& axis);
// Rotation that looks along `forward` with the given up hint (world up by default).
// A zero direction gives the identity.
Quat lookRotation(const Vec3& forward, const Vec3& up = kUp);
// Spherical interpolation along the shorter arc; t is clamped to [0, 1].
Quat slerp(const Quat& a, const Quat& b, float t);
// Rotates from `from` toward `to` by at most maxDegrees.
Quat rotateTowards(const Quat& from, const Quat& to, float maxDegrees);
float angle(const Quat& a, const Quat& b);
// Interpolates directions spherically and lengths linearly; t is clamped to [0, 1].
Vec3 slerp(const Vec3& a, const Vec3& b, float t);
Vec3 lerp(const Vec3& a, const Vec3& b, float t);
float lerp(float a, float b, float t);
float clamp01(float v);
float inverseLerp(float a, float b, float v);
// Delta between two angles in degrees, in (-180, 180].
float deltaAngle(float current, float target);

// Critically damped smoothing toward `target` with smoothing time `smoothTime`
// (clamped to >= 0.0001 s); `velocity` is kept by the caller between calls.
float smoothDamp(float current, float target, float& velocity, float smoothTime, float dt);
Vec3 smoothDamp(const Vec3& current, const Vec3& target, Vec3& velocity, float smoothTime, float dt);

// Rounds to the nearest integer, halves to the even neighbour (7.5 -> 8, 8.5 -> 8).
int roundToInt(float v);

Mat4 trs(const Vec3& position, const Quat& rotation, const Vec3& scale);

}  // namespace math
}  // namespace sl
