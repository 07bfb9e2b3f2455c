// The autoplay bot's paths on a navigation mesh: round a block, out of a
// laser's reach while the floor has a way round and through the beam when it
// has none, clear of a stand-off zone it does not mean to use and into the
// one it does.
#include <gtest/gtest.h>

#include "app/autoplay/Planner.h"
#include "platform/core/Time.h"
#include "platform/navigation/NavMeshSource.h"
#include "platform/navigation/NavigationWorld.h"
#include "platform/physics/BoxCollider.h"
#include "platform/scene/Scene.h"

namespace sl::app::autoplay {
namespace {

// A 20 x 20 floor (top at y = 0, x and z from -10 to 10) with a 4 x 2 block
// in the middle.
class PlannerOnFloor : public ::testing::Test {
protected:
    void SetUp() override {
        Time::reset();
        scene.makeCurrent();
        level = &scene.createObject("Level");
        piece("Floor", {0, -0.5f, 0}, {20, 1, 20}, true);
        piece("Block", {0, 1, 0}, {4, 2, 2}, false);
        ASSERT_TRUE(NavigationWorld::of(scene).build(*level));
        ASSERT_TRUE(planner.build());
    }
    void piece(const std::string& name, const Vec3& pos, const Vec3& size, bool walkable) {
        GameObject& o = scene.createObject(name, &level->transform());
        o.transform().setPosition(pos);
        o.addComponent<BoxCollider>().size = size;
        o.addComponent<NavMeshSource>().walkable = walkable;
    }
    // Every point along the route from `from`, half a unit apart.
    static std::vector<Vec2> along(Vec2 from, const std::vector<Vec2>& route) {
        std::vector<Vec2> out;
        Vec2 at = from;
        for (const Vec2& next : route) {
            const int n = std::max(1, int(glm::distance(at, next) / 0.5f));
            for (int i = 1; i <= n; ++i) out.push_back(at + (next - at) * (float(i) / float(n)));
            at = next;
        }
        return out;
    }
    static Beam beam(Vec2 centre, float halfX) {
        Beam b;
        b.centre = centre;
        b.half = {halfX, 0.06f};
        return b;
    }

    Scene scene{"planner-test"};
    GameObject* level = nullptr;
    Planner planner;
};

TEST_F(PlannerOnFloor, GoesRoundTheBlockOnTheMesh) {
    Sight clear;
    planner.setHazards(clear, -1);
    const Vec2 from(0, -6), to(0, 6);
    const auto route = planner.plan(from, to);
    ASSERT_FALSE(route.empty());
    EXPECT_LT(glm::distance(route.back(), to), 0.3f);
    for (const Vec2& p : along(from, route)) EXPECT_FALSE(std::abs(p.x) < 2.0f && std::abs(p.y) < 1.0f) << p.x << ", " << p.y;
}

TEST_F(PlannerOnFloor, KeepsOutOfALasersReachWhileTheFloorHasAWayRound) {
    Sight s;
    s.beams.push_back(beam({-3, -4}, 7));  // x from -10 to 4 at z = -4: the way round is on the right
    planner.setHazards(s, -1);
    const Vec2 from(-2, -7), to(-2, 7);
    float cost = 0;
    const auto route = planner.plan(from, to, &cost);
    ASSERT_FALSE(route.empty());
    EXPECT_LT(cost, Planner::kBeamCost);
    for (const Vec2& p : along(from, route)) EXPECT_FALSE(planner.inBeam(p)) << p.x << ", " << p.y;
}

TEST_F(PlannerOnFloor, CrossesTheBeamWhenItBarsTheWholeFloor) {
    Sight s;
    s.beams.push_back(beam({0, -4}, 10));
    planner.setHazards(s, -1);
    float cost = 0;
    const auto route = planner.plan({0, -7}, {0, 7}, &cost);
    ASSERT_FALSE(route.empty());
    EXPECT_GE(cost, Planner::kBeamCost) << "a plan through a beam says so by its cost";
}

TEST_F(PlannerOnFloor, StaysClearOfAZoneItDoesNotMeanToUseAndEntersTheChosenOne) {
    Sight s;
    s.zones.push_back({{5, 0}, {2, 1}});
    planner.setHazards(s, -1);
    const Vec2 from(5, -7), to(5, 7);
    const auto round = planner.plan(from, to);
    ASSERT_FALSE(round.empty());
    for (const Vec2& p : along(from, round)) EXPECT_FALSE(planner.inZone(p)) << p.x << ", " << p.y;
    EXPECT_TRUE(planner.facingTouchesZone({5, -1.8f}, {0, 1})) << "facing the zone from just outside it";
    EXPECT_FALSE(planner.facingTouchesZone({5, -1.8f}, {0, -1})) << "with its back to the zone";

    planner.setHazards(s, -1, 0);
    const auto in = planner.plan(from, {5, 0});
    ASSERT_FALSE(in.empty());
    EXPECT_LT(glm::distance(in.back(), Vec2(5, 0)), 0.3f);
    EXPECT_FALSE(planner.facingTouchesZone({5, -1.8f}, {0, 1})) << "the chosen zone is not avoided";
}

}  // namespace
}  // namespace sl::app::autoplay
