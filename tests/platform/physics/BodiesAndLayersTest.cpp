/*
 * Bodies and boxes are placed in a scene, physics is advanced by whole ticks of 0.02 s, and the
 * tests then read transforms, velocities and recorded contacts. The scene helpers and the contact
 * log come from the shared test kit. Layer rules come from the physics settings, which one group
 * of tests exercises through falling balls and another by loading files directly. The last part
 * covers a body whose object is the child of another body.
 */
#include <unistd.h>

#include "PhysicsTestKit.h"
#include "platform/physics/PhysicsSettings.h"

namespace sl::test {
namespace {

using BodiesAndLayers = PhysicsSceneTest;

TEST_F(BodiesAndLayers, DynamicSphereLandsOnStaticBoxAndBothHearOneContact) {
    GameObject& ground = box("Ground", {0, -0.5f, 0}, {10, 1, 10});
    auto& groundLog = ground.addComponent<ContactLog>();
    // The new variable hides the helper of the same name already in its own initializer, so the
    // helper is reached through this.
    GameObject& ball = this->ball("Ball", {0, 3, 0}, 0.5f, true);
    auto& ballLog = ball.addComponent<ContactLog>();
    // The 2.5 unit drop takes about 0.7 s of these 3 s. The rest shows that a ball at rest reports
    // no further hits, since the logs must hold exactly one entry.
    ticks(150);
    EXPECT_NEAR(ball.transform().position().y, 0.5f, 0.05f);
    EXPECT_EQ(groundLog.events, std::vector<std::string>{"hit:Ball"});
    EXPECT_EQ(ballLog.events, std::vector<std::string>{"hit:Ground"});
}

TEST_F(BodiesAndLayers, ImpulseChangesVelocityByImpulseOverMassAtNextStep) {
    GameObject& ball = this->ball("Ball", {0, 10, 0}, 0.2f, true);
    auto& body = *ball.getComponent<Rigidbody>();
    body.mass = 2.0f;
    body.useGravity = false;
    ticks(1);
    body.addImpulse({0, 0, 19});
    EXPECT_FLOAT_EQ(body.velocity().z, 0.0f);  // taken in by the next step, not at the call
    ticks(1);
    EXPECT_NEAR(body.velocity().z, 9.5f, 1e-4f);
    body.addForce({0, 0, 100});  // one step only: 100 * 0.02 / 2
    // The force adds 1 to the speed in the first of these ticks. Had it stayed for the second, the
    // speed would be 11.5 instead of 10.5.
    ticks(2);
    EXPECT_NEAR(body.velocity().z, 10.5f, 1e-4f);
    // Each step changes the velocity first and then moves by it, so the three moving ticks run at
    // 9.5, 10.5 and 10.5, giving 0.61.
    EXPECT_NEAR(ball.transform().position().z, 0.02f * (9.5f + 10.5f + 10.5f), 1e-3f);
}

TEST_F(BodiesAndLayers, DeactivatingDropsPushesNotYetTakenIn) {
    GameObject& ball = this->ball("Ball", {0, 10, 0}, 0.2f, true);
    auto& body = *ball.getComponent<Rigidbody>();
    body.useGravity = false;
    ticks(1);
    body.addImpulse({0, 0, 5});
    body.addForce({100, 0, 0});
    ball.setActive(false);
    ball.setActive(true);
    // Given after reactivation, this impulse must be the only one taken in. Had the earlier pushes
    // survived, z would be 5 and x would be 2.
    body.addImpulse({0, 3, 0});
    ticks(1);
    EXPECT_NEAR(body.velocity().x, 0.0f, 1e-5f);
    EXPECT_NEAR(body.velocity().y, 3.0f, 1e-4f);
    EXPECT_NEAR(body.velocity().z, 0.0f, 1e-5f);
}

TEST_F(BodiesAndLayers, KinematicBodyIgnoresGravityAndFollowsItsTransform) {
    GameObject& ball = this->ball("Ball", {0, 5, 0}, 0.5f, true);
    auto& body = *ball.getComponent<Rigidbody>();
    body.isKinematic = true;
    body.addImpulse({0, 100, 0});
    ticks(10);
    EXPECT_EQ(ball.transform().position(), Vec3(0, 5, 0));
    // Switched to dynamic it falls from where the transform put it.
    ball.transform().setPosition({2, 5, 0});  // a parked projectile jumping to the muzzle
    // The tick lets the body take up the new position while it is still kinematic. Read as motion,
    // the 2 unit jump would be 100 units/s, which must not be left as velocity after the switch;
    // the impulse given earlier must be gone too.
    ticks(1);
    body.isKinematic = false;
    EXPECT_EQ(body.velocity(), Vec3(0.0f));
    ticks(10);
    EXPECT_FLOAT_EQ(ball.transform().position().x, 2.0f);
    // Ten ticks of gravity drop it by about 0.22.
    EXPECT_LT(ball.transform().position().y, 4.9f);
}

struct LayerCase {
    const char* falling;
    const char* ground;
    bool collide;
};

class LayerMatrix : public PhysicsSceneTest, public ::testing::WithParamInterface<LayerCase> {};

// After 1 s a ball that collides rests at its radius, 0.5, while one that passes through has
// fallen almost 5 units and is far below -1.
TEST_P(LayerMatrix, BodiesCollideOnlyWhereTheSettingsSaySo) {
    const LayerCase& c = GetParam();
    GameObject& ground = box("Ground", {0, -0.5f, 0}, {10, 1, 10});
    ground.setLayerByName(c.ground);
    GameObject& ball = this->ball("Ball", {0, 1, 0}, 0.5f, true);
    ball.setLayerByName(c.falling);
    ticks(50);
    if (c.collide) EXPECT_NEAR(ball.transform().position().y, 0.5f, 0.05f);
    else EXPECT_LT(ball.transform().position().y, -1.0f);
}

void PrintTo(const LayerCase& c, std::ostream* os) { *os << c.falling << " on " << c.ground; }

// A rule belongs to a pair and not to one layer: picked ignores itself but lands on Default. The
// names are joined with underscores, as GoogleTest takes only letters, digits and underscores in
// them.
INSTANTIATE_TEST_SUITE_P(ProjectSettings, LayerMatrix,
                         ::testing::Values(LayerCase{"picked", "picked", false}, LayerCase{"picked", "Default", true},
                                           LayerCase{"bulletignore", "picked", false},
                                           LayerCase{"enemy", "Wall", true}),
                         [](const auto& i) { return std::string(i.param.falling) + "_on_" + i.param.ground; });

TEST(PhysicsSettingsFile, BadFileIsReportedWithItsPathAndEverythingCollides) {
    // The process id keeps test processes running at the same time from writing the same file.
    const std::string path = ::testing::TempDir() + "/bad_physics-" + std::to_string(::getpid()) + ".json";
    {
        // The entry names one layer where a pair is needed. The temporary stream closes at the end
        // of the statement, so the text is on disk before load() reads it.
        std::ofstream(path) << "{ \"ignoreCollisions\": [[\"picked\"]] }";
    }
    std::vector<std::string> lines;
    log::setSink([&](log::Level, const std::string& m) { lines.push_back(m); });
    PhysicsSettings s;
    EXPECT_FALSE(s.load(path));
    EXPECT_FALSE(s.load(path + ".missing"));
    log::setSink(nullptr);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find(path), std::string::npos);
    const int picked = Layers::find("picked");
    EXPECT_TRUE(s.layersCollide(picked, picked));
}

TEST(PhysicsSettingsFile, ProjectFileDefinesTheGameLayers) {
    // Called for its effect, with the result unused: the layer names looked up next are known once
    // the project's settings are loaded.
    PhysicsSettings::get();
    for (const char* name : {"Default", "picked", "unpicked", "bulletignore", "Wall", "enemy", "Player", "Ground"})
        EXPECT_GE(Layers::find(name), 0) << name;
    EXPECT_EQ(Layers::find("Default"), 0);
    EXPECT_EQ(PhysicsSettings::get().gravity, Vec3(0, -9.81f, 0));
}

}  // namespace
}  // namespace sl::test

