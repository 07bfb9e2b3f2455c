// The camera rig: follows the hero from high behind, glides back to its
// first-frame offset while the hero is pulled backwards, swings toward the
// aim point in aim mode, takes the finish view at the exit and shakes on hits.
//
// The component sits on the main camera's object and moves it in its late
// tick, after every frame tick has moved the hero. The main camera's parent
// rests at the world origin; only the shake displaces it. The hub switches
// the main and the cover-mode camera; the hit rules set `shake`; the exit
// sets `point`; aim mode sets `actionbool` and moves `Actioncam`.
#pragma once

#include "platform/scene/Component.h"

namespace game {

class movement;

class CameraController : public sl::Component {
    SL_COMPONENT(CameraController)
public:
    static inline sl::Ref<CameraController> instance;

    // Authored.
    sl::Ref<sl::GameObject> player;
    sl::Ref<sl::GameObject> maincam;  // the main camera's object (this rig)
    sl::Ref<sl::GameObject> zoomcam;  // the cover-mode camera's object; framed on the hero while shown
    sl::Ref<sl::Transform> Actioncam;
    sl::Ref<sl::Transform> target;        // finish view while the exit is closed
    sl::Ref<sl::Transform> targetfinish;  // finish view while it is open, kept by the hero

    // Follow and smoothing.
    sl::Vec3 offsets{0, -7.2f, -10.03f};  // forward follow, before `height` is added
    float height = 0;
    sl::Vec3 offset{0};             // rig minus hero on the first frame
    sl::Vec3 camerafrontoffset{0};  // targetfinish minus hero on the first frame
    float smoothTime = 0.35f;
    float smoothness = 0.3f;
    sl::Vec3 velocity{0};            // finish-view smoothing state
    sl::Vec3 referanceVelocity{0};   // follow smoothing state
    int selectcam = 1;               // 1 follow, 0 fixed offset, other: none

    // Framing of the follow, drawn by the main camera without moving the rig
    // (see sl::Camera::viewOffset, lensShift), so aiming, the cover camera
    // and everything measured from the rig stay as they are. Only the follow
    // frames; the other modes show the plain view.
    float framingShift = -0.24f;  // lens shift: the hero sits this low, below the HUD band
    float leadAhead = 2.0f;       // units the view leads a hero running up the screen at full speed
    float leadBack = 3.0f;        // ... down the screen, where less of the floor shows below him
    float leadSide = 3.0f;        // ... across it
    float leadTime = 0.5f;        // smoothing time of the lead
    float leadSpeed = 9.5f;       // hero speed (units/s) that earns the full lead
    sl::Vec3 lead{0};             // the view's current lead (world units, on the floor plane)
    sl::Vec3 leadVelocity{0};

    // Mode flags.
    bool point = false;
    bool actionbool = false;
    bool shake = false;

    void awake() override;
    void start() override;
    void update() override;
    void lateUpdate() override;

    void Starting();
    sl::Routine ShakeCamera();
    sl::Routine stop();

    // Cover mode: places the cover camera over the hero's shoulder, looking
    // past the hero at the enemy it faces, wherever the stand-off zone lies.
    // Called by the hub every frame it shows the cover camera (the rig's own
    // object is inactive then).
    void frameCover(const movement& hero);

private:
    sl::Transform* shakeParent() const;
    // Sets the main camera's framing for this frame: the lead and the lens
    // shift while following, none otherwise.
    void frameFollow(bool following, const sl::Vec3& hero, float dt);

    sl::Vec3 lastHero_{0};
    bool haveLastHero_ = false;
};

}  // namespace game
