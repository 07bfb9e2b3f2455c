// Levels the navigation cannot take: geometry far from the origin is reported
// instead of crashing Recast, a level with more agents than the stated
// maximum is refused, and the crowd grows with the level's agents.
#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavMeshSource.h"
#include "platform/navigation/NavigationWorld.h"
#include "platform/physics/BoxCollider.h"
#include "platform/scene/Scene.h"

namespace sl {
namespace {

// Each test starts with an empty level and no mesh. Messages gather in one string from SetUp on,
// so a test can look for a text that must, or must not, have been logged. The sink captures the
// fixture itself and is therefore removed in TearDown, before the fixture is destroyed.
class NavigationLimits : public ::testing::Test {
protected:
    void SetUp() override {
        log::setSink([this](log::Level, const std::string& m) { logged += m + "\n"; });
        level = &scene.createObject("Level");
    }
    void TearDown() override { log::setSink(nullptr); }
    void floor(const Vec3& pos, const Vec3& size) {
        GameObject& o = scene.createObject("Floor", &level->transform());
        o.transform().setPosition(pos);
        o.addComponent<BoxCollider>().size = size;
        o.addComponent<NavMeshSource>().walkable = true;
    }
    // Guards stand one unit apart on an 18 by 18 grid from -9 to 8, inside a 20 by 20 floor:
    // number 0 at (-9, -9), 17 at (8, -9), 18 at (-9, -8). After 324 the places repeat, and a
    // second call starts again at the first, so guards may share a spot.
    void guards(int n) {
        for (int i = 0; i < n; ++i) {
            GameObject& g = scene.createObject("Guard", &level->transform());
            g.transform().setPosition({float(i % 18) - 9.0f, 0, float(i / 18 % 18) - 9.0f});
            g.addComponent<NavMeshAgent>();
        }
    }

    Scene scene{"nav-limits"};
    GameObject* level = nullptr;
    std::string logged;
};

struct FarCase {
    const char* name;
    Vec3 position, size;
};

// GoogleTest finds this by the argument's type and prints the name in failure messages instead of
// the raw bytes.
void PrintTo(const FarCase& c, std::ostream* os) { *os << c.name; }

class FarGeometry : public NavigationLimits, public ::testing::WithParamInterface<FarCase> {};

// An ordinary floor is added first, so the test shows that one bad piece refuses the whole level
// rather than being left out of the mesh.
TEST_P(FarGeometry, IsReportedAndTheLevelRefused) {
    floor({0, -0.5f, 0}, {20, 1, 20});
    floor(GetParam().position, GetParam().size);
    NavigationWorld& nav = NavigationWorld::of(scene);
    EXPECT_FALSE(nav.build(*level));
    EXPECT_NE(nav.refusal().find("out of bounds"), std::string::npos) << nav.refusal();
    EXPECT_NE(logged.find("no mesh built"), std::string::npos) << logged;
}

// Distance is tried sideways and downward. The third piece is centred on the origin but reaches
// 10000 units each way, so its extent and not its position has to be caught.
INSTANTIATE_TEST_SUITE_P(Cases, FarGeometry,
                         ::testing::Values(FarCase{"far_away", {1e9f, 0, 1e9f}, {1, 1, 1}},
                                           FarCase{"far_below", {0, -1e9f, 0}, {1, 1, 1}},
                                           FarCase{"too_wide", {0, 0, 0}, {20000, 1, 20000}}),
                         [](const ::testing::TestParamInfo<FarCase>& i) { return std::string(i.param.name); });

TEST_F(NavigationLimits, TheCrowdHoldsEveryAgentOfTheLevel) {
    floor({0, -0.5f, 0}, {20, 1, 20});
    // The guards exist before there is a mesh; build() has to size the crowd for them and take
    // them all in.
    guards(NavigationWorld::kMaxLevelAgents);
    NavigationWorld& nav = NavigationWorld::of(scene);
    ASSERT_TRUE(nav.build(*level));
    EXPECT_GE(nav.crowdCapacity(), NavigationWorld::kMaxLevelAgents);
    EXPECT_EQ(nav.agentCount(), NavigationWorld::kMaxLevelAgents);
    EXPECT_EQ(logged.find("no free crowd slot"), std::string::npos);
}

TEST_F(NavigationLimits, AgentsAddedLaterGrowTheCrowd) {
    floor({0, -0.5f, 0}, {20, 1, 20});
    guards(2);
    NavigationWorld& nav = NavigationWorld::of(scene);
    ASSERT_TRUE(nav.build(*level));
    // The mesh already stands here, so these agents join one by one and the crowd has to grow past
    // the size it had for two.
    guards(60);
    EXPECT_EQ(nav.agentCount(), 62);
    EXPECT_EQ(logged.find("no free crowd slot"), std::string::npos);
}

TEST_F(NavigationLimits, ALevelBeyondTheMaximumIsRefusedWithAMessage) {
    floor({0, -0.5f, 0}, {20, 1, 20});
    // One guard over the limit is enough, and then none may join: the count stays 0 instead of
    // stopping at the maximum.
    guards(NavigationWorld::kMaxLevelAgents + 1);
    NavigationWorld& nav = NavigationWorld::of(scene);
    EXPECT_FALSE(nav.build(*level));
    EXPECT_NE(nav.refusal().find(std::to_string(NavigationWorld::kMaxLevelAgents)), std::string::npos)
        << nav.refusal();
    EXPECT_EQ(nav.agentCount(), 0);
}

TEST_F(NavigationLimits, ALevelWhoseMeshComesLaterIsCountedAtOnceAndRefusedWhenItIsBuilt) {
    floor({0, -0.5f, 0}, {20, 1, 20});
    guards(NavigationWorld::kMaxLevelAgents + 1);
    NavigationWorld& nav = NavigationWorld::of(scene);
    // No mesh has been built at this point, so the agents alone decide the answer.
    EXPECT_FALSE(nav.admits(*level));
    EXPECT_NE(nav.refusal().find(std::to_string(NavigationWorld::kMaxLevelAgents)), std::string::npos)
        << nav.refusal();

    Scene other{"nav-limits-later"};
    GameObject& far = other.createObject("Level");
    // Two strips 20000 units long, with centres 20000 apart, reach far beyond the accepted bounds.
    for (float x : {0.0f, 20000.0f}) {
        GameObject& o = other.createObject("Floor", &far.transform());
        o.transform().setPosition({x, -0.5f, 0});
        o.addComponent<BoxCollider>().size = {20, 1, 20000};
        o.addComponent<NavMeshSource>().walkable = true;
    }
    NavigationWorld& later = NavigationWorld::of(other);
    // This level has no agents, so it is admitted; its geometry is judged only when the mesh is
    // built.
    EXPECT_TRUE(later.admits(far));
    later.requestBuild(far);
    EXPECT_TRUE(later.buildPending());
    EXPECT_EQ(later.buildCount(), 0);
    // The requested build runs within the next frame. It counts as a build even though it is
    // refused and leaves no mesh.
    other.runFrame(1.0f / 40.0f);
    EXPECT_FALSE(later.buildPending());
    EXPECT_EQ(later.buildCount(), 1);
    EXPECT_NE(later.refusal().find("out of bounds"), std::string::npos) << later.refusal();
    EXPECT_EQ(later.navMesh(), nullptr);
}

}  // namespace
}  // namespace sl
