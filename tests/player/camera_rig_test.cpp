// The camera rig on a small scene built in code: the rig's parent at the
// origin, the main camera carrying the controller, the hero, and the aim and
// finish points. The hub is present only to carry the joystick vector.
#include <gtest/gtest.h>

#include <cmath>

#include "flow/FixedObjects.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "player/CameraController.h"
#include "player/movement.h"
#include "support/SceneFixture.h"

namespace game {
namespace {

constexpr float kDt = 1.0f / 40.0f;
const sl::Vec3 kHeroAt{10, 0, 3};
const sl::Vec3 kStart{10, 11.5f, -6};  // first-frame offset (0, 11.5, -9)
const sl::Vec3 kHighFollow{0, 14.3f, -10.03f};

void expectNear(const sl::Vec3& a, const sl::Vec3& b, float tolerance, const char* what = "") {
    EXPECT_NEAR(a.x, b.x, tolerance) << what;
    EXPECT_NEAR(a.y, b.y, tolerance) << what;
    EXPECT_NEAR(a.z, b.z, tolerance) << what;
}

class CameraRig : public sl::test::SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        sl::GameObject& hubObject = object("Hub");
        hub = &hubObject.addComponent<FixedObjects>();
        hub->setEnabled(false);  // registered for its `move`, nothing else runs

        sl::GameObject& heroObject = object("Hero");
        heroObject.transform().setPosition(kHeroAt);
        hero = &heroObject.addComponent<movement>();

        rigParent = &object("CameraRig");
        sl::GameObject& cam = object("MainCamera", &rigParent->transform());
        cam.setActive(false);
        cam.transform().setPosition(kStart);
        cam.addComponent<sl::Camera>();
        rig = &cam.addComponent<CameraController>();
        actioncam = &object("Actioncam", &rigParent->transform());
        actioncam->transform().setPositionAndRotation({11, 3, -0.5f}, sl::math::euler(12, 0, 0));
        target = &object("target", &rigParent->transform());
        target->transform().setPositionAndRotation({10, 6, 44}, sl::math::euler(25, 180, 0));
        finish = &object("targetfinish", &rigParent->transform());
        finish->transform().setPositionAndRotation(kHeroAt + sl::Vec3(0, 3, 7), sl::math::euler(15, 180, 0));
        rig->player = &heroObject;
        rig->maincam = &cam;
        rig->Actioncam = &actioncam->transform();
        rig->target = &target->transform();
        rig->targetfinish = &finish->transform();
        cam.setActive(true);
    }

    sl::Transform& camera() { return rig->transform(); }
    void seconds(float s) { frames(int(std::lround(s / kDt))); }

    FixedObjects* hub = nullptr;
    movement* hero = nullptr;
    CameraController* rig = nullptr;
    sl::GameObject* rigParent = nullptr;
    sl::GameObject* actioncam = nullptr;
    sl::GameObject* target = nullptr;
    sl::GameObject* finish = nullptr;
};

// One axis of critically damped smoothing, written out from the formula.
float smoothOnce(float current, float goal, float& v, float time, float dt) {
    const float omega = 2 / time, x = omega * dt;
    const float k = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
    const float c = current - goal, t = (v + omega * c) * dt;
    v = (v - omega * t) * k;
    return goal + (c + t) * k;
}

TEST_F(CameraRig, FirstFrameRecordsOffsetsAndTakesOneSmoothingStep) {
    frames(1);
    EXPECT_EQ(rig->selectcam, 1);
    EXPECT_FLOAT_EQ(rig->smoothness, 0.4f);
    expectNear(rig->offset, kStart - kHeroAt, 1e-5f);
    expectNear(rig->camerafrontoffset, {0, 3, 7}, 1e-5f);
    EXPECT_FLOAT_EQ(rig->height, 21.5f);

    const sl::Vec3 goal = kHeroAt + kHighFollow;
    sl::Vec3 v{0}, expected;
    for (int i = 0; i < 3; ++i) expected[i] = smoothOnce(kStart[i], goal[i], v[i], 0.4f, kDt);
    expectNear(camera().position(), expected, 1e-4f);
    expectNear(rig->referanceVelocity, v, 1e-3f);
    // Looking at the hero's feet.
    expectNear(camera().forward(), sl::math::normalized(sl::Vec3(kHeroAt.x, 0, kHeroAt.z) - expected), 1e-4f);
}

