#include "PhysicsTestKit.h"
#include "platform/physics/CharacterController.h"

namespace sl::test {
namespace {

class Mover : public PhysicsSceneTest {
protected:
    void SetUp() override {
        PhysicsSceneTest::SetUp();
        box("Floor", {0, -0.5f, 0}, {40, 1, 40});
        GameObject& o = scene.createObject("Hero");
        cc = &o.addComponent<CharacterController>();
        cc->center = {0, 1, 0};
        cc->radius = 0.5f;
        cc->height = 2.0f;
        hero = &o;
    }
    // The hero's frame: a horizontal move, then gravity.
    void walk(const Vec3& step) {
        cc->move(step);
        cc->move({0, -0.2f, 0});
    }
    GameObject* hero = nullptr;
    CharacterController* cc = nullptr;
};

class MoverOnWall : public Mover, public ::testing::WithParamInterface<bool> {};

// With the parameter set the hero is put back on y = 0 after every frame, as the game does.
TEST_P(MoverOnWall, SlidesAlongA45DegreeWallWithoutPassingItAndStaysGrounded) {
    const bool pinned = GetParam();
    // A long wall through (0, 0, 5) turned 45 degrees about y: its face toward the hero is the plane x + z = 5 - d.
    GameObject& wall = box("Wall", {0, 1.5f, 5}, {30, 3, 1});
    wall.transform().setEulerAngles({0, 45, 0});
    const Vec3 n = glm::normalize(Vec3(-1, 0, -1));  // face normal toward the hero
    auto gapToWall = [&] { return glm::dot(hero->transform().position() - Vec3(0, 0, 5), n) - 0.5f - cc->radius; };

    for (int i = 0; i < 60; ++i) {
        walk({0, 0, 0.25f});
        if (pinned) {
            Vec3 p = hero->transform().position();
            hero->transform().setPosition({p.x, 0.0f, p.z});
        }
        ticks(1);
        ASSERT_GT(gapToWall(), -1e-3f) << "step " << i;
    }
    const Vec3 p = hero->transform().position();
    EXPECT_NEAR(gapToWall(), cc->skinWidth, 0.05f);
    // Pushed straight into a 45-degree wall, the hero slides along it toward -x.
    EXPECT_LT(p.x, -3.0f);
    EXPECT_TRUE(cc->isGrounded());
    EXPECT_NEAR(p.y, 0.0f, cc->skinWidth + 0.01f);
}

INSTANTIATE_TEST_SUITE_P(Heights, MoverOnWall, ::testing::Values(false, true),
                         [](const auto& i) { return std::string(i.param ? "pinned_to_floor" : "free"); });

TEST_F(Mover, NeverEndsInsideAWallEvenWhenStartedInside) {
    box("Block", {0, 1, 0.5f}, {4, 2, 1});  // overlaps the hero's capsule by half a unit
    cc->move({0.01f, 0, 0});
    const Vec3 p = hero->transform().position();
    EXPECT_LT(p.z, -0.49f);
    EXPECT_FALSE(cc->isGrounded());
    EXPECT_TRUE((cc->collisionFlags() & CollidedSides) != 0);
}

struct TinyMove {
    Vec3 displacement;
    bool moves;
};

void PrintTo(const TinyMove& m, std::ostream* os) {
    *os << "move (" << m.displacement.x << ", " << m.displacement.y << ", " << m.displacement.z << ")";
}

class MoverThreshold : public Mover, public ::testing::WithParamInterface<TinyMove> {};

TEST_P(MoverThreshold, IgnoresDisplacementsBelowMinimum) {
    hero->transform().setPosition({0, 0.5f, 0});
    const Vec3 before = hero->transform().position();
    cc->move(GetParam().displacement);
    EXPECT_EQ(hero->transform().position() != before, GetParam().moves);
}

INSTANTIATE_TEST_SUITE_P(Lengths, MoverThreshold,
                         ::testing::Values(TinyMove{{0.0005f, 0, 0}, false}, TinyMove{{0, 0, 0.002f}, true}),
                         [](const auto& i) { return std::string(i.param.moves ? "above_threshold" : "below_threshold"); });

TEST_F(Mover, DynamicBodyBouncesOffTheMoverAndReportsIt) {
    auto& heroLog = hero->addComponent<ContactLog>();
    GameObject& bullet = ball("Bullet", {0, 1, -3}, 0.1f, true);
    auto& body = *bullet.getComponent<Rigidbody>();
    body.useGravity = false;
    body.setVelocity({0, 0, 10});
    ticks(30);
    EXPECT_EQ(heroLog.count("hit:Bullet"), 1);
    EXPECT_LT(bullet.transform().position().z, -0.5f);
}

}  // namespace
}  // namespace sl::test