namespace sl::test {
namespace {

using NestedBodies = PhysicsSceneTest;

// Both objects have a body of their own, so the child must not also be carried by its parent's
// fall. If it were, the limb would drop by its own motion plus the torso's. The two boxes are 1
// wide and 3 apart, so they never touch.
TEST_F(NestedBodies, RagDollLimbsKeepTheirOwnPoseUnderAFallingParent) {
    box("Ground", {0, -0.5f, 0}, {20, 1, 20});
    GameObject& torso = box("Torso", {0, 3, 0}, {1, 1, 1});
    GameObject& limb = scene.createObject("Limb", &torso.transform());
    limb.transform().setLocalPosition({3, 0, 0});
    limb.addComponent<BoxCollider>().size = {1, 1, 1};
    limb.addComponent<Rigidbody>();  // the limb's body comes first in the world's list
    torso.addComponent<Rigidbody>();
    ticks(25);  // still falling: both have dropped the same way
    // Half a second of falling takes the torso from 3 to about 1.7, well above its resting height
    // of 0.5.
    EXPECT_LT(torso.transform().position().y, 2.0f);
    EXPECT_NEAR(limb.transform().position().y, torso.transform().position().y, 1e-3f);
    ticks(125);
    // Both rest on the ground where they fell, side by side.
    EXPECT_NEAR(torso.transform().position().y, 0.5f, 0.05f);
    EXPECT_NEAR(limb.transform().position().y, 0.5f, 0.05f);
    EXPECT_NEAR(limb.transform().position().x, 3.0f, 0.05f);
}

}  // namespace
}  // namespace sl::test
