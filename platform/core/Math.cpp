/*
 * Computes vector, rotation and smoothing results on top of glm without keeping state;
 * smoothDamp's velocity belongs to the caller. Angles are converted between degrees and radians
 * around the trigonometric calls. Thresholds and clamps catch zero lengths and rounding errors
 * before a division or acos can produce NaN. Some helpers build on others: rotateTowards, for one,
 * measures with angle() and moves with slerp().
 */
#include "platform/core/Math.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

namespace sl::math {

Vec3 normalized(const Vec3& v) {
    float m = magnitude(v);
    return m > 1e-5f ? v / m : Vec3(0);
}

float magnitude(const Vec3& v) { return std::sqrt(glm::dot(v, v)); }

float angle(const Vec3& from, const Vec3& to) {
    double denom = std::sqrt(double(glm::dot(from, from)) * double(glm::dot(to, to)));
    if (denom < 1e-15) return 0.0f;
    double c = std::clamp(double(glm::dot(from, to)) / denom, -1.0, 1.0);
    return float(std::acos(c) * 57.29577951308232);
}

Vec3 moveTowards(const Vec3& current, const Vec3& target, float maxDistance) {
    Vec3 d = target - current;
    float sq = glm::dot(d, d);
    // Equal points must return here, as the division below would be 0 / 0. A negative distance
    // skips the snap and moves away from the target.
    if (sq == 0.0f || (maxDistance >= 0 && sq <= maxDistance * maxDistance)) return target;
    return current + d / std::sqrt(sq) * maxDistance;
}

float moveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}

Quat euler(const Vec3& d) { return euler(d.x, d.y, d.z); }

Quat euler(float x, float y, float z) {
    Quat qx = glm::angleAxis(x * kDegToRad, Vec3(1, 0, 0));
    Quat qy = glm::angleAxis(y * kDegToRad, Vec3(0, 1, 0));
    Quat qz = glm::angleAxis(z * kDegToRad, Vec3(0, 0, 1));
    // The rightmost factor acts first; eulerAngles() relies on this order.
    return glm::normalize(qy * qx * qz);
}

// fmod keeps the sign of its input, so -90 needs the added turn to become 270. Values a hair under
// 360 become 0, so noise around zero does not read as a full turn.
static float wrap360(float a) {
    a = std::fmod(a, 360.0f);
    if (a < 0) a += 360.0f;
    if (a >= 360.0f - 1e-4f) a = 0.0f;
    return a;
}

Vec3 eulerAngles(const Quat& qIn) {
    // Rotation matrix of Ry*Rx*Rz: m[2][1] (row 1, col 2 in row-major) = -sin(x).
    Quat q = glm::normalize(qIn);
    glm::mat3 m = glm::mat3_cast(q);  // column-major: m[col][row]
    float sx = -m[2][1];
    sx = std::clamp(sx, -1.0f, 1.0f);
    float x, y, z;
    // Near a pitch of 90 degrees both atan2 calls would get arguments close to 0. At pitch 90, yaw
    // 30 with roll 10 comes back as yaw 20, roll 0.
    if (std::fabs(sx) < 0.99999f) {
        x = std::asin(sx);
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Gimbal lock: fold roll into yaw.
        x = sx > 0 ? 1.5707963f : -1.5707963f;
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0;
    }
    return {wrap360(x * kRadToDeg), wrap360(y * kRadToDeg), wrap360(z * kRadToDeg)};
}

Quat angleAxis(float degrees, const Vec3& axis) {
    return glm::angleAxis(degrees * kDegToRad, normalized(axis));
}

Quat lookRotation(const Vec3& forwardIn, const Vec3& upIn) {
    if (isZero(forwardIn)) return Quat(1, 0, 0, 0);
    Vec3 f = normalized(forwardIn);
    Vec3 r = glm::cross(upIn, f);
    // Normalising a zero cross product would give NaN. For forward (0, 1, 0) with the default up,
    // the fallback ends with right (0, 0, 1) and up (1, 0, 0).
    if (glm::dot(r, r) < 1e-12f) {
        // Looking straight along the up hint: pick any perpendicular right axis.
        r = glm::cross(std::fabs(f.x) < 0.9f ? Vec3(1, 0, 0) : Vec3(0, 0, 1), f);
        r = glm::cross(f, r);
        r = glm::cross(r, f);
    }
    r = glm::normalize(r);
    Vec3 u = glm::cross(f, r);
    glm::mat3 m(r, u, f);  // columns: right, up, forward
    return glm::normalize(glm::quat_cast(m));
}

