// The bomb arc's maths and its preview line, on a hand-built hero: the arc
// object two levels below an object carrying `movement`, with a start point
// and a landing point of its own.
#include <gtest/gtest.h>

#include "platform/physics/Physics.h"
#include "platform/render/LineRenderer.h"
#include "player/curve.h"
#include "player/movement.h"
#include "support/CallerLine.h"
#include "support/SceneFixture.h"

namespace game {
namespace {

constexpr float kG = 9.81f;

class BombArc : public sl::test::SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        ASSERT_NEAR(sl::Physics::gravity().y, -kG, 1e-6) << "the cases below are worked out for 9.81";
        sl::GameObject& heroObject = object("Hero");
        hero = &heroObject.addComponent<movement>();
        sl::GameObject& holder = object("BombArc", &heroObject.transform());
        sl::GameObject& arcObject = object("Curve", &holder.transform());
        arcObject.transform().setPosition({0, 1.2f, 0});
        start = &object("StartPoint", &arcObject.transform()).transform();
        land = &object("ShootPoint", &arcObject.transform());
        line = &arcObject.addComponent<sl::LineRenderer>();
        arc = &arcObject.addComponent<curve>();
        arc->startpoint = start;
        arc->shootpoint = land;
        arc->lineVisual = line;
    }

    movement* hero = nullptr;
    curve* arc = nullptr;
    sl::Transform* start = nullptr;
    sl::GameObject* land = nullptr;
    sl::LineRenderer* line = nullptr;
};

void expectNear(const sl::Vec3& actual, const sl::Vec3& expected, const std::string& label, float tolerance = 1e-4f,
                SL_CALLER) {
    SL_TRACE_CALLER;
    EXPECT_NEAR(actual.x, expected.x, tolerance) << label;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << label;
    EXPECT_NEAR(actual.z, expected.z, tolerance) << label;
}

struct VelocityCase {
    const char* name;
    sl::Vec3 target, origin;
    float time;
    sl::Vec3 expected;  // worked out by hand
};

TEST_F(BombArc, LaunchVelocityMatchesHandWorkedCases) {
    const VelocityCase cases[] = {
        {"ten ahead, same height", {10, 1, 0}, {0, 1, 0}, 1, {10, 4.905f, 0}},
        {"ten behind along z", {3, 0, -7}, {3, 0, 3}, 1, {0, 4.905f, -10}},
        {"straight above", {2, 6, 2}, {2, 1, 2}, 1, {0, 5 + 4.905f, 0}},
        {"straight below", {2, -3, 2}, {2, 1, 2}, 1, {0, -4 + 4.905f, 0}},
        // 1e-5 to the side counts as straight above: no horizontal part at all.
        {"within 1e-5 of vertical", {1e-6f, 4, 0}, {0, 0, 0}, 1, {0, 4 + 4.905f, 0}},
        // 3-4-5 triangle over half a second: 10 units/s along (0.6, 0, 0.8).
        {"diagonal and higher, half a second", {3, 2, 4}, {0, 0, 0}, 0.5f, {6, 4 + 2.4525f, 8}},
    };
    for (const auto& c : cases) expectNear(arc->CalculateVelocty(c.target, c.origin, c.time), c.expected, c.name);
}

TEST_F(BombArc, ArcPointsFollowTheStartPointAndReachTheTarget) {
    start->setPosition({4, 2, 1});
    const sl::Vec3 v{10, 4.905f, 0};
    expectNear(arc->CalculatePosInTime(v, 0), {4, 2, 1}, "at launch");
    expectNear(arc->CalculatePosInTime(v, 0.5f), {9, 2 + 4.905f * 0.5f - 0.5f * kG * 0.25f, 1}, "half way");
    expectNear(arc->CalculatePosInTime(v, 1), {14, 2, 1}, "landing");
    // A launch with the computed velocity lands on the target after the flight time.
    const sl::Vec3 target{-3, 0.5f, 9};
    expectNear(arc->CalculatePosInTime(arc->CalculateVelocty(target, start->position(), 1.3f), 1.3f), target,
               "through CalculateVelocty", 1e-3f);
}

TEST_F(BombArc, PreviewLineOfTwoSegmentsRunsFromTheHandOverHalfTimeToTheLandingPoint) {
    hero->nearestEnemy = &object("Guard").transform();
    hero->nearestEnemy->setPosition({0, 0, 10});
    start->setLocalPosition({0, 0, 0});  // at (0, 1.2, 0), the landing height
    frames(2);
    ASSERT_EQ(line->positionCount(), 3);
    // The landing point takes the enemy's x and z at the arc object's height.
    expectNear(land->transform().position(), {0, 1.2f, 10}, "landing point");
    expectNear(arc->bombfixedposwithlookenemy, {0, 1.2f, 10}, "bombfixedposwithlookenemy");
    expectNear(line->getPosition(0), {0, 1.2f, 0}, "start");
    expectNear(line->getPosition(1), {0, 1.2f + 4.905f * 0.5f - 0.5f * kG * 0.25f, 5}, "half the flight");
    expectNear(line->getPosition(2), {0, 1.2f, 10}, "on the landing point");
}

TEST_F(BombArc, MoreSegmentsSampleTheArcEvenlyInTime) {
    arc->lineSegment = 4;
    start->setLocalPosition({0, 0, 0});
    land->transform().setLocalPosition({0, 0, 8});  // no enemy: the landing point stays where it is
    frames(2);
    ASSERT_EQ(line->positionCount(), 5);
    for (int i = 0; i < 4; ++i) {
        const float t = float(i) / 4.0f;
        expectNear(line->getPosition(i), {0, 1.2f + 4.905f * t - 0.5f * kG * t * t, 8 * t}, "sample " + std::to_string(i));
    }
    expectNear(line->getPosition(4), {0, 1.2f, 8}, "last point, where the bomb lands");
}

}  // namespace
}  // namespace game
