// Rag-doll joints and simulated bodies under moving parents.
#include "PhysicsTestKit.h"
#include "platform/physics/CharacterJoint.h"

namespace sl::test {
namespace {

class Joints : public PhysicsSceneTest {
protected:
    // A torso box with a limb hanging from it, the limb a child of the torso like a bone.
    void build(bool jointed, float x = 0) {
        torso = &box("Torso", {x, 3, 0}, {0.4f, 0.5f, 0.3f});
        torsoBody = &torso->addComponent<Rigidbody>();
        torsoBody->isKinematic = true;
        limb = &scene.createObject("Limb", &torso->transform());
        limb->transform().setLocalPosition({0, -0.3f, 0});
        auto& c = limb->addComponent<BoxCollider>();
        c.size = {0.15f, 0.5f, 0.15f};
        c.center = {0, -0.25f, 0};
        limbBody = &limb->addComponent<Rigidbody>();
        if (jointed) {
            joint = &limb->addComponent<CharacterJoint>();
            joint->connectedBody = torsoBody;
        }
    }
    float gap() const {
        return math::magnitude(limb->transform().position() - torso->transform().transformPoint({0, -0.3f, 0}));
    }

    GameObject* torso = nullptr;
    GameObject* limb = nullptr;
    Rigidbody* torsoBody = nullptr;
    Rigidbody* limbBody = nullptr;
    CharacterJoint* joint = nullptr;
};

TEST_F(Joints, ALimbHangsFromItsTorsoAndWithoutAJointItFallsAway) {
    build(false, 5);
    GameObject* freeLimb = limb;
    GameObject* freeTorso = torso;
    build(true);
    ticks(50);
    EXPECT_TRUE(joint->holding());
    EXPECT_LT(gap(), 0.05f) << "the joint keeps the limb at the torso";
    limb = freeLimb;
    torso = freeTorso;
    EXPECT_GT(gap(), 3.0f) << "a free limb falls";
}

TEST_F(Joints, HoldNothingWhileBothBodiesAreKinematicAndSurviveARebuild) {
    build(true);
    limbBody->isKinematic = true;
    ticks(2);
    EXPECT_FALSE(joint->holding());
    limbBody->isKinematic = false;  // the rag doll lets go: the body is rebuilt, the joint takes hold
    torsoBody->isKinematic = false;
    box("Floor", {0, -0.5f, 0}, {10, 1, 10});
    ticks(100);
    EXPECT_TRUE(joint->holding());
    EXPECT_LT(gap(), 0.05f);
    EXPECT_GT(limb->transform().position().y, -0.05f) << "stays on the floor";
    EXPECT_LT(limb->transform().position().y, 0.8f) << "fell with the torso";
}

TEST_F(Joints, ASimulatedBodyKeepsItsPlaceWhenItsParentIsTurnedOrMovedByCode) {
    build(false);
    box("Floor", {0, -0.5f, 0}, {10, 1, 10});
    ticks(60);  // the limb lies on the floor under the kinematic torso
    const Vec3 lying = limb->transform().position();
    torso->transform().setPosition({0, -20, 0});
    torso->transform().lookAt({5, 0, -1});
    ticks(5);
    EXPECT_LT(math::magnitude(limb->transform().position() - lying), 0.05f);
    // Its own placement set by code still teleports it.
    limb->transform().setPosition({3, 1, 0});
    ticks(1);
    EXPECT_NEAR(limb->transform().position().x, 3, 1e-3f);
}

}  // namespace
}  // namespace sl::test
