// Rotation conventions, smoothing and rounding against hand-computed values.
#include <gtest/gtest.h>

#include "support/CallerLine.h"

#include "platform/core/Math.h"
#include "platform/core/Random.h"

namespace sl {
namespace {

void expectVec(const Vec3& a, const Vec3& b, float eps = 1e-4f, SL_CALLER) {
    SL_TRACE_CALLER;
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

TEST(Math, EulerTurnsAboutZThenXThenY) {
    // Yaw 90: forward (+z) becomes +x.
    expectVec(math::euler(0, 90, 0) * math::kForward, {1, 0, 0});
    // Pitch 90: forward tips down to -y.
    expectVec(math::euler(90, 0, 0) * math::kForward, {0, -1, 0});
    // Roll first: (z=90 then y=90) takes +x to +y then stays (+y is the yaw axis).
    expectVec(math::euler(0, 90, 90) * Vec3(1, 0, 0), {0, 1, 0});
    // Pitch then yaw: up (+y) pitched 90 about x is +z, then yaw 90 gives +x.
    expectVec(math::euler(90, 90, 0) * math::kUp, {1, 0, 0});
}

TEST(Math, EulerAnglesRoundTrip) {
    // Angles are given within 0 to 360, so 350 stands for -10.
    for (Vec3 e : {Vec3(10, 20, 30), Vec3(0, 270, 0), Vec3(350, 45, 5), Vec3(0, 0, 0)}) {
        Vec3 back = math::eulerAngles(math::euler(e));
        // The rotations are compared by what they do to two axes, not by their angles, because
        // different angle triples can describe the same rotation. Forward and up together fix a
        // rotation completely.
        expectVec(math::euler(back) * math::kForward, math::euler(e) * math::kForward);
        expectVec(math::euler(back) * math::kUp, math::euler(e) * math::kUp);
    }
    // Angles are reported as positive values, so a yaw of -90 comes back as 270.
    EXPECT_NEAR(math::eulerAngles(math::euler(0, -90, 0)).y, 270.0f, 1e-3f);
}

TEST(Math, LookRotationAlongDirectionWithWorldUp) {
    expectVec(math::lookRotation({1, 0, 0}) * math::kForward, {1, 0, 0});
    expectVec(math::lookRotation({1, 0, 0}) * math::kUp, {0, 1, 0});
    // The direction need not be a unit vector; its length of 3 has no effect on the result.
    expectVec(math::lookRotation({0, 0, -3}) * math::kForward, {0, 0, -1});
    // A zero direction has no heading, and the result leaves forward where it was.
    expectVec(math::lookRotation({0, 0, 0}) * math::kForward, {0, 0, 1});
    // Looking straight up is parallel to the world up axis, so that axis cannot settle the roll.
    // Only forward is checked here.
    expectVec(math::lookRotation({0, 1, 0}) * math::kForward, {0, 1, 0});
}

TEST(Math, AngleBetweenVectors) {
    EXPECT_NEAR(math::angle(Vec3(1, 0, 0), Vec3(0, 0, 1)), 90.0f, 1e-4f);
    EXPECT_NEAR(math::angle(Vec3(1, 0, 0), Vec3(-2, 0, 0)), 180.0f, 1e-4f);
    // The angle to a zero vector is undefined; the rule here is 0, not NaN.
    EXPECT_EQ(math::angle(Vec3(0), Vec3(1, 0, 0)), 0.0f);
}

TEST(Math, SmoothDampMatchesHandComputedStep) {
    // T = 0.3, dt = 0.025: omega = 6.6667, x = 0.16667,
    // k = 1 / (1 + x + 0.48 x^2 + 0.235 x^3) = 0.84426...
    float v = 0;
    float out = math::smoothDamp(0.0f, 10.0f, v, 0.3f, 0.025f);
    const double omega = 2.0 / 0.3, x = omega * 0.025;
    const double k = 1.0 / (1 + x + 0.48 * x * x + 0.235 * x * x * x);
    // The start velocity is 0 and the offset from the target is 0 - 10 = -10, so t is 6.6667 * -10
    // * 0.025 = -1.6667. The two checks below scale by the same k.
    const double t = (0 + omega * -10.0) * 0.025;
    EXPECT_NEAR(out, 10.0 + (-10.0 + t) * k, 1e-4);
    EXPECT_NEAR(v, (0 - omega * t) * k, 1e-3);
    // Converges without overshoot.
    float cur = out;
    // 200 steps are 5 s, more than 16 smoothing times. The velocity is both input and output, so
    // the loop carries on from the one the first step left in v.
    for (int i = 0; i < 200; ++i) {
        cur = math::smoothDamp(cur, 10.0f, v, 0.3f, 0.025f);
        EXPECT_LE(cur, 10.0f);
    }
    EXPECT_NEAR(cur, 10.0f, 1e-3f);
}

TEST(Math, SmoothDampVectorStopsAtTargetWhenItWouldPass) {
    Vec3 v(100, 0, 0);  // fast enough to overshoot in one step
    // Here omega is 20, x is 2 and k is 1 / 6.8, so the plain formula would give 1 + (-1 + 8) /
    // 6.8 = 2.03, beyond the target at 1. The result has to stop at the target, and the velocity
    // must drop to zero or the next step would carry it past.
    Vec3 out = math::smoothDamp(Vec3(0), Vec3(1, 0, 0), v, 0.1f, 0.1f);
    expectVec(out, {1, 0, 0});
    expectVec(v, {0, 0, 0});
}

TEST(Math, SlerpOfRotationsTakesShorterArcAndClamps) {
    // The two yaws are 20 degrees apart through 0 and 340 degrees apart the other way, so halfway
    // along the short arc is 0 and along the long one 180.
    Quat a = math::euler(0, 10, 0), b = math::euler(0, 350, 0);
    EXPECT_NEAR(math::eulerAngles(math::slerp(a, b, 0.5f)).y, 0.0f, 1e-2f);
    // A fraction of 2 counts as 1 and ends at b instead of turning on beyond it.
    EXPECT_NEAR(math::angle(math::slerp(a, b, 2.0f), b), 0.0f, 1e-2f);
}

TEST(Math, SlerpOfVectorsInterpolatesDirectionAndLength) {
    // Halfway between lengths 2 and 4 is 3, pointing midway between the axes. Plain linear
    // blending would give (1, 0, 2), with length 2.24 and a different direction.
    Vec3 r = math::slerp(Vec3(2, 0, 0), Vec3(0, 0, 4), 0.5f);
    EXPECT_NEAR(math::magnitude(r), 3.0f, 1e-4f);
    EXPECT_NEAR(math::angle(r, Vec3(1, 0, 1)), 0.0f, 1e-2f);
}

TEST(Math, MoveTowardsLandsExactly) {
    // The target is 5 away, so a step of 1 covers a fifth of the way. In the next check the step
    // equals the distance, and the target must come back exactly, hence the comparison without
    // tolerance.
    expectVec(math::moveTowards(Vec3(0), Vec3(3, 4, 0), 1.0f), {0.6f, 0.8f, 0});
    EXPECT_EQ(math::moveTowards(Vec3(0), Vec3(3, 4, 0), 5.0f), Vec3(3, 4, 0));
}

TEST(Math, RoundingSendsHalvesToTheEvenNeighbour) {
    EXPECT_EQ(math::roundToInt(7.5f), 8);
    // Adding a half and cutting off would give 9 here.
    EXPECT_EQ(math::roundToInt(8.5f), 8);
    EXPECT_EQ(math::roundToInt(-2.5f), -2);
    EXPECT_EQ(math::roundToInt(2.4f), 2);
}

TEST(Random, SameSeedSameSequenceAndRangesHold) {
    Random::seed(42);
    std::vector<int> a;
    for (int i = 0; i < 50; ++i) a.push_back(Random::range(0, 7));
    // Seeding again must restart the sequence from its beginning, whatever was drawn in between.
    Random::seed(42);
    for (int i = 0; i < 50; ++i) EXPECT_EQ(Random::range(0, 7), a[i]);
    for (int i = 0; i < 1000; ++i) {
        int n = Random::range(3, 5);
        // The integer range leaves out its upper bound, so 5 must not appear; the float range
        // below may touch both of its ends.
        EXPECT_TRUE(n == 3 || n == 4);
        float f = Random::range(-1.0f, 1.0f);
        EXPECT_GE(f, -1.0f);
        EXPECT_LE(f, 1.0f);
    }
    // An empty integer range returns its lower bound.
    EXPECT_EQ(Random::range(5, 5), 5);
}

}  // namespace
}  // namespace sl
