// Base of every behaviour attached to a scene object.
//
// The engine calls, in this order over a component's life:
//   awake()        creation: when its object is first active in the hierarchy
//   onEnable()     after creation and at every re-enable / re-activation
//   start()        first frame: once, at the start of the frame after creation,
//                  only while enabled and active (before that frame's physics ticks)
//   fixedUpdate()  every physics tick (0.02 s of game time)
//   update()       every frame tick
//   lateUpdate()   every late tick
//   onDisable()    on disable, deactivation, and before destruction
//   onDestroy()    when the object or component is finally destroyed
// Ticks go only to enabled components of active objects. Contact callbacks are
// delivered to disabled components too. See Scene::runFrame for the frame order.
#pragma once

#include <cstdint>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/Math.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Object.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Registry.h"
#include "platform/scene/Routine.h"

namespace sl {

class Collider;

// A solid contact: the other collider, one contact point and normal.
struct Collision {
    Collider* collider = nullptr;  // the other collider
    GameObject* gameObject = nullptr;  // the other collider's own object
    Vec3 point{0};
    Vec3 normal{0};
    Vec3 relativeVelocity{0};
};

// The ticks and contact callbacks a component class overrides. The engine
// skips the empty defaults of the rest: a level holds thousands of
// components, most of which tick nothing and ignore every contact.
namespace callbacks {
enum : std::uint16_t {
    kFixedUpdate = 1 << 0,
    kUpdate = 1 << 1,
    kLateUpdate = 1 << 2,
    kTriggerEnter = 1 << 3,
    kTriggerStay = 1 << 4,
    kTriggerExit = 1 << 5,
    kCollisionEnter = 1 << 6,
    kAll = 0xffff,
};
}  // namespace callbacks

class Component : public Object {
public:
    Component() = default;
    ~Component() override;

    GameObject& gameObject() const { return *owner_; }
    Transform& transform() const { return owner_->transform(); }
    const std::string& tag() const { return owner_->tag; }
    bool compareTag(const std::string& t) const { return owner_->tag == t; }

    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    // Enabled and its object active in the hierarchy.
    bool isActiveAndEnabled() const { return enabled_ && owner_ && owner_->activeInHierarchy(); }

    virtual const ClassInfo& classInfo() const = 0;

    // Lifecycle and ticks; see the header comment.
    virtual void awake() {}
    virtual void onEnable() {}
    virtual void start() {}
    virtual void fixedUpdate() {}
    virtual void update() {}
    virtual void lateUpdate() {}
    virtual void onDisable() {}
    virtual void onDestroy() {}

    // Contacts, routed by the other collider.
    virtual void onTriggerEnter(Collider& /*other*/) {}
    virtual void onTriggerStay(Collider& /*other*/) {}
    virtual void onTriggerExit(Collider& /*other*/) {}
    virtual void onCollisionEnter(const Collision& /*contact*/) {}

    // Timed routines: run at once up to the first co_await, then resumed by the
    // frame loop. They end when the object becomes inactive or is destroyed.
    void startRoutine(Routine routine);
    // Starts a routine registered under `name` (see ClassBuilder::op); false if none.
    bool startRoutine(const std::string& name);
    void stopAllRoutines();

    // Calls the registered operation `name` after `delaySeconds` of game time.
    void invoke(const std::string& name, float delaySeconds);
    void cancelInvoke(const std::string& name);
    void cancelInvoke();
    bool isInvoking(const std::string& name) const;

    // Calls a registered operation now; false when the class has none by that name.
    bool call(const std::string& operation, const nlohmann::json& args);
    // The same with no arguments (a kept empty list: a delayed call allocates nothing).
    bool call(const std::string& operation);

    static void destroy(Component* component);

    // The callbacks this object's class overrides (see callbacks::); every
    // one for a class that does not say (SL_COMPONENT says).
    virtual std::uint16_t handledCallbacks() const { return callbacks::kAll; }
    bool handles(std::uint16_t callback) const { return (callbacks_ & callback) != 0; }

private:
    friend class GameObject;
    friend class Scene;
    GameObject* owner_ = nullptr;
    std::uint16_t callbacks_ = callbacks::kAll;  // handledCallbacks(), taken when attached
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enableSent_ = false;  // onEnable delivered and onDisable not yet
    long createdFrame_ = 0;
};

namespace detail {
// A callback counts as overridden when T or a base between T and Component
// declares it: its member pointer then names that class instead of
// Component. Deduced from the one overload of the callback's signature, so a
// class may overload the name (an animator's update(dt)).
template <class C>
constexpr bool declaredBelowComponent(void (C::*)()) {
    return !std::is_same_v<C, Component>;
}
template <class C>
constexpr bool declaredBelowComponent(void (C::*)(Collider&)) {
    return !std::is_same_v<C, Component>;
}
template <class C>
constexpr bool declaredBelowComponent(void (C::*)(const Collision&)) {
    return !std::is_same_v<C, Component>;
}
template <class T>
constexpr std::uint16_t callbacksOf() {
    std::uint16_t m = 0;
    if (declaredBelowComponent(&T::fixedUpdate)) m |= callbacks::kFixedUpdate;
    if (declaredBelowComponent(&T::update)) m |= callbacks::kUpdate;
    if (declaredBelowComponent(&T::lateUpdate)) m |= callbacks::kLateUpdate;
    if (declaredBelowComponent(&T::onTriggerEnter)) m |= callbacks::kTriggerEnter;
    if (declaredBelowComponent(&T::onTriggerStay)) m |= callbacks::kTriggerStay;
    if (declaredBelowComponent(&T::onTriggerExit)) m |= callbacks::kTriggerExit;
    if (declaredBelowComponent(&T::onCollisionEnter)) m |= callbacks::kCollisionEnter;
    return m;
}
}  // namespace detail

}  // namespace sl

// Declares the registry hooks inside a component class body. A subclass
// without its own SL_COMPONENT is treated as handling every callback.
#define SL_COMPONENT(Type)                                                                     \
public:                                                                                        \
    static const ::sl::ClassInfo& staticClass();                                               \
    const ::sl::ClassInfo& classInfo() const override {                                        \
        return staticClass();                                                                  \
    }                                                                                          \
    std::uint16_t handledCallbacks() const override {                                          \
        return typeid(*this) == typeid(Type) ? ::sl::detail::callbacksOf<Type>() : std::uint16_t(::sl::callbacks::kAll); \
    }                                                                                          \
    static void describe(::sl::ClassBuilder<Type>& c);                                         \
                                                                                               \
private:

// Defines a component class's table and opens the body of its describe function:
//   SL_REGISTER(movement) { c.field("speed", &movement::speed); }
// The class is known by name once registerComponent<movement>() has run (see
// registerEngineServices / registerGameComponents); nothing registers itself.
#define SL_REGISTER(Type) SL_REGISTER_AS(Type, #Type)
#define SL_REGISTER_AS(Type, Name)                                                   \
    const ::sl::ClassInfo& Type::staticClass() {                                     \
        static const ::sl::ClassInfo& info = ::sl::Registry::define<Type>(Name);     \
        return info;                                                                 \
    }                                                                                \
    void Type::describe([[maybe_unused]] ::sl::ClassBuilder<Type>& c)
