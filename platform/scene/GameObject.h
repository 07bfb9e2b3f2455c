// A scene object: name, tag, layer, active flag, transform and components.
//
// Objects belong to the Scene that created them, which owns them. Create them
// with Scene::createObject or by instantiating a template; destroy them with
// GameObject::destroy (takes effect at the end of the frame).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/scene/Object.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Transform.h"

namespace sl {

class Component;
class Scene;
struct ClassInfo;

class GameObject : public Object {
public:
    GameObject(Scene& scene, std::string name);
    ~GameObject() override;

    std::string name;
    std::string tag = "Untagged";
    int layer = 0;  // index into the layer table (see Layers)

    Scene& scene() const { return scene_; }
    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    // Activating runs creation (first time) and enable of the subtree's components;
    // deactivating disables them and ends their timed routines. Immediate.
    void setActive(bool active);

    bool compareTag(const std::string& t) const { return tag == t; }
    void setLayerByName(const std::string& layerName);
    std::string layerName() const;

    template <class T, class... Args>
    T& addComponent(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *c;
        attach(std::move(c));
        return ref;
    }
    // Adds a component by registered class name; nullptr for an unknown name.
    Component* addComponent(const std::string& typeName);

    template <class T>
    T* getComponent() const {
        for (auto& c : components_)
            if (auto p = dynamic_cast<T*>(c.get()); p && !p->pendingDestroy()) return p;
        return nullptr;
    }
    Component* getComponent(const std::string& typeName) const;
    template <class T>
    std::vector<T*> getComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (auto p = dynamic_cast<T*>(c.get())) out.push_back(p);
        return out;
    }
    // Depth-first over this object and its descendants; inactive ones only if asked.
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) {
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (auto p = getComponent<T>()) return p;
        for (Transform* ch : transform_.children())
            if (auto p = ch->gameObject().getComponentInChildren<T>(includeInactive)) return p;
        return nullptr;
    }
    template <class T>
    void getComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) {
        if (!includeInactive && !activeInHierarchy_) return;
        for (auto& c : components_)
            if (auto p = dynamic_cast<T*>(c.get())) out.push_back(p);
        for (Transform* ch : transform_.children())
            ch->gameObject().getComponentsInChildren<T>(out, includeInactive);
    }
    template <class T>
    T* getComponentInParent() {
        for (Transform* t = &transform_; t; t = t->parent())
            if (auto p = t->gameObject().getComponent<T>()) return p;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Path from the scene root, "A/B/C" with "Name[k]" for the k-th sibling of that name.
    std::string path() const;

    // Deferred to the end of the frame; children go too.
    static void destroy(GameObject* object);
    static void destroy(GameObject* object, float delaySeconds);

private:
    friend class Scene;
    friend class Transform;
    friend class Component;
    void attach(std::unique_ptr<Component> c);
    void refreshActiveInHierarchy();
    void markDestroyed();

    Scene& scene_;
    Transform transform_;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    std::vector<std::unique_ptr<Component>> components_;
};

// Shows or hides an optional object (a reference the template may leave
// empty); nothing happens when it is missing.
inline void showIfPresent(GameObject* object, bool visible) {
    if (object) object->setActive(visible);
}

}  // namespace sl
