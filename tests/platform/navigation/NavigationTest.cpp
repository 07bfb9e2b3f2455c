/*
 * Walks agents over a small navigation mesh and checks where they go, how they brake and where
 * they end up, along with direct path queries and mesh building from bare geometry. The fixture
 * lays out a floor and a block as colliders with navigation sources and builds the scene's
 * NavigationWorld from them. Tests then add agents, set destinations and step the scene by fixed
 * frames. The mesh has to exist before an agent is added, because an agent is placed on it at that
 * moment. A helper component near the end sets destinations from both the physics step and the
 * frame tick, to show which one counts.
 */
#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavMeshQuery.h"
#include "platform/navigation/NavMeshSource.h"
#include "platform/navigation/NavigationWorld.h"
#include "platform/physics/BoxCollider.h"
#include "platform/scene/Scene.h"

namespace sl {
namespace {

// Seconds per frame, so 40 frames make one second and 200 make five.
constexpr float kFrame = 0.025f;

// A 20 x 20 floor (top at y = 0) with a 6-unit-wide block across the middle.
class Navigation : public ::testing::Test {
protected:
    void SetUp() override {
        Time::reset();
        // The pieces become children of this object, which is what the build is given; agents are
        // created outside it.
        level = &scene.createObject("Level");
        piece("Floor", {0, -0.5f, 0}, {20, 1, 20}, true);
        piece("Block", {0, 1, 0}, {6, 2, 2}, false);
        ASSERT_TRUE(NavigationWorld::of(scene).build(*level));
    }
    void TearDown() override { Time::reset(); }

    // Centre and full size: the floor at y = -0.5 with height 1 has its top at y = 0, and the
    // block covers x -3 to 3 and z -1 to 1.
    void piece(const std::string& name, const Vec3& pos, const Vec3& size, bool walkable) {
        GameObject& o = scene.createObject(name, &level->transform());
        o.transform().setPosition(pos);
        o.addComponent<BoxCollider>().size = size;
        o.addComponent<NavMeshSource>().walkable = walkable;
    }
    // The position is set before the component is added, since adding an agent off the mesh moves
    // it and logs a warning.
    NavMeshAgent& agent(const std::string& name, const Vec3& pos) {
        GameObject& o = scene.createObject(name);
        o.transform().setPosition(pos);
        return o.addComponent<NavMeshAgent>();
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) scene.runFrame(kFrame);
    }
    // Tests the block's bare footprint, ignoring height and the agent's radius; it must match the
    // block made in SetUp.
    static bool insideBlock(const Vec3& p) { return std::abs(p.x) < 3.0f && std::abs(p.z) < 1.0f; }

