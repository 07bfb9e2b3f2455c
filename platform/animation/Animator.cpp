/*
 * Plays a controller's states on the named bones below its object: an update takes at most one
 * transition, advances the time, fires the clip's events and writes the pose. The controller is
 * loaded on demand through ensureLoaded(), which also notices a changed path, and parameters set
 * before that wait in pending_. States are switched through enterState(), whose generation count
 * tells fireEvents() that a component it called has changed the state. bindBones() remembers the
 * rest pose that applyPose() falls back on where a clip has no curve.
 */
#include "platform/animation/Animator.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"

namespace sl {

SL_REGISTER(Animator) {
    c.field("controller", &Animator::controller);
    c.field("speed", &Animator::speed);
    c.property("state", "string", [](const Animator& a) { return Json(a.currentStateName()); });
    c.property("normalizedTime", "float", [](const Animator& a) { return Json(a.normalizedTime()); });
    c.property(
        "parameters", "object",
        [](const Animator& a) {
            // Reading the property does not load the controller. Until it is loaded the pending
            // values are listed, so a value written early can be read back.
            Json out = Json::object();
            if (a.asset_)
                for (size_t i = 0; i < a.asset_->parameters.size(); ++i)
                    out[a.asset_->parameters[i].name] = bool(a.parameters_[i]);
            for (auto& [name, value] : a.pending_) out[name] = value;
            return out;
        },
        [](Animator& a, const Json& v, std::string& err) {
            if (!v.is_object()) {
                err = "expected an object of parameter name: bool";
                return false;
            }
            // The values are checked in a pass of their own, so one bad entry rejects the object
            // before any parameter has changed.
            for (auto& [name, value] : v.items())
                if (!value.is_boolean()) {
                    err = "parameter '" + name + "' must be a bool";
                    return false;
                }
            for (auto& [name, value] : v.items()) a.setBool(name, value.get<bool>());
            return true;
        });
    c.op("SetBool", &Animator::setBool);
    c.op("GetBool", &Animator::getBoolOperation);
    c.op("Play", &Animator::play);
    c.op("Rebind", &Animator::rebind);
    c.op("EvaluateAtZero", &Animator::evaluateAtZero);
    // The cast picks the overload that takes seconds, since update() also exists without an
    // argument.
    c.op("Update", static_cast<void (Animator::*)(float)>(&Animator::update));
}

const AnimatorController* Animator::controllerAsset() {
    return ensureLoaded() ? asset_.get() : nullptr;
}

bool Animator::ensureLoaded() {
    if (asset_ && loadedPath_ == controller) return true;
    if (controller.empty() || loadedPath_ == controller) return false;  // nothing to load, or it failed
    // Noted before loading, so a path that fails is tried once and not again on each frame. A
    // different path in controller starts a new attempt.
    loadedPath_ = controller;
    asset_ = AnimatorController::load(controller);
    if (!asset_) return false;
    parameters_.assign(asset_->parameters.size(), false);
    for (size_t i = 0; i < asset_->parameters.size(); ++i) parameters_[i] = asset_->parameters[i].defaultValue;
    // The waiting values go over the defaults, so parameters_ must have its size by now. setBool()
    // calls ensureLoaded() again, which returns at once because the asset and its path are already
    // set. The map is moved out first so that the loop walks a local one.
    auto pending = std::move(pending_);
    pending_.clear();
    for (auto& [name, value] : pending) setBool(name, value);
    bound_ = false;
    bones_.clear();  // bound again to the new controller's clips (their curves found anew)
    // State numbers of the old controller mean nothing in the new one, so the fade and its source
    // are dropped before the default state is entered.
    previous_ = {};
    blendDuration_ = blendElapsed_ = 0;
    enterState(asset_->defaultState, 0, 0);
    return true;
}

// Poses the bones at once, so the object does not stand in its rest pose until the first update.
// If the controller cannot be loaded the bones are left alone.
void Animator::awake() {
    if (ensureLoaded()) {
        bindBones();
        applyPose();
    }
}

void Animator::update() { update(Time::deltaTime()); }

void Animator::update(float dt) {
    if (!ensureLoaded()) return;
    if (!bound_) bindBones();
    // A negative speed counts as 0. With no time to advance the update ends here, so a paused
    // animator takes no transition and fires no event; the test is written so that a NaN step
    // stops as well.
    const double step = double(dt) * std::max(0.0f, speed);
    if (!(step > 0)) return;

    // Transitions come before the time moves: exit times are judged on the time reached by the
    // last update, and a state entered here receives the whole of this step.
    evaluateTransitions();

    const auto& state = asset_->states[size_t(current_.state)];
    const double from = current_.time;
    current_.time += step * state.speed;
    // The flag is read and cleared before the events fire, because an event may enter another
    // state and set it again. Clearing it afterwards would lose the events at time 0 of that
    // state.
    const bool inclusive = freshState_;
    freshState_ = false;
    if (isActiveAndEnabled()) fireEvents(from, current_.time, inclusive);

    // The state being faded out keeps moving but fires no events. Its own speed scales its clip
    // time and not the length of the fade.
    if (blendDuration_ > 0) {
        previous_.time += step * asset_->states[size_t(previous_.state)].speed;
        blendElapsed_ += float(step);
        if (blendElapsed_ >= blendDuration_) blendDuration_ = blendElapsed_ = 0;
    }
    applyPose();
}

void Animator::enterState(int state, double time, float blend) {
    // One fade is held at a time: entering a state in the middle of a fade makes the current state
    // the new source and forgets the older one. With no blend time, or no state yet, the switch is
    // immediate.
    if (blend > 0 && current_.state >= 0) {
        previous_ = current_;
        blendDuration_ = blend;
        blendElapsed_ = 0;
    } else {
        blendDuration_ = blendElapsed_ = 0;
    }
    current_ = {state, time};
    freshState_ = true;
    ++generation_;
}

// A transition without conditions or exit time is ready at once. The exit time is compared with
// unwrapped time, so 1.5 on a looping state means halfway through its second pass, and once passed
// it stays ready until the state changes.
bool Animator::transitionReady(const AnimatorController::Transition& t) const {
    for (auto& c : t.conditions)
        if (parameters_[size_t(c.parameter)] != c.value) return false;
    if (t.exitTime && normalizedTime() < *t.exitTime) return false;
    return true;
}

void Animator::evaluateTransitions() {
    // Transitions from any state win over those of the current state, wherever they stand in the
    // list. The test for self keeps one whose conditions stay true from restarting its state on
    // each update. The search ends at the first hit, because the rest would be judged against the
    // new state.
    for (auto& t : asset_->transitions)
        if (t.from == AnimatorController::kAnyState && (t.to != current_.state || t.canTransitionToSelf) &&
            transitionReady(t)) {
            enterState(t.to, 0, t.duration);
            return;
        }
    for (auto& t : asset_->transitions)
        if (t.from == current_.state && transitionReady(t)) {
            enterState(t.to, 0, t.duration);
            return;
        }
}

void Animator::fireEvents(double from, double to, bool inclusiveFrom) {
    const auto& state = asset_->states[size_t(current_.state)];
    if (!state.clip || state.clip->events.empty()) return;
    const double length = state.clip->duration;
    // Room for the usual few events of a step without the heap; more spill into a list.
    constexpr size_t kRoom = 16;
    const AnimationEvent* dueRoom[kRoom];
    size_t dueCount = 0;
    std::vector<const AnimationEvent*> dueSpill;
    auto consider = [&](double t, const AnimationEvent& e) {
        // The window leaves out its start and includes its end, so an event on the border of two
        // steps fires once: with steps 0.2 to 0.25 and 0.25 to 0.3, an event at 0.25 fires in the
        // first. The start counts only for a state just entered, or its events at time 0 would be
        // missed.
        if (!((t > from || (inclusiveFrom && t >= from)) && t <= to)) return;
        if (dueCount < kRoom) dueRoom[dueCount++] = &e;
        else dueSpill.push_back(&e);
    };
    if (state.loop) {
        const long first = long(std::floor(from / length));
        const long last = long(std::floor(to / length));
        // Tries the events of each pass that the step touches. With a length of 0.5 and an event
        // at 0.1, a step from 0.4 to 0.7 covers passes 0 and 1, giving times 0.1 and 0.6, of which
        // 0.6 fires. A long step can fire the same event several times.
        for (long k = first; k <= last; ++k)
            for (auto& e : state.clip->events) consider(double(k) * length + e.time, e);
    } else {
        for (auto& e : state.clip->events) consider(e.time, e);
    }

    // An event may change this animator (a new state, disabling it) or add
    // components; later events of the same step then no longer apply.
    const unsigned long generation = generation_;
    for (size_t i = 0; i < dueCount + dueSpill.size(); ++i) {
        const AnimationEvent* e = i < dueCount ? dueRoom[i] : dueSpill[i - dueCount];
        if (generation_ != generation || !isActiveAndEnabled()) return;
        Ref<Component> targetRoom[kRoom];
        size_t targetCount = 0;
        std::vector<Ref<Component>> targetSpill;
        // The targets are gathered before the first call, since a called component may add others
        // to the list being walked.
        for (auto& c : gameObject().components())
            if (c->classInfo().operation(e->function)) {
                if (targetCount < kRoom) targetRoom[targetCount++] = c.get();
                else targetSpill.emplace_back(c.get());
            }
        if (targetCount == 0) {
            // The set remembers the name, so a missing operation is reported once by this animator
            // and not on every pass of the loop.
            if (warnedEvents_.insert(e->function).second)
                log::warning("animation event '" + e->function + "' of " + state.clip->name + " on '" +
                             gameObject().path() + "': no component has that operation");
            continue;
        }
        // An earlier call may have destroyed a later target, so each one is looked up again
        // through its Ref. The generation is compared between events and not here: the remaining
        // targets of an event still receive it after a change of state.
        for (size_t k = 0; k < targetCount + targetSpill.size(); ++k) {
            Ref<Component>& target = k < targetCount ? targetRoom[k] : targetSpill[k - targetCount];
            if (Component* c = target.get(); c && !c->pendingDestroy()) c->call(e->function, e->args);
        }
    }
}

// The stored time keeps growing and is folded here. At 1.2 seconds in a clip of 0.5, a looping
// state samples 0.2 and any other holds its end at 0.5.
double Animator::sampleTime(const Playing& p) const {
    const auto& state = asset_->states[size_t(p.state)];
    const double length = state.length();
    if (state.loop) return std::fmod(p.time, length);
    return std::clamp(p.time, 0.0, length);
}

void Animator::applyPose() {
    if (!asset_ || current_.state < 0) return;
    const auto& cur = asset_->states[size_t(current_.state)];
    const AnimatorController::State* prev = blendDuration_ > 0 ? &asset_->states[size_t(previous_.state)] : nullptr;
    const float curTime = float(sampleTime(current_));
    const float prevTime = prev ? float(sampleTime(previous_)) : 0.0f;
    // The share of the current state: 0.05 seconds into a fade of 0.2 it is 0.25, so three
    // quarters of the pose still come from the previous state.
    const float weight = prev ? std::clamp(blendElapsed_ / blendDuration_, 0.0f, 1.0f) : 1.0f;

    auto sample = [](const AnimatorController::State& s, float t, Bone& b, int slot) {
        // Starts from the rest pose and lets the curves that exist replace their channel, so a
        // state without a clip, or a clip that lacks this bone, gives the rest pose.
        Pose pose{b.widget ? Vec3(b.restAnchored, 0) : b.restPosition, b.restRotation, b.restScale, b.restColor};
        const AnimationClip* clip = s.clip.get();
        if (!clip) return pose;
        // The lookup by name is repeated only when the clip in this slot changes; slot 0 serves
        // the current state and slot 1 the previous one. A bone the clip lacks is remembered as
        // null, which saves searching for it on each frame.
        if (b.curvesClip[slot] != clip) {
            auto it = clip->bones.find(b.name);
            b.curvesClip[slot] = clip;
            b.curves[slot] = it == clip->bones.end() ? nullptr : &it->second;
        }
        const AnimationClip::BoneCurves* curves = b.curves[slot];
        if (!curves) return pose;
        if (auto r = clip->sampleRotation(*curves, t)) pose.rotation = *r;
        if (auto p = clip->samplePosition(*curves, t)) pose.position = *p;
        if (auto k = clip->sampleScale(*curves, t)) pose.scale = *k;
        if (auto c = clip->sampleColor(*curves, t)) pose.color = *c;
        return pose;
    };
    for (Bone& b : bones_) {
        Transform* tr = b.transform.get();
        if (!tr) continue;
        // An enabled body that is not kinematic is moved by the physics, and a pose written over
        // it would fight the simulation. The bone follows the clip again once its body is made
        // kinematic or disabled.
        if (const Rigidbody* body = b.body.get(); body && !body->isKinematic && body->enabled()) continue;
        Pose pose = sample(cur, curTime, b, 0);
        if (prev) {
            const Pose from = sample(*prev, prevTime, b, 1);
            pose.position = math::lerp(from.position, pose.position, weight);
            pose.rotation = math::slerp(from.rotation, pose.rotation, weight);
            pose.scale = math::lerp(from.scale, pose.scale, weight);
            const Vec4 c = glm::mix(Vec4(from.color.r, from.color.g, from.color.b, from.color.a),
                                    Vec4(pose.color.r, pose.color.g, pose.color.b, pose.color.a), weight);
            pose.color = {c.x, c.y, c.z, c.w};
        }
        writePose(b, pose);
    }
}

void Animator::writePose(const Bone& b, const Pose& pose) {
    Transform& tr = *b.transform.get();
    RectTransform* widget = b.widget.get();
    // Rotation, and position on ordinary objects, are written every time. Scale, colour and a
    // widget's position are written only if some clip of the controller animates them, so values
    // that other code sets there survive.
    if (!widget) tr.setLocalPosition(pose.position);
    else if (b.animatesPosition) widget->anchoredPosition = Vec2(pose.position);
    tr.setLocalRotation(pose.rotation);
    if (b.animatesScale) tr.setLocalScale(pose.scale);
    if (Graphic* g = b.graphic.get(); g && b.animatesColor) g->color = pose.color;
}

void Animator::bindBones() {
    bound_ = true;
    if (!asset_) return;
    struct Channels {
        bool position = false, scale = false, color = false;
    };
    // Channels are collected over the clips of all states, not just the current one. A state that
    // lacks a curve another state has must still write that channel, to bring it back to rest.
    std::map<std::string, Channels> wanted;
    for (auto& s : asset_->states)
        if (s.clip)
            for (auto& [name, curves] : s.clip->bones) {
                Channels& ch = wanted[name];
                ch.position |= !curves.position.empty();
                ch.scale |= !curves.scale.empty();
                ch.color |= !curves.color.empty();
            }

    std::map<std::string, Transform*> found;
    // Depth first, children in order: the first object of a name is its bone.
    auto walk = [&](auto& self, Transform& t) -> void {
        for (Transform* ch : t.children()) {
            const std::string& n = ch->gameObject().name;
            if (wanted.count(n)) found.emplace(n, ch);
            self(self, *ch);
        }
    };
    // The walk begins with the children, so the animator's own object does not become a bone even
    // if its name matches.
    walk(walk, transform());

    std::vector<Bone> bones;
    for (auto& [name, tr] : found) {
        GameObject& o = tr->gameObject();
        Bone b;
        b.name = name;
        b.transform.reset(tr);
        b.restPosition = tr->localPosition();
        b.restRotation = tr->localRotation();
        b.body.reset(o.getComponent<Rigidbody>());
        b.widget.reset(o.getComponent<RectTransform>());
        b.graphic.reset(o.getComponent<Graphic>());
        const Channels& ch = wanted[name];
        b.animatesPosition = ch.position;
        b.animatesScale = ch.scale;
        b.animatesColor = ch.color && b.graphic;
        if (RectTransform* w = b.widget.get()) b.restAnchored = w->anchoredPosition;
        b.restScale = tr->localScale();
        if (Graphic* g = b.graphic.get()) b.restColor = g->color;
        // A bone found again keeps the rest pose it had, not the pose we gave it.
        for (auto& old : bones_)
            if (old.transform.get() == tr) {
                b.restPosition = old.restPosition;
                b.restRotation = old.restRotation;
                b.restAnchored = old.restAnchored;
                b.restScale = old.restScale;
                b.restColor = old.restColor;
            }
        bones.push_back(std::move(b));
    }
    // Replaced at the very end, because the loop above still searches the old list for rest poses.
    bones_ = std::move(bones);
}

// Parameters keep their values; the bones are looked up again and the default state starts over.
// The pose itself changes at the next update that advances time.
void Animator::rebind() {
    if (!ensureLoaded()) return;
    bindBones();
    enterState(asset_->defaultState, 0, 0);
}

// Rewinds the current state without leaving it and drops a running fade. No event fires here, but
// those at time 0 are due in the next step.
void Animator::evaluateAtZero() {
    if (!ensureLoaded()) return;
    if (!bound_) bindBones();
    current_.time = 0;
    blendDuration_ = blendElapsed_ = 0;
    freshState_ = true;
    applyPose();
}

bool Animator::play(const std::string& state, float normalizedTime) {
    if (!ensureLoaded()) return false;
    const int index = asset_->stateIndex(state);
    if (index < 0) {
        log::warning("Animator on '" + gameObject().path() + "': no state '" + state + "' in " + asset_->name);
        return false;
    }
    if (!bound_) bindBones();
    // The start is a share of the state's length: 0.5 in a state of 2 seconds begins at 1 second.
    // Negative values begin at 0.
    enterState(index, double(std::max(0.0f, normalizedTime)) * asset_->states[size_t(index)].length(), 0);
    // Has to follow enterState(), which sets the flag. A start partway in must not fire an event
    // that lies exactly on the starting time.
    freshState_ = normalizedTime <= 0;
    applyPose();
    return true;
}

int Animator::parameterOrWarn(const std::string& name) const {
    const int i = asset_->parameterIndex(name);
    if (i < 0 && warnedParameters_.insert(name).second)
        log::warning("Animator on '" + gameObject().path() + "': no parameter '" + name + "' in " + asset_->name);
    return i;
}

void Animator::setBool(const std::string& name, bool value) {
    // Without a loaded controller the name cannot be checked yet, so the value is kept, the latest
    // one per name, and an unknown name is reported when ensureLoaded() applies it.
    if (!ensureLoaded()) {
        pending_[name] = value;
        return;
    }
    if (int i = parameterOrWarn(name); i >= 0) parameters_[size_t(i)] = value;
}

bool Animator::getBool(const std::string& name) const {
    // Asking for a value may load the controller and enter its default state, hence the cast in a
    // const method. If loading fails, a waiting value answers, and false if there is none.
    if (!const_cast<Animator*>(this)->ensureLoaded()) {
        auto it = pending_.find(name);
        return it != pending_.end() && it->second;
    }
    const int i = parameterOrWarn(name);
    return i >= 0 && parameters_[size_t(i)];
}

std::string Animator::currentStateName() const {
    if (!const_cast<Animator*>(this)->ensureLoaded() || current_.state < 0) return "";
    return asset_->states[size_t(current_.state)].name;
}

// Neither wrapped nor limited to 1: a looping state halfway through its third pass gives 2.5.
// transitionReady() relies on this for exit times beyond the first pass.
float Animator::normalizedTime() const {
    if (!const_cast<Animator*>(this)->ensureLoaded() || current_.state < 0) return 0.0f;
    return float(current_.time / asset_->states[size_t(current_.state)].length());
}

}  // namespace sl
