/*
 * Keeps a scene object's active state and component list, and turns names into layers, components
 * and paths. A change of the active flag is recomputed down the subtree, with the scene told about
 * each object whose effective state flips. A component passes through attach, which ties it to
 * this object before the scene registers it. Destruction is only requested here; the scene holds
 * the queue.
 */
#include "platform/scene/GameObject.h"

#include <map>

#include "platform/core/Log.h"
#include "platform/scene/Component.h"
#include "platform/scene/Layers.h"
#include "platform/scene/Scene.h"

namespace sl {

GameObject::GameObject(Scene& scene, std::string n) : name(std::move(n)), scene_(scene), transform_(*this) {}

// Defined here because the header only forward-declares Component, and destroying the unique_ptr
// list needs its full type.
GameObject::~GameObject() = default;

void GameObject::setActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    refreshActiveInHierarchy();
}

void GameObject::refreshActiveInHierarchy() {
    Transform* p = transform_.parent();
    // The parent's cached flag is read, not recomputed, so a parent has to be updated before its
    // children.
    bool now = activeSelf_ && (!p || p->gameObject().activeInHierarchy_);
    // Children depend on this flag and their own, so an unchanged result ends the walk. Switching
    // off a child under an inactive parent stops here without notifying the scene.
    if (now == activeInHierarchy_) return;
    activeInHierarchy_ = now;
    scene_.onActiveChanged(*this, now);
    for (Transform* c : transform_.children()) c->gameObject().refreshActiveInHierarchy();
}

void GameObject::setLayerByName(const std::string& layerName) { layer = Layers::nameToLayer(layerName); }
std::string GameObject::layerName() const { return Layers::layerToName(layer); }

void GameObject::attach(std::unique_ptr<Component> c) {
    // Owner and callbacks are filled in first, so the scene never registers a component without
    // them.
    c->owner_ = this;
    c->callbacks_ = c->handledCallbacks();
    Component& ref = *c;
    components_.push_back(std::move(c));
    scene_.registerComponent(ref);
}

Component* GameObject::addComponent(const std::string& typeName) {
    const ClassInfo* info = Registry::get().find(typeName);
    // An abstract class is registered with an empty create, so it gives nullptr just like an
    // unknown name.
    if (!info || !info->create) return nullptr;
    auto c = info->create();
    Component* raw = c.get();
    attach(std::move(c));
    return raw;
}

// Matches the exact registered class name, so a base class name does not find a derived component,
// unlike the template overload, which uses dynamic_cast.
Component* GameObject::getComponent(const std::string& typeName) const {
    for (auto& c : components_)
        if (!c->pendingDestroy() && c->classInfo().name == typeName) return c.get();
    return nullptr;
}

std::string GameObject::path() const {
    // The index counts earlier siblings with the same name. For siblings Box, Lid, Box the first
    // gives "Box" and the last "Box[1]".
    auto segment = [](const GameObject& o, const std::vector<Transform*>& siblings) {
        int index = 0;
        for (Transform* t : siblings) {
            if (&t->gameObject() == &o) break;
            if (t->gameObject().name == o.name) ++index;
        }
        return index == 0 ? o.name : o.name + "[" + std::to_string(index) + "]";
    };
    std::vector<std::string> segments;
    // Walks from this object up to its root, so the segments come out leaf first and are joined in
    // reverse below.
    for (const GameObject* o = this; o;) {
        const Transform* p = o->transform_.parent();
        segments.push_back(segment(*o, p ? p->children() : scene_.roots()));
        o = p ? &p->gameObject() : nullptr;
    }
    std::string out;
    for (auto it = segments.rbegin(); it != segments.rend(); ++it) {
        if (!out.empty()) out += '/';
        out += *it;
    }
    return out;
}

void GameObject::destroy(GameObject* object) {
    if (object) object->scene_.queueDestroy(*object);
}

void GameObject::destroy(GameObject* object, float delaySeconds) {
    if (object) object->scene_.queueDestroy(*object, delaySeconds);
}

void GameObject::markDestroyed() { markPendingDestroy(); }

}  // namespace sl