TEST_F(CameraRig, FollowSettlesHighBehindTheHeroAndKeepsUp) {
    seconds(3);
    expectNear(camera().position(), kHeroAt + kHighFollow, 1e-3f);
    const sl::Vec3 moved = kHeroAt + sl::Vec3(-3, 0, 12);
    hero->transform().setPosition(moved);
    seconds(3);
    expectNear(camera().position(), moved + kHighFollow, 1e-3f);
    EXPECT_TRUE(rig->maincam->getComponent<sl::Camera>()->useOcclusionCulling);
}

TEST_F(CameraRig, EnemyInViewSettlesTheCameraLower) {
    hero->viewtest = true;
    seconds(3);
    const float y = camera().position().y;
    EXPECT_LT(y, kHighFollow.y - 1);
    EXPECT_GT(y, 5);
}

TEST_F(CameraRig, PullingBackwardsGlidesToTheFirstFrameOffsetAndForwardRaisesItAgain) {
    seconds(3);
    hub->move = {0, 0, -1};
    seconds(3);
    expectNear(camera().position(), kStart, 1e-3f);
    expectNear(camera().forward(), sl::math::normalized(kHeroAt - kStart), 1e-4f);  // at the hero itself
    hub->move = {0, 0, 0.5f};
    seconds(3);
    expectNear(camera().position(), kHeroAt + kHighFollow, 1e-3f);
}

TEST_F(CameraRig, FinishViewSnapsToTargetfinishWhenTheExitIsOpen) {
    frames(2);
    hero->dooropen = true;
    hero->finish = true;
    rig->point = true;
    frames(1);
    expectNear(camera().position(), kHeroAt + sl::Vec3(0, 3, 7), 1e-5f);
    EXPECT_NEAR(sl::math::angle(camera().rotation(), finish->transform().rotation()), 0, 1e-2f);
    EXPECT_FALSE(rig->maincam->getComponent<sl::Camera>()->useOcclusionCulling);

    const sl::Vec3 run = kHeroAt + sl::Vec3(2, 0, 20);  // the finish run carries the view along
    hero->transform().setPosition(run);
    frames(1);
    expectNear(camera().position(), run + sl::Vec3(0, 3, 7), 1e-5f);
}

TEST_F(CameraRig, FinishViewGlidesToTargetWhileTheExitIsClosed) {
    frames(2);
    rig->point = true;
    const sl::Vec3 from = camera().position();
    const sl::Quat fromRotation = camera().rotation();
    frames(1);
    sl::Vec3 v{0}, expected;
    for (int i = 0; i < 3; ++i) expected[i] = smoothOnce(from[i], target->transform().position()[i], v[i], 0.35f, kDt);
    expectNear(camera().position(), expected, 1e-4f);
    EXPECT_NEAR(sl::math::angle(camera().rotation(), sl::math::slerp(fromRotation, target->transform().rotation(), 0.35f)),
                0, 1e-2f);
    seconds(4);
    expectNear(camera().position(), target->transform().position(), 1e-3f);
}

TEST_F(CameraRig, ShakeDisplacesTheParentAndLeavesItAtTheOrigin) {
    frames(2);
    rig->shake = true;
    frames(1);
    // One shake so far, from the origin: at most 0.3 s x the limits.
    const sl::Vec3 first = rigParent->transform().position();
    EXPECT_LE(std::abs(first.x), 0.3f * 0.9f);
    EXPECT_LE(std::abs(first.y), 0.3f * 0.1f);
    float largest = std::abs(first.x);
    for (int i = 0; i < 9; ++i) {  // a new shake each frame, each from where the last left the parent
        frames(1);
        const sl::Vec3 p = rigParent->transform().position();
        EXPECT_EQ(p.z, 0);
        largest = std::max(largest, std::abs(p.x));
    }
    EXPECT_GT(largest, 0.01f);
    frames(3);  // past 0.3 s
    EXPECT_FALSE(rig->shake);
    seconds(0.5f);  // every shake started while the flag was set has run out
    EXPECT_EQ(rigParent->transform().position(), sl::Vec3(0));
}