    Scene scene{"nav-test"};
    GameObject* level = nullptr;
};

TEST_F(Navigation, AgentWalksAroundABoxToItsDestination) {
    NavMeshAgent& a = agent("Guard", {0, 0, -6});
    ASSERT_TRUE(a.setDestination({0, 0, 6}));
    float widest = 0.0f;
    int steps = 0;
    // The check for step 0 lets the first frame run even if no path is ready yet. The cap of 400
    // frames is 10 s.
    for (; steps < 400 && (a.hasPath() || steps == 0); ++steps) {
        frames(1);
        const Vec3 p = a.transform().position();
        ASSERT_FALSE(insideBlock(p)) << "frame " << steps << " at " << p.x << ", " << p.z;
        widest = std::max(widest, std::abs(p.x));
    }
    const Vec3 end = a.transform().position();
    EXPECT_NEAR(end.x, 0.0f, 0.06f);
    EXPECT_NEAR(end.z, 6.0f, 0.06f);
    EXPECT_NEAR(end.y, 0.0f, 0.15f);
    // The agent's centre has to clear the block's end at x = 3 by about its own radius, with a
    // tenth of it as slack.
    EXPECT_GT(widest, 3.0f + a.radius * 0.9f);  // went round the block's end
    EXPECT_FALSE(a.hasPath());
    EXPECT_EQ(a.remainingDistance(), 0.0f);
    EXPECT_LT(glm::length(a.velocity()), 1e-4f);
    // At 3.5 units/s a path of about 15 units takes a little over 4 s.
    EXPECT_LT(float(steps) * kFrame, 7.0f);
    const Vec3 facing = a.transform().forward();
    EXPECT_GT(facing.z, 0.5f);  // turned toward its last leg
}

TEST_F(Navigation, DisabledAgentDoesNotMoveAndHoldsNoSlot) {
    NavMeshAgent& a = agent("Guard", {-8, 0, -8});
    a.setEnabled(false);
    const Vec3 start = a.transform().position();
    // Set while the agent is disabled: it is remembered without moving the agent, and followed
    // once the agent is enabled.
    a.setDestination({8, 0, 8});
    frames(40);
    EXPECT_EQ(a.transform().position(), start);
    EXPECT_EQ(NavigationWorld::of(scene).agentCount(), 0);
    a.setEnabled(true);
    EXPECT_EQ(NavigationWorld::of(scene).agentCount(), 1);
    frames(40);
    EXPECT_GT(glm::distance(a.transform().position(), start), 1.5f);  // the kept destination is taken up
}

TEST_F(Navigation, DestinationAtOwnPositionStopsTheAgent) {
    NavMeshAgent& a = agent("Guard", {-8, 0, -8});
    a.setDestination({8, 0, -8});
    frames(40);
    const Vec3 here = a.transform().position();
    ASSERT_GT(here.x, -6.0f);
    const float v0 = glm::length(a.velocity());
    // The braking distance worked out below starts from this speed, so the agent must already be
    // at full speed.
    ASSERT_NEAR(v0, a.speed, 0.1f);
    a.setDestination(here);
    frames(1);
    // It brakes at its acceleration limit rather than halting within a frame.
    EXPECT_GT(glm::length(a.velocity()), 0.5f * v0);
    EXPECT_LT(glm::length(a.velocity()), v0);
    frames(40);
    // Distance to stop from speed v at deceleration a is v²/2a: at 3.5 units/s and 8 units/s² that
    // is about 0.77. The agent comes to rest that far past the point and does not walk back.
    const float braking = v0 * v0 / (2 * a.acceleration);
    EXPECT_NEAR(glm::distance(a.transform().position(), here), braking, 0.2f);
    EXPECT_LT(glm::length(a.velocity()), 1e-3f);
    EXPECT_FALSE(a.hasPath());
}

TEST_F(Navigation, IsStoppedHaltsAndKeepsTheDestination) {
    NavMeshAgent& a = agent("Guard", {-8, 0, -8});
    a.setDestination({8, 0, -8});
    frames(20);
    a.isStopped = true;
    frames(20);  // brakes at 8 units/s², then stands
    // Taken only after braking, which needs 3.5 / 8 = 0.44 s of the 0.5 s given, so the next
    // frames measure standing still.
    const Vec3 held = a.transform().position();
    frames(20);
    EXPECT_LT(glm::distance(a.transform().position(), held), 1e-3f);
    a.isStopped = false;
    // About 14 of the 16 units are left, roughly 4.5 s with speeding up and braking, which fits in
    // these 5 s.
    frames(200);
    EXPECT_NEAR(a.transform().position().x, 8.0f, 0.06f);
}

TEST_F(Navigation, AgentPlacedOffTheMeshIsMovedOntoItWithAWarning) {
    std::vector<std::string> lines;
    log::setSink([&](log::Level, const std::string& m) { lines.push_back(m); });
    // No frame is run: the move and its single warning both come from adding the agent. The floor
    // ends at x = 10 and the mesh a little inside that.
    NavMeshAgent& a = agent("Stray", {15, 0, 0});
    log::setSink(nullptr);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("'Stray'"), std::string::npos);
    const Vec3 p = a.transform().position();
    EXPECT_LT(p.x, 10.0f);
    EXPECT_GT(p.x, 9.0f);
    EXPECT_TRUE(a.isOnNavMesh());
}

TEST_F(Navigation, DestinationOffTheMeshGoesToTheNearestReachablePoint) {
    NavMeshAgent& a = agent("Guard", {5, 0, 5});
    // The floor ends at z = 10, so the agent goes straight to the mesh's edge just short of it and
    // counts as arrived.
    a.setDestination({5, 0, 40});
    frames(200);
    const Vec3 p = a.transform().position();
    EXPECT_NEAR(p.x, 5.0f, 0.1f);
    EXPECT_GT(p.z, 9.0f);
    EXPECT_LT(p.z, 10.0f);
    EXPECT_FALSE(a.hasPath());
}