Quat slerp(const Quat& a, const Quat& bIn, float t) {
    t = clamp01(t);
    Quat b = bIn;
    // q and -q are the same rotation; flipping the sign picks the shorter way round.
    if (glm::dot(a, b) < 0) b = -b;
    return glm::normalize(glm::slerp(a, b, t));
}

float angle(const Quat& a, const Quat& b) {
    float d = std::min(std::fabs(glm::dot(glm::normalize(a), glm::normalize(b))), 1.0f);
    // Rotations less than about 0.16 degrees apart count as equal, and rotateTowards() then
    // returns its target.
    return d > 1.0f - 1e-6f ? 0.0f : 2.0f * std::acos(d) * kRadToDeg;
}

Quat rotateTowards(const Quat& from, const Quat& to, float maxDegrees) {
    float a = angle(from, to);
    if (a == 0.0f) return to;
    return slerp(from, to, std::min(1.0f, maxDegrees / a));
}

Vec3 slerp(const Vec3& a, const Vec3& b, float t) {
    t = clamp01(t);
    float la = magnitude(a), lb = magnitude(b);
    if (la < 1e-6f || lb < 1e-6f) return lerp(a, b, t);
    Vec3 na = a / la, nb = b / lb;
    float c = std::clamp(glm::dot(na, nb), -1.0f, 1.0f);
    float theta = std::acos(c);
    float len = la + (lb - la) * t;
    if (theta < 1e-5f) return normalized(lerp(na, nb, t)) * len;
    Vec3 axisDir;
    if (3.14159f - theta < 1e-4f) {
        // Opposite directions: turn about any perpendicular axis.
        Vec3 perp = glm::cross(na, std::fabs(na.x) < 0.9f ? Vec3(1, 0, 0) : Vec3(0, 1, 0));
        Quat q = glm::angleAxis(theta * t, glm::normalize(perp));
        return (q * na) * len;
    }
    // The division by s is why nearly equal and opposite directions returned earlier. From (2, 0,
    // 0) to (0, 4, 0) at t 0.5, the length is 3 and the result about (2.12, 2.12, 0).
    float s = std::sin(theta);
    axisDir = (std::sin((1 - t) * theta) / s) * na + (std::sin(t * theta) / s) * nb;
    return normalized(axisDir) * len;
}

Vec3 lerp(const Vec3& a, const Vec3& b, float t) { t = clamp01(t); return a + (b - a) * t; }
float lerp(float a, float b, float t) { t = clamp01(t); return a + (b - a) * t; }
float clamp01(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }
float inverseLerp(float a, float b, float v) { return a == b ? 0.0f : clamp01((v - a) / (b - a)); }

// From 350 to 10 the difference is -340, which becomes 20; from 10 to 350 it is 340, which becomes
// -20.
float deltaAngle(float current, float target) {
    float d = std::fmod(target - current, 360.0f);
    if (d < 0) d += 360.0f;
    if (d > 180.0f) d -= 360.0f;
    return d;
}

float smoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * dt;
    // Approximates exp(-x) and stays in (0, 1] for dt >= 0, so a long frame cannot make the motion
    // blow up. With smoothTime 0.5 and dt 0.02, x is 0.08 and k about 0.923.
    float k = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float c = current - target;
    float t = (velocity + omega * c) * dt;
    velocity = (velocity - omega * t) * k;
    float out = target + (c + t) * k;
    // Catches a step that passed the target; it lands there with velocity 0 instead of swinging
    // back.
    if ((target - current > 0.0f) == (out > target)) {
        out = target;
        velocity = dt > 0 ? (out - target) / dt : 0.0f;
    }
    return out;
}

Vec3 smoothDamp(const Vec3& current, const Vec3& target, Vec3& velocity, float smoothTime, float dt) {
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * dt;
    float k = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    Vec3 c = current - target;
    Vec3 t = (velocity + omega * c) * dt;
    velocity = (velocity - omega * t) * k;
    Vec3 out = target + (c + t) * k;
    // A positive dot product means the step went beyond the target, and all three components then
    // stop together.
    if (glm::dot(target - current, out - target) > 0.0f) {
        out = target;
        velocity = dt > 0 ? (out - target) / dt : Vec3(0);
    }
    return out;
}

int roundToInt(float v) { return int(std::nearbyint(v)); }

// Scale acts first, then rotation, then translation: (1, 0, 0) with scale 2, yaw 90 and position
// (0, 0, 5) ends at (0, 0, 3).
Mat4 trs(const Vec3& p, const Quat& r, const Vec3& s) {
    Mat4 m = glm::translate(Mat4(1.0f), p) * glm::mat4_cast(r);
    return glm::scale(m, s);
}

}  // namespace sl::math