TEST_F(CameraRig, AimSwingInterpolatesFromTheFixedOffsetTowardActioncam) {
    frames(2);
    rig->actionbool = true;
    frames(2);  // the first swing frame still follows; from the second the fixed offset is the start
    EXPECT_EQ(rig->selectcam, 0);
    const sl::Vec3 a = actioncam->transform().position();
    expectNear(camera().position(), sl::math::slerp(kHeroAt + rig->offset, a, 0.4f), 1e-4f);
    seconds(2);
    expectNear(camera().position(), sl::math::slerp(kHeroAt + rig->offset, a, 0.4f), 1e-4f);  // holds each frame
    EXPECT_LT(sl::math::angle(camera().rotation(), actioncam->transform().rotation()), 0.5f);

    rig->actionbool = false;
    frames(1);
    expectNear(camera().position(), kHeroAt + rig->offset, 1e-5f);  // one frame at the fixed offset
    EXPECT_EQ(rig->selectcam, 1);
    frames(1);
    EXPECT_GT(camera().position().y, kHeroAt.y + rig->offset.y);  // the follow rises again
}

// The follow's framing moves the picture, not the rig: the hero shows below
// the middle of the screen, under the HUD band, and the view leads the way he
// runs, further when he runs down the screen.
TEST_F(CameraRig, FollowDrawsTheHeroLowAndLeadsTheWayHeRunsWithoutMovingTheRig) {
    sl::Screen::width() = 540;
    sl::Screen::height() = 960;
    seconds(3);
    const auto* cam = rig->maincam->getComponent<sl::Camera>();
    expectNear(camera().position(), kHeroAt + kHighFollow, 1e-3f);  // the rig follows as it always did
    const float heroY = cam->worldToScreenPoint(kHeroAt).y;
    EXPECT_LT(heroY, 960 * 0.42f) << "the hero's feet show well below the middle";
    EXPECT_GT(heroY, 960 * 0.25f);

    auto runFor = [&](sl::Vec3 perSecond, float s) {
        for (int i = 0; i < int(std::lround(s / kDt)); ++i) {
            hero->transform().setPosition(hero->transform().position() + perSecond * kDt);
            frames(1);
        }
    };
    runFor({0, 0, 9.5f}, 2);
    const sl::Vec3 up = cam->viewOffset;
    EXPECT_NEAR(up.z, rig->leadAhead, 0.05f);
    EXPECT_NEAR(up.x, 0, 1e-4f);
    EXPECT_NEAR(cam->lensShift.y, rig->framingShift, 1e-4f);
    runFor({0, 0, -9.5f}, 2);
    EXPECT_NEAR(cam->viewOffset.z, -rig->leadBack, 0.05f);
    EXPECT_NEAR(cam->lensShift.y, 0, 0.02f) << "running down, the lead alone frames him";
    runFor({0, 0, 0}, 2);
    EXPECT_NEAR(glm::length(cam->viewOffset), 0, 0.05f) << "standing still, the view comes back to the hero";

    // Smooth: one frame's change of lead is a small part of the whole.
    hero->transform().setPosition(hero->transform().position() + sl::Vec3(0, 0, 9.5f * kDt));
    frames(1);
    EXPECT_LT(glm::length(cam->viewOffset), 0.2f);
}

TEST_F(CameraRig, AimAndFinishViewsAreDrawnUnframed) {
    seconds(2);
    const auto* cam = rig->maincam->getComponent<sl::Camera>();
    EXPECT_NE(cam->lensShift.y, 0);
    rig->actionbool = true;
    frames(2);
    EXPECT_EQ(cam->lensShift, sl::Vec2(0)) << "the crosshair's ray runs along the rig's axis";
    EXPECT_EQ(cam->viewOffset, sl::Vec3(0));
    rig->actionbool = false;
    frames(2);
    EXPECT_NE(cam->lensShift.y, 0);
    rig->point = true;
    frames(1);
    EXPECT_EQ(cam->lensShift, sl::Vec2(0));
    EXPECT_EQ(cam->viewOffset, sl::Vec3(0));
}

}  // namespace
}  // namespace game