TEST_F(Navigation, PathQueriesGoAroundTheBlock) {
    NavMeshHit hit;
    ASSERT_TRUE(NavMeshQuery::samplePosition({2, 0.3f, 6}, hit, 1.0f));
    EXPECT_NEAR(hit.position.y, 0.0f, 0.15f);
    // The nearest side of the block is 1 unit away, so a search of 0.5 finds no mesh.
    EXPECT_FALSE(NavMeshQuery::samplePosition({0, 0, 0}, hit, 0.5f));  // inside the block
    NavMeshPath path;
    ASSERT_TRUE(NavMeshQuery::calculatePath({0, 0, -6}, {0, 0, 6}, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::Complete);
    EXPECT_GE(path.corners.size(), 3u);
    // The straight line is 12 units long, so a longer path with at least one bend between its ends
    // shows the detour.
    EXPECT_GT(path.length(), 12.5f);
    for (const Vec3& c : path.corners) EXPECT_FALSE(insideBlock(c));
    // A target beyond the floor still gives a path, which ends at the mesh's edge.
    ASSERT_TRUE(NavMeshQuery::calculatePath({0, 0, -6}, {0, 0, 30}, path));
    EXPECT_NEAR(path.corners.back().z, 9.5f, 0.3f);
}

// Tries geometry with only an unwalkable box, then none at all; each gives null and logs one line.
TEST(NavMeshBuild, NoWalkableSourceGivesNoMesh) {
    NavGeometry g;
    g.addBox({0, 1, 0}, {1, 1, 1}, Quat(1, 0, 0, 0), false);
    std::vector<std::string> lines;
    log::setSink([&](log::Level, const std::string& m) { lines.push_back(m); });
    EXPECT_EQ(NavMeshBuilder::build(g, {}), nullptr);
    EXPECT_EQ(NavMeshBuilder::build(NavGeometry{}, {}), nullptr);
    log::setSink(nullptr);
    EXPECT_EQ(lines.size(), 2u);
}

}  // namespace

// Sets a destination from the physics step (as a contact callback does) and,
// when asked, another from its frame tick.
class ContactSteering : public Component {
    SL_COMPONENT(ContactSteering)
public:
    // Not owned. Both callbacks use it unchecked, so it must be set before the first frame runs.
    NavMeshAgent* agent = nullptr;
    Vec3 fromPhysics{0.0f};
    bool steerInFrame = false;
    Vec3 fromFrame{0.0f};
    // Sets the same destination again in every physics step, so the frame tick has to win each
    // time and not just once.
    void fixedUpdate() override { agent->setDestination(fromPhysics); }
    void update() override {
        if (steerInFrame) agent->setDestination(fromFrame);
    }
};

SL_REGISTER(ContactSteering) {}

namespace {

// The frame tick's destination wins over one set in the same frame's physics
// step, though agents move between the two; an unreplaced one is taken up.
TEST_F(Navigation, DestinationFromThePhysicsStepGivesWayToTheFrameTicks) {
    struct Case {
        const char* name;
        bool steerInFrame;
        float expectedZ;
    };
    // The cases differ only in steerInFrame. The destinations lie in opposite directions along x =
    // -8, clear of the block, so the sign of the final z tells which one was followed.
    for (const Case c : {Case{"replaced by the frame tick", true, -8.0f}, Case{"taken up after the frame", false, 8.0f}}) {
        SCOPED_TRACE(c.name);
        NavMeshAgent& a = agent(std::string("Walker ") + c.name, {-8, 0, 0});
        // At 6 units/s the 8 units take about 2 s, within the 3 s that 120 frames give.
        a.speed = 6;
        auto& steer = a.gameObject().addComponent<ContactSteering>();
        steer.agent = &a;
        steer.fromPhysics = {-8, 0, 8};
        steer.steerInFrame = c.steerInFrame;
        steer.fromFrame = {-8, 0, -8};
        frames(120);
        EXPECT_NEAR(a.transform().position().z, c.expectedZ, 0.3f);
        // Both cases share one scene, so this walker is switched off before the next one starts
        // from the same spot.
        a.gameObject().setActive(false);
    }
}

}  // namespace
}  // namespace sl
