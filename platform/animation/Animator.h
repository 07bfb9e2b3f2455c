// Animation controller component: runs an AnimatorController state machine on
// named boolean parameters and poses the bones of its object's hierarchy. A
// bone that carries a simulated (non-kinematic) rigid body is left to physics:
// a rag doll falls while its controller runs on.
//
// Game code sets parameters by name (setBool) and reads the current state's
// name; clip events call an operation by name on every component of this
// object that registers it, which is how shots, melee swings, the death and
// the finish dance reach the game. It advances in its own frame tick by scaled
// game time, so it runs identically in headless runs and stops with time.
//
// Per frame tick: transitions are checked once (against the parameters and the
// state time reached so far), then the state advances by Time::deltaTime() and
// fires the events it passed, then the pose is written. An event fires once per
// pass over its time, also when one frame steps over it; a disabled animator or
// a zero time step advances nothing and fires nothing.
//
// Bones are found by object name below this object, depth first, the first of
// a name winning; rebind() finds them again after a model swap. A bone keeps
// the local placement it had when found as its rest pose, used for channels
// the playing clip does not animate.
//
// Interface widgets animate like bones: on an object with a RectTransform the
// "position" curve moves its anchored position (reference units), "scale" its
// local scale (which the layout draws) and "color" the colour of its first
// graphic (Image, Text, ...). Scale and colour, and a widget's position, are
// written only on bones that some clip of the controller animates in that
// channel, so code may set them freely on everything else.
#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/animation/AnimatorController.h"
#include "platform/scene/Component.h"

namespace sl {

class Graphic;
class RectTransform;
class Rigidbody;

class Animator : public Component {
    SL_COMPONENT(Animator)
public:
    std::string controller;  // asset path of the AnimatorController, e.g. "anim/hero_controller"
    float speed = 1.0f;      // playback rate multiplier, >= 0

    void awake() override;
    void update() override;

    // Advances by `dt` seconds now, as a frame tick would. Also works while
    // disabled (a pose refresh before re-enabling); events then stay silent.
    void update(float dt);

    // Queries load the controller on first use, as the tick does.
    // Unknown names log a warning (once per name) and read false.
    void setBool(const std::string& name, bool value);
    bool getBool(const std::string& name) const;

    // Name of the current state of the (only) layer 0; "" without a controller.
    // During a cross-fade this is already the destination state.
    std::string currentStateName() const;
    // State time in passes of its clip (1.5 = halfway through the second loop).
    float normalizedTime() const;
    bool isInTransition() const { return blendDuration_ > 0; }

    // Finds the bones again (after a model swap) and restarts the default state
    // at time 0. Parameters keep their values.
    void rebind();
    // Writes the pose of the current state at its time 0, without events.
    void evaluateAtZero();
    // Jumps to `state` at `normalizedTime` at once, without a cross-fade; false
    // (and a warning) for an unknown state.
    bool play(const std::string& state, float normalizedTime = 0.0f);

    // The loaded controller, loading it from `controller` if needed; null when it failed.
    const AnimatorController* controllerAsset();

private:
    struct Bone {
        std::string name;
        Ref<Transform> transform;
        Vec3 restPosition{0};
        Quat restRotation{1, 0, 0, 0};
        Ref<Rigidbody> body;  // a rag-doll piece on the bone: left to physics while simulated
        // Channels beyond position and rotation, each written only when some clip animates it.
        Ref<RectTransform> widget;  // an interface widget: position is its anchored position
        Ref<Graphic> graphic;
        bool animatesPosition = false, animatesScale = false, animatesColor = false;
        Vec2 restAnchored{0};
        Vec3 restScale{1};
        Color restColor;
        // Its curves in the clips sampled last for the current state (0) and
        // the one blended from (1), found by name once per clip: null where
        // that clip does not animate the bone.
        const AnimationClip* curvesClip[2] = {nullptr, nullptr};
        const AnimationClip::BoneCurves* curves[2] = {nullptr, nullptr};
    };
    struct Pose {
        Vec3 position;
        Quat rotation;
        Vec3 scale;
        Color color;
    };
    struct Playing {
        int state = -1;
        double time = 0;  // clip seconds since entering the state
    };

    bool ensureLoaded();
    void enterState(int state, double time, float blend);
    void bindBones();
    void evaluateTransitions();
    bool transitionReady(const AnimatorController::Transition& t) const;
    void fireEvents(double from, double to, bool inclusiveFrom);
    void applyPose();
    static void writePose(const Bone& b, const Pose& pose);
    double sampleTime(const Playing& p) const;
    int parameterOrWarn(const std::string& name) const;
    // Registered operations take non-const members.
    bool getBoolOperation(const std::string& name) { return getBool(name); }

    std::shared_ptr<const AnimatorController> asset_;
    std::string loadedPath_;
    std::vector<bool> parameters_;
    std::map<std::string, bool> pending_;  // values set before the controller loaded
    Playing current_;
    Playing previous_;
    float blendElapsed_ = 0;
    float blendDuration_ = 0;
    bool freshState_ = false;  // the state's time-0 events are still due
    unsigned long generation_ = 0;  // bumped on every state entry
    std::vector<Bone> bones_;
    bool bound_ = false;
    mutable std::set<std::string> warnedParameters_;
    std::set<std::string> warnedEvents_;
};

}  // namespace sl
