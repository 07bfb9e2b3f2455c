/*
 * Places the main camera's rig once per frame, switching between a finish view, a smoothed follow
 * and an aim view. start() measures offsets from the hero that lateUpdate() adds back later, so
 * rig and hero must stand in their opening places when it runs. lateUpdate() picks the view from
 * the mode flags and leaves selectcam for the next frame. frameFollow() shifts only the picture
 * drawn by the camera, not the rig, while update() and its two routines displace the rig's parent
 * for a shake.
 */
#include "player/CameraController.h"

#include <algorithm>

#include "flow/FixedObjects.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/render/Camera.h"
#include "platform/scene/Instance.h"
#include "player/movement.h"

namespace game {

SL_REGISTER(CameraController) {
    c.field("player", &CameraController::player);
    c.field("maincam", &CameraController::maincam);
    c.field("zoomcam", &CameraController::zoomcam);
    c.field("Actioncam", &CameraController::Actioncam);
    c.field("target", &CameraController::target);
    c.field("targetfinish", &CameraController::targetfinish);
    c.field("offsets", &CameraController::offsets);
    c.field("height", &CameraController::height);
    c.field("offset", &CameraController::offset);
    c.field("camerafrontoffset", &CameraController::camerafrontoffset);
    c.field("smoothTime", &CameraController::smoothTime);
    c.field("smoothness", &CameraController::smoothness);
    c.field("velocity", &CameraController::velocity);
    c.field("referanceVelocity", &CameraController::referanceVelocity);
    c.field("selectcam", &CameraController::selectcam);
    c.field("framingShift", &CameraController::framingShift);
    c.field("leadAhead", &CameraController::leadAhead);
    c.field("leadBack", &CameraController::leadBack);
    c.field("leadSide", &CameraController::leadSide);
    c.field("leadTime", &CameraController::leadTime);
    c.field("leadSpeed", &CameraController::leadSpeed);
    c.field("lead", &CameraController::lead);
    c.field("leadVelocity", &CameraController::leadVelocity);
    c.field("point", &CameraController::point);
    c.field("actionbool", &CameraController::actionbool);
    c.field("shake", &CameraController::shake);
    c.op("Starting", &CameraController::Starting);
    c.op("ShakeCamera", &CameraController::ShakeCamera);
    c.op("stop", &CameraController::stop);
}

namespace {
// Added to offsets.y: with the default -7.2 the follow aims 14.3 units above the hero.
constexpr float kForwardHeight = 21.5f;
constexpr float kEnemyInViewDrop = 0.4f;  // per frame, above kEnemyInViewFloor
constexpr float kEnemyInViewFloor = 5.0f;
// Used by both ShakeCamera() and stop(), so the flag clears at about the time the swing has faded
// out.
constexpr float kShakeSeconds = 0.3f;
constexpr float kShakeHorizontal = 0.9f;
constexpr float kShakeVertical = 0.1f;
// The cover camera: behind the hero, to its right and above its head, so the
// hero in the lower left and the enemy beyond both show.
constexpr float kCoverBack = 4.2f;
constexpr float kCoverSide = 1.6f;
constexpr float kCoverHeight = 3.4f;
constexpr float kCoverLookHeight = 1.0f;
}  // namespace

void CameraController::awake() { sl::registerInstance(instance, this); }

// Without a player the hero counts as standing at the origin, so both offsets become plain world
// positions. Setting smoothness here replaces the header's 0.3 and any value given earlier.
void CameraController::start() {
    selectcam = 1;
    smoothness = 0.4f;
    const sl::Vec3 hero = player ? player->transform().position() : sl::Vec3(0);
    if (targetfinish) camerafrontoffset = targetfinish->position() - hero;
    offset = transform().position() - hero;
    Starting();
}

void CameraController::Starting() {
    actionbool = false;
    shake = false;
    point = false;
    if (maincam) maincam->setActive(true);
}

sl::Transform* CameraController::shakeParent() const {
    return maincam ? maincam->transform().parent() : nullptr;
}

// While no shake is asked for, the parent is put back at the origin every frame, so a displacement
// given to it elsewhere does not last.
void CameraController::update() {
    if (!shake) {
        if (sl::Transform* parent = shakeParent()) parent->setPosition(sl::Vec3(0));
        return;
    }
    startRoutine(ShakeCamera());
    startRoutine(stop());
}

// The swing shrinks with the time left: after 0.1 s, 0.2 s remain, so the sideways offset is at
// most 0.9 * 0.2 = 0.18 units and the vertical one 0.02. Each offset is added to the position read
// at the start, so they do not pile up within one run. Returning the parent to the origin is left
// to stop() and update().
sl::Routine CameraController::ShakeCamera() {
    sl::Transform* parent = shakeParent();
    if (!parent) co_return;
    sl::Ref<sl::GameObject> parentObject = &parent->gameObject();
    const sl::Vec3 base = parent->position();
    float elapsed = 0;
    while (true) {
        elapsed += sl::Time::deltaTime();
        if (elapsed >= kShakeSeconds || !parentObject) co_return;
        const float left = kShakeSeconds - elapsed;
        const float r1 = sl::Random::range(-kShakeHorizontal, kShakeHorizontal);
        const float r2 = sl::Random::range(-kShakeVertical, kShakeVertical);
        parentObject->transform().setPosition(base + sl::Vec3(left * r1, left * r2, 0));
        co_await sl::nextFrame();
    }
}

// Clears the flag even when there is no parent to move back, so update() does not stay in its
// shake branch.
sl::Routine CameraController::stop() {
    co_await sl::wait(kShakeSeconds);
    if (sl::Transform* parent = shakeParent()) parent->setPosition(sl::Vec3(0));
    shake = false;
}

// With the hero at the origin and the enemy at (0, 0, 6), dir is (0, 0, 1) and right is (1, 0, 0):
// the camera stands at (1.6, 3.4, -4.2) and looks at (0, 1, 3), halfway to the enemy.
void CameraController::frameCover(const movement& hero) {
    if (!zoomcam || !zoomcam->activeInHierarchy()) return;
    const sl::Vec3 h = hero.transform().position();
    sl::Vec3 ahead = hero.transform().forward();
    sl::Vec3 look = h + ahead * 6.0f;
    if (hero.nearestEnemy) look = hero.nearestEnemy->position();
    sl::Vec3 dir(look.x - h.x, 0, look.z - h.z);
    // An enemy directly above or on the hero leaves no direction along the floor, and a zero
    // vector cannot be normalised. The hero's forward stands in, then +z if that is vertical too.
    if (glm::dot(dir, dir) < 1e-6f) dir = sl::Vec3(ahead.x, 0, ahead.z);
    if (glm::dot(dir, dir) < 1e-6f) dir = sl::Vec3(0, 0, 1);
    dir = glm::normalize(dir);
    const sl::Vec3 right(dir.z, 0, -dir.x);
    sl::Transform& cam = zoomcam->transform();
    cam.setPosition(h - dir * kCoverBack + right * kCoverSide + sl::Vec3(0, kCoverHeight, 0));
    cam.lookAt(sl::Vec3((h.x + look.x) * 0.5f, kCoverLookHeight, (h.z + look.z) * 0.5f));
}

void CameraController::frameFollow(bool following, const sl::Vec3& hero, float dt) {
    sl::Camera* cam = maincam ? maincam->getComponent<sl::Camera>() : nullptr;
    // The last position is recorded in the other modes too, so the first follow frame measures one
    // frame's movement and not the whole way covered since the follow stopped.
    const sl::Vec3 moved = haveLastHero_ ? hero - lastHero_ : sl::Vec3(0);
    lastHero_ = hero;
    haveLastHero_ = true;
    if (!following) {
        lead = leadVelocity = sl::Vec3(0);
        if (cam) cam->viewOffset = sl::Vec3(0), cam->lensShift = sl::Vec2(0);
        return;
    }
    if (dt > 0) {
        // Where the hero heads, as a fraction of full speed; a jump (a
        // teleport, a frame after a pause) counts as no more than full speed.
        sl::Vec3 heading(moved.x, 0, moved.z);
        // At leadSpeed 9.5 and dt 0.02, full speed is 0.19 units a frame; moving 0.095 up the
        // screen gives 0.5 and, with leadAhead 2, a goal of 1 unit. The dt test above keeps this
        // from dividing by zero.
        heading /= std::max(leadSpeed, 0.01f) * dt;
        const float length = glm::length(heading);
        if (length > 1) heading /= length;
        const sl::Vec3 goal(heading.x * leadSide, 0, heading.z * (heading.z >= 0 ? leadAhead : leadBack));
        lead = sl::math::smoothDamp(lead, goal, leadVelocity, std::max(leadTime, 0.0001f), dt);
    }
    // Running down the screen the lead alone keeps the hero below the HUD
    // band, and the lens shift would only take floor ahead of him away.
    const float down = std::clamp(-lead.z / std::max(leadBack, 0.01f), 0.0f, 1.0f);
    // With leadBack 3, a lead.z of -1.5 makes down 0.5 and halves the shift from -0.24 to -0.12.
    if (cam) cam->viewOffset = lead, cam->lensShift = sl::Vec2(0, framingShift * (1 - down));
}

// The order of steps matters: targetfinish moves with the hero before the finish view reads it,
// the follow runs before the aim blend that starts from its result, and selectcam changes last, so
// aim mode still gets one follow step on its first frame.
void CameraController::lateUpdate() {
    if (!player) return;
    const movement* hero = player->getComponent<movement>();
    const bool finish = hero && hero->finish;
    const bool dooropen = hero && hero->dooropen;
    const bool viewtest = hero && hero->viewtest;
    const float dt = sl::Time::deltaTime();

    if (maincam)
        if (auto* cam = maincam->getComponent<sl::Camera>()) cam->useOcclusionCulling = !finish;

    sl::Transform& rig = transform();
    const sl::Vec3 h = player->transform().position();
    if (targetfinish) targetfinish->setPosition(h + camerafrontoffset);

    if (point) {
        frameFollow(false, h, dt);
        if (dooropen) {
            if (targetfinish) rig.setPositionAndRotation(targetfinish->position(), targetfinish->rotation());
        } else if (target) {
            // smoothTime serves twice: as the damping time of the position here, and below as the
            // share of the remaining turn made each frame, whatever dt is.
            rig.setPosition(sl::math::smoothDamp(rig.position(), target->position(), velocity, smoothTime, dt));
            rig.setRotation(sl::math::slerp(rig.rotation(), target->rotation(), smoothTime));
        }
        return;
    }

    if (selectcam == 1) {
        const sl::Vec3 c = rig.position();
        const float forward = FixedObjects::instance ? FixedObjects::instance->move.z : 0.0f;
        if (forward >= 0) {
            height = kForwardHeight;
            sl::Vec3 from = c;
            // An enemy in view lowers the camera a little every frame, so it
            // settles nearer the action than the plain follow.
            if (viewtest && c.y > kEnemyInViewFloor) from.y = c.y - kEnemyInViewDrop;
            const sl::Vec3 goal = h + offsets + sl::Vec3(0, height, 0);
            rig.setPosition(sl::math::smoothDamp(from, goal, referanceVelocity, smoothness, dt));
            rig.lookAt(sl::Vec3(h.x, 0, h.z));
        } else {
            rig.setPosition(sl::math::smoothDamp(c, h + offset, referanceVelocity, smoothness, dt));
            rig.lookAt(h);
        }
    } else if (selectcam == 0) {
        // Reached in aim mode from its second frame on. The position restarts from the fixed
        // offset each time, so the blend below stays a fixed share of the way to Actioncam, while
        // the rotation keeps closing in.
        rig.setPosition(h + offset);
    }

    // On the frame aim mode ends selectcam is still 0, so the framing comes back one frame later.
    frameFollow(selectcam == 1 && !actionbool, h, dt);
    if (actionbool) {
        selectcam = 0;
        if (Actioncam) {
            rig.setPosition(sl::math::slerp(rig.position(), Actioncam->position(), smoothness));
            rig.setRotation(sl::math::slerp(rig.rotation(), Actioncam->rotation(), smoothness));
        }
    } else {
        selectcam = 1;
    }
}

}  // namespace game
