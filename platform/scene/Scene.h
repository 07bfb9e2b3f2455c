// The running scene: owns its objects, drives the frame loop.
//
// One frame (runFrame), in this order, the only place the order is written:
//   0. asset loader progress and completion notices (AssetLoader::pump), then
//      first frames (start) of components created in earlier frames
//   1. physics ticks: while whole 0.02 s steps of scaled game time are due:
//        components' fixedUpdate, then each service's physicsStep (world step
//        and contact callbacks)
//   2. services' beforeFrameTicks (navigation agents), frame ticks (update),
//      services' afterFrameTicks
//   3. timed routines and delayed calls that are due
//   4. late ticks (lateUpdate)
//   5. drawing (the caller's draw callback)
//   6. end of frame: destroyed objects go, services' endOfFrame
// The frame time is capped at Time::maximumDeltaTime(); at time scale 0 no physics
// tick runs and no wait advances.
#pragma once

#include <cstdint>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/SceneService.h"

namespace sl {

class EngineContext;

class Scene {
public:
    explicit Scene(std::string name = "scene");
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return name_; }
    // The engine context the scene was made in; its frames run in it.
    EngineContext& engine() const { return *engine_; }
    int buildIndex = -1;

    // The scene the frame loop is running (the last one made current).
    static Scene* current();
    void makeCurrent();

    GameObject& createObject(const std::string& name, Transform* parent = nullptr);

    // Runs one frame of `frameSeconds` unscaled time. `draw` runs at step 5.
    void runFrame(float frameSeconds, const std::function<void(Scene&)>& draw = {});

    // Lookup. Inactive objects are skipped unless asked for.
    GameObject* findWithTag(const std::string& tag) const;
    std::vector<GameObject*> findAllWithTag(const std::string& tag) const;
    GameObject* find(const std::string& name) const;  // first active object of that name
    GameObject* findByPath(const std::string& path) const;  // includes inactive objects
    template <class T>
    T* findComponent(bool includeInactive = false) const {
        T* found = nullptr;
        visitInOrder([&](GameObject& o) {
            if (includeInactive || o.activeInHierarchy()) found = o.getComponent<T>();
            return found != nullptr;
        });
        return found;
    }

    const std::vector<Transform*>& roots() const { return roots_; }
    // Every object, depth first from the roots in order (the "scene order").
    std::vector<GameObject*> objectsInOrder() const;
    // Visits the objects in scene order without allocating; `visit` returns
    // true to stop. Lookups that run every frame use this.
    template <class F>
    void visitInOrder(F&& visit) const {
        for (Transform* r : roots_)
            if (visitSubtree(*r, visit)) return;
    }
    size_t objectCount() const { return objects_.size(); }
    // Changes whenever an object or component is added or destroyed or an
    // object moves in the hierarchy (new parent, new sibling index). Never
    // repeats, across scenes too, so a cache keyed by it alone stays sound
    // when a new scene takes an old one's address. Activation and enabling
    // do not change it.
    std::uint64_t hierarchyVersion() const { return hierarchyVersion_; }

    template <class T>
    T* service() const {
        for (auto& s : services_)
            if (auto p = dynamic_cast<T*>(s.get())) return p;
        return nullptr;
    }

    // While set, new components are not woken; the template instantiator sets
    // fields first, then wakes the whole tree with wake().
    void holdLifecycle(bool hold) { holdLifecycle_ = hold; }
    bool lifecycleHeld() const { return holdLifecycle_; }
    void wake(GameObject& root);

    // Routines and delayed calls (used through Component).
    void addRoutine(Component& owner, Routine::Handle h);
    void stopRoutines(const Component& owner);
    void addDelayedCall(Component& owner, const std::string& operation, float delay);
    void cancelDelayedCalls(const Component& owner, const std::string* operation);
    bool hasDelayedCall(const Component& owner, const std::string& operation) const;
    size_t routineCount() const { return routines_.size(); }

    void queueDestroy(GameObject& o, float delay = 0.0f);
    void queueDestroy(Component& c);
    // Destroys everything now (scene unload).
    void clear();

private:
    EngineContext* engine_;
    friend class GameObject;
    friend class Component;
    friend class Transform;
    struct RoutineEntry {
        Component* owner;
        Routine::Handle handle;
        bool cancelled = false;
        bool running = false;
        static void* operator new(std::size_t size) { return routine_frames::allocate(size); }
        static void operator delete(void* entry, std::size_t size) noexcept { routine_frames::release(entry, size); }
    };
    struct DelayedCall {
        Ref<Component> target;
        std::string operation;
        double due;
        long frame;
        bool cancelled = false;
    };
    struct DelayedDestroy {
        Ref<GameObject> target;
        double due;
    };

    template <class F>
    static bool visitSubtree(Transform& t, F& visit) {
        if (visit(t.gameObject())) return true;
        for (Transform* c : t.children_)
            if (visitSubtree(*c, visit)) return true;
        return false;
    }
    void registerComponent(Component& c);
    void wakeObject(GameObject& o);
    void onActiveChanged(GameObject& o, bool nowActive);
    void runStarts();
    void runRoutines();
    void runDelayedCalls();
    void flushDestroyed();
    void collectSubtree(GameObject& o, std::vector<GameObject*>& out);
    void releaseComponent(Component& c);
    void detachFromParent(GameObject& o);
    void hierarchyChanged();

    std::string name_;
    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<Transform*> roots_;
    std::vector<Component*> components_;  // tick order; nulled on destroy, compacted at frame end
    // The same order, only the components whose class has the tick (see
    // callbacks::): most components tick nothing, and a level holds thousands.
    std::vector<Component*> fixedTicks_, frameTicks_, lateTicks_;
    // Components that may start at the next look: created, woken or enabled
    // since the last one, or created the frame before. The other unstarted
    // ones wait on an inactive object (pools, spare boss candidates) or their
    // disabled flag and are added again when that changes, so a frame does
    // not walk them all.
    std::vector<Component*> startCandidates_;
    void addStartCandidates(GameObject& o);
    std::vector<std::unique_ptr<SceneService>> services_;
    std::vector<std::unique_ptr<RoutineEntry>> routines_;
    std::vector<DelayedCall> delayedCalls_;
    std::vector<Ref<GameObject>> destroyQueue_;
    std::vector<Ref<Component>> componentDestroyQueue_;
    std::vector<DelayedDestroy> delayedDestroys_;
    bool holdLifecycle_ = false;
    bool componentsDirty_ = false;
    std::uint64_t hierarchyVersion_ = 0;
};

}  // namespace sl
