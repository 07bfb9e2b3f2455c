/*
 * Drives a scene from creation to unload: wakes and starts components, advances game time, runs
 * ticks, timed routines and delayed calls, and frees destroyed objects. Each GameObject owns its
 * components; the tick, start and routine lists hold raw pointers to them, so flushDestroyed
 * purges those lists before it frees memory. Destruction is queued during the frame and carried
 * out at its end. The tick loops fix their count first and go by index, since a callback may
 * append and move the vector.
 */
#include "platform/scene/Scene.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/engine/EngineContext.h"
#include "platform/core/Time.h"
#include "platform/scene/AssetLoader.h"

namespace sl {

namespace {
// Does not own the scene. The first scene built takes it; when the current one dies it becomes
// null, even if other scenes remain.
Scene* gCurrent = nullptr;
// Waits end when game time reaches their mark within this tolerance, so that
// 12 frames of 1/40 s finish a 0.3 s wait despite float rounding.
constexpr double kTimeTolerance = 1e-5;
}  // namespace

namespace {
// Process-wide, not per engine context: a version must never repeat, even
// for a scene made in another context at a freed scene's address.
std::uint64_t gLastHierarchyVersion = 0;
}  // namespace

void Scene::hierarchyChanged() { hierarchyVersion_ = ++gLastHierarchyVersion; }

Scene::Scene(std::string name) : engine_(&EngineContext::current()), name_(std::move(name)) {
    hierarchyChanged();
    if (!gCurrent) gCurrent = this;
    for (auto& [order, factory] : sceneServiceFactories())
        if (auto s = factory(*this)) services_.push_back(std::move(s));
}

Scene::~Scene() {
    // clear() sends onDisable and onDestroy, which must run in the scene's own context, not in
    // whichever one is current.
    UseEngine use(*engine_);
    clear();
    // Services go after the objects, so destroy callbacks can still look them up with service().
    services_.clear();
    if (gCurrent == this) gCurrent = nullptr;
}

Scene* Scene::current() { return gCurrent; }
void Scene::makeCurrent() { gCurrent = this; }

GameObject& Scene::createObject(const std::string& name, Transform* parent) {
    objects_.push_back(std::make_unique<GameObject>(*this, name));
    GameObject& o = *objects_.back();
    hierarchyChanged();
    if (parent) {
        o.transform_.parent_ = parent;
        parent->children_.push_back(&o.transform_);
        // Below an inactive parent the object starts inactive, so components added to it stay
        // asleep until a wake.
        o.activeInHierarchy_ = parent->gameObject().activeInHierarchy_;
    } else {
        roots_.push_back(&o.transform_);
    }
    return o;
}

// ---- lifecycle ------------------------------------------------------------

void Scene::registerComponent(Component& c) {
    components_.push_back(&c);
    if (c.handles(callbacks::kFixedUpdate)) fixedTicks_.push_back(&c);
    if (c.handles(callbacks::kUpdate)) frameTicks_.push_back(&c);
    if (c.handles(callbacks::kLateUpdate)) lateTicks_.push_back(&c);
    startCandidates_.push_back(&c);
    hierarchyChanged();
    // While held, or on an inactive object, nothing is sent; wakeObject does it later. runStarts
    // may drop the start entry meanwhile, so wakeObject adds it again.
    if (!holdLifecycle_ && c.owner_->activeInHierarchy()) {
        c.awoken_ = true;
        c.createdFrame_ = Time::frameCount();
        c.awake();
        // Checked afresh because awake() may disable the component or deactivate its object.
        // enableSent_ pairs each onEnable with one onDisable.
        if (c.enabled_ && !c.enableSent_ && c.owner_->activeInHierarchy()) {
            c.enableSent_ = true;
            c.onEnable();
        }
    }
}

// A component may end up listed twice; runStarts copes, since it skips those whose started_ is
// set.
void Scene::addStartCandidates(GameObject& o) {
    for (auto& c : o.components_)
        if (!c->started_) startCandidates_.push_back(c.get());
}

void Scene::wakeObject(GameObject& o) {
    addStartCandidates(o);
    // The size is read on each turn because awake() may add components here; those that
    // registerComponent has already woken are passed over by their flags.
    for (size_t i = 0; i < o.components_.size(); ++i) {
        Component& c = *o.components_[i];
        if (!o.activeInHierarchy_) return;  // an awake() may deactivate its own object
        if (!c.awoken_) {
            c.awoken_ = true;
            c.createdFrame_ = Time::frameCount();
            c.awake();
        }
        if (c.enabled_ && !c.enableSent_ && o.activeInHierarchy_) {
            c.enableSent_ = true;
            c.onEnable();
        }
    }
}

void Scene::wake(GameObject& root) {
    // Parents wake before their children. An inactive root ends the walk and leaves its whole
    // subtree asleep.
    if (!root.activeInHierarchy_) return;
    wakeObject(root);
    auto children = root.transform_.children_;  // a wake may reparent
    for (Transform* t : children) wake(t->gameObject());
}

void Scene::onActiveChanged(GameObject& o, bool nowActive) {
    if (holdLifecycle_) return;
    if (nowActive) {
        wakeObject(o);
        return;
    }
    for (size_t i = 0; i < o.components_.size(); ++i) {
        Component& c = *o.components_[i];
        if (c.enableSent_) {
            c.enableSent_ = false;
            c.onDisable();
        }
        // Routines end for good on deactivation, whereas delayed calls stay queued.
        stopRoutines(c);
    }
}

void Scene::runStarts() {
    // Those added during a first frame wait for the next look.
    const size_t n = startCandidates_.size();
    size_t kept = 0;
    for (size_t i = 0; i < n; ++i) {
        Component* c = startCandidates_[i];
        if (c->started_ || !c->awoken_ || !c->isActiveAndEnabled() || c->pendingDestroy()) continue;
        // A component woken in frame 10 is kept through frame 10 and starts in frame 11, before
        // that frame's ticks.
        if (c->createdFrame_ >= Time::frameCount()) {
            startCandidates_[kept++] = c;  // its first frame is the next one
            continue;
        }
        c->started_ = true;
        c->start();
    }
    // Removes the handled entries but spares those appended by start(): with n = 5, kept = 2 and
    // one appended, entries 2 to 4 go and the new one moves to index 2.
    startCandidates_.erase(startCandidates_.begin() + std::ptrdiff_t(kept), startCandidates_.begin() + std::ptrdiff_t(n));
}

// ---- frame ------------------------------------------------------------------

void Scene::runFrame(float frameSeconds, const std::function<void(Scene&)>& draw) {
    UseEngine use(*engine_);
    makeCurrent();
    const float dt = std::clamp(frameSeconds, 0.0f, Time::maximumDeltaTime());
    // Raised before anything runs, so marks made in the last frame, such as createdFrame_ and
    // suspendedFrame, now count as older.
    Time::frameCount() += 1;
    Time::unscaledDeltaTime() = dt;
    Time::unscaledTime() += dt;
    const float scaled = dt * std::max(0.0f, Time::timeScale());
    Time::time() += scaled;

    // 0. Asset loader completions, then first frames.
    AssetLoader::pump();
    runStarts();

    // 1. Physics ticks.
    const float step = Time::fixedDeltaTime();
    // Leftover time carries over: with step 0.02 and game time going from 0 to 0.05, ticks run at
    // 0.02 and 0.04, and the other 0.01 counts towards the next frame.
    while (Time::fixedTime() + step <= Time::time() + kTimeTolerance) {
        Time::fixedTime() += step;
        Time::inFixedStep() = true;
        Time::deltaTime() = step;
        const size_t n = fixedTicks_.size();
        for (size_t i = 0; i < n; ++i) {
            Component* c = fixedTicks_[i];
            if (c->started_ && c->isActiveAndEnabled()) c->fixedUpdate();
        }
        for (auto& s : services_) s->physicsStep(step);
        Time::inFixedStep() = false;
    }
    Time::deltaTime() = scaled;

    // 2. Frame ticks.
    for (auto& s : services_) s->beforeFrameTicks(scaled);
    {
        const size_t n = frameTicks_.size();
        for (size_t i = 0; i < n; ++i) {
            Component* c = frameTicks_[i];
            if (c->started_ && c->isActiveAndEnabled()) c->update();
        }
    }
    for (auto& s : services_) s->afterFrameTicks(scaled);

    // 3. Timed routines, then delayed calls.
    runRoutines();
    runDelayedCalls();

    // 4. Late ticks.
    {
        const size_t n = lateTicks_.size();
        for (size_t i = 0; i < n; ++i) {
            Component* c = lateTicks_[i];
            if (c->started_ && c->isActiveAndEnabled()) c->lateUpdate();
        }
    }

    // 5. Drawing.
    if (draw) draw(*this);

    // 6. End of frame.
    flushDestroyed();
    for (auto& s : services_) s->endOfFrame();
}

// ---- routines and delayed calls --------------------------------------------

void Scene::addRoutine(Component& owner, Routine::Handle h) {
    // Listed before the first resume, so that a stopRoutines() call from the body finds it. The
    // unique_ptr keeps e valid when the body adds further routines and the vector grows.
    routines_.push_back(std::make_unique<RoutineEntry>(RoutineEntry{&owner, h}));
    RoutineEntry* e = routines_.back().get();
    // While set, the sweeps leave the coroutine frame alone: destroying one that is executing is
    // undefined behaviour.
    e->running = true;
    h.resume();
    e->running = false;
    if (h.done()) e->cancelled = true;
}

void Scene::stopRoutines(const Component& owner) {
    // Only marks, because the caller may be one of these routines or be inside the loop of
    // runRoutines.
    for (auto& e : routines_)
        if (e->owner == &owner) e->cancelled = true;
}

void Scene::runRoutines() {
    const size_t n = routines_.size();
    for (size_t i = 0; i < n; ++i) {
        RoutineEntry* e = routines_[i].get();
        if (e->cancelled) continue;
        auto& p = e->handle.promise();
        // One suspended in frame 7 resumes in frame 8 at the earliest, even after wait(0).
        if (Time::frameCount() <= p.suspendedFrame) continue;
        if (p.waitingTime && Time::time() + kTimeTolerance < p.resumeAt) continue;
        e->running = true;
        e->handle.resume();
        e = routines_[i].get();
        e->running = false;
        if (e->handle.done()) e->cancelled = true;
    }
    std::erase_if(routines_, [](const std::unique_ptr<RoutineEntry>& e) {
        if (!e->cancelled || e->running) return false;
        e->handle.destroy();
        return true;
    });
}

void Scene::addDelayedCall(Component& owner, const std::string& operation, float delay) {
    // Negative delays count as 0. The frame mark keeps a zero delay from running before the next
    // frame.
    delayedCalls_.push_back({Ref<Component>(&owner), operation, Time::time() + double(std::max(0.0f, delay)), Time::frameCount()});
}

void Scene::cancelDelayedCalls(const Component& owner, const std::string* operation) {
    // A null operation cancels all the owner's calls. Entries are marked, not erased, since
    // runDelayedCalls may be indexing the vector.
    for (auto& d : delayedCalls_)
        if (d.target.get() == &owner && (!operation || d.operation == *operation)) d.cancelled = true;
}

bool Scene::hasDelayedCall(const Component& owner, const std::string& operation) const {
    for (auto& d : delayedCalls_)
        if (!d.cancelled && d.target.get() == &owner && d.operation == operation) return true;
    return false;
}

void Scene::runDelayedCalls() {
    const size_t n = delayedCalls_.size();
    for (size_t i = 0; i < n; ++i) {
        DelayedCall& d = delayedCalls_[i];
        if (d.cancelled || Time::frameCount() <= d.frame || Time::time() + kTimeTolerance < d.due) continue;
        // Marked before the call, so inside the operation hasDelayedCall is false unless it has
        // been queued again.
        d.cancelled = true;
        Ref<Component> target = d.target;
        std::string op = d.operation;  // the call may add delayed calls and move the vector
        if (Component* c = target.get()) {
            if (!c->call(op)) log::warning("delayed call '" + op + "' not found on " + c->classInfo().name);
        }
    }
    std::erase_if(delayedCalls_, [](const DelayedCall& d) { return d.cancelled || !d.target; });
}

// ---- destruction ------------------------------------------------------------

void Scene::queueDestroy(GameObject& o, float delay) {
    if (delay > 0.0f) {
        // The object is not marked yet and lives on as normal; flushDestroyed queues it once
        // scaled game time is due.
        delayedDestroys_.push_back({Ref<GameObject>(&o), Time::time() + double(delay)});
        return;
    }
    if (o.pendingDestroy()) return;
    o.markDestroyed();
    destroyQueue_.push_back(Ref<GameObject>(&o));
}

void Scene::queueDestroy(Component& c) {
    // No mark here, so repeated requests may queue it twice; flushDestroyed skips the second by
    // pendingDestroy().
    componentDestroyQueue_.push_back(Ref<Component>(&c));
}

void Scene::collectSubtree(GameObject& o, std::vector<GameObject*>& out) {
    out.push_back(&o);
    for (Transform* t : o.transform_.children_) collectSubtree(t->gameObject(), out);
}

void Scene::detachFromParent(GameObject& o) {
    Transform& t = o.transform_;
    hierarchyChanged();
    auto& list = t.parent_ ? t.parent_->children_ : roots_;
    list.erase(std::remove(list.begin(), list.end(), &t), list.end());
    t.parent_ = nullptr;
}

void Scene::releaseComponent(Component& c) {
    if (c.enableSent_) {
        c.enableSent_ = false;
        c.onDisable();
    }
    stopRoutines(c);
}

void Scene::flushDestroyed() {
    for (auto& d : delayedDestroys_)
        if (d.target && Time::time() + kTimeTolerance >= d.due) {
            queueDestroy(*d.target);
            d.target.reset();
        }
    std::erase_if(delayedDestroys_, [](const DelayedDestroy& d) { return !d.target; });

    // Callbacks may destroy more; a few rounds settle it.
    for (int round = 0; round < 8 && (!destroyQueue_.empty() || !componentDestroyQueue_.empty()); ++round) {
        // Taken out of the member so that callbacks fill a fresh queue, which the next round
        // handles.
        auto compQueue = std::move(componentDestroyQueue_);
        componentDestroyQueue_.clear();
        for (auto& ref : compQueue) {
            Component* c = ref.get();
            if (!c || c->pendingDestroy()) continue;
            c->markPendingDestroy();
            releaseComponent(*c);
            if (c->awoken_) c->onDestroy();
        }
        auto queue = std::move(destroyQueue_);
        destroyQueue_.clear();
        std::vector<GameObject*> doomed;
        for (auto& ref : queue)
            if (GameObject* o = ref.get()) collectSubtree(*o, doomed);
        // All onDisable() calls of the doomed set come before its first onDestroy(), while its
        // objects are still in memory.
        for (GameObject* o : doomed)
            for (size_t i = 0; i < o->components_.size(); ++i) releaseComponent(*o->components_[i]);
        for (GameObject* o : doomed) {
            o->markDestroyed();
            for (size_t i = 0; i < o->components_.size(); ++i) {
                Component& c = *o->components_[i];
                c.markPendingDestroy();
                if (c.awoken_) c.onDestroy();
            }
        }
        for (auto& ref : queue)
            if (GameObject* o = ref.get()) detachFromParent(*o);

        // Drop the tick entries, then free the memory.
        const auto doomedComponent = [](Component* c) { return c->pendingDestroy(); };
        std::erase_if(components_, doomedComponent);
        for (auto* list : {&fixedTicks_, &frameTicks_, &lateTicks_, &startCandidates_}) std::erase_if(*list, doomedComponent);
        // Reads the owner, so it must come before the components are freed.
        std::erase_if(routines_, [](const std::unique_ptr<RoutineEntry>& e) {
            if (!e->owner->pendingDestroy() || e->running) return false;
            e->handle.destroy();
            return true;
        });
        for (GameObject* o : doomed) o->transform_.children_.clear();
        // Must precede the erasing of objects_, since the owner may itself be doomed and is still
        // read here.
        for (auto& ref : compQueue)
            if (Component* c = ref.get()) {
                auto& list = c->owner_->components_;
                std::erase_if(list, [c](const std::unique_ptr<Component>& p) { return p.get() == c; });
            }
        std::erase_if(objects_, [](const std::unique_ptr<GameObject>& o) { return o->pendingDestroy(); });
        // A round that destroys only components has no other step that changes the version.
        hierarchyChanged();
    }
}

void Scene::clear() {
    for (Transform* r : roots_) queueDestroy(r->gameObject());
    flushDestroyed();
    for (auto& e : routines_)
        if (!e->running) e->handle.destroy();
    routines_.clear();
    delayedCalls_.clear();
    delayedDestroys_.clear();
}

// ---- lookup ----------------------------------------------------------------

std::vector<GameObject*> Scene::objectsInOrder() const {
    std::vector<GameObject*> out;
    out.reserve(objects_.size());
    // Pushed in reverse so that the first sibling is popped first: with roots A and B, and C and D
    // below A, the result is A, C, D, B, the same order as visitInOrder.
    std::vector<Transform*> stack(roots_.rbegin(), roots_.rend());
    while (!stack.empty()) {
        Transform* t = stack.back();
        stack.pop_back();
        out.push_back(&t->gameObject());
        for (auto it = t->children_.rbegin(); it != t->children_.rend(); ++it) stack.push_back(*it);
    }
    return out;
}

GameObject* Scene::findWithTag(const std::string& tag) const {
    GameObject* found = nullptr;
    visitInOrder([&](GameObject& o) {
        // Destroyed objects stay in the tree until frame end, so they have to be filtered out
        // here.
        if (o.activeInHierarchy() && !o.pendingDestroy() && o.tag == tag) found = &o;
        return found != nullptr;
    });
    return found;
}

std::vector<GameObject*> Scene::findAllWithTag(const std::string& tag) const {
    std::vector<GameObject*> out;
    visitInOrder([&](GameObject& o) {
        if (o.activeInHierarchy() && !o.pendingDestroy() && o.tag == tag) out.push_back(&o);
        return false;
    });
    return out;
}

GameObject* Scene::find(const std::string& name) const {
    GameObject* found = nullptr;
    visitInOrder([&](GameObject& o) {
        if (o.activeInHierarchy() && !o.pendingDestroy() && o.name == name) found = &o;
        return found != nullptr;
    });
    return found;
}

GameObject* Scene::findByPath(const std::string& path) const {
    const std::vector<Transform*>* level = &roots_;
    GameObject* found = nullptr;
    size_t pos = 0;
    // The <= lets an empty path or a trailing slash through as an empty segment, which matches
    // only an object with an empty name.
    while (pos <= path.size()) {
        // "Level/Door[1]" means the second Door directly below the root Level; without brackets
        // the index is 0.
        size_t slash = path.find('/', pos);
        std::string seg = path.substr(pos, slash == std::string::npos ? std::string::npos : slash - pos);
        int index = 0;
        if (auto lb = seg.find('['); lb != std::string::npos && seg.back() == ']') {
            index = std::atoi(seg.substr(lb + 1).c_str());
            seg = seg.substr(0, lb);
        }
        found = nullptr;
        // index-- runs only on a name match, so it counts same-named siblings; a negative index
        // finds none.
        for (Transform* t : *level)
            if (t->gameObject().name == seg && index-- == 0) {
                found = &t->gameObject();
                break;
            }
        if (!found) return nullptr;
        if (slash == std::string::npos) break;
        level = &found->transform_.children_;
        pos = slash + 1;
    }
    return found;
}

}  // namespace sl
