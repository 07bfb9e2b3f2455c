// Placement of a scene object in its parent's space, and the hierarchy links.
//
// Every GameObject owns exactly one Transform. World values are derived from the
// parent chain and cached; changing a local value invalidates the cache of the
// object and its descendants.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <span>
#include <vector>

#include "platform/core/Math.h"

namespace sl {

class GameObject;
struct LifeToken;

class Transform {
public:
    explicit Transform(GameObject& owner) : owner_(owner) {}

    GameObject& gameObject() const { return owner_; }
    const std::shared_ptr<LifeToken>& lifeToken() const;

    // Local placement, relative to the parent.
    const Vec3& localPosition() const { return localPosition_; }
    const Quat& localRotation() const { return localRotation_; }
    const Vec3& localScale() const { return localScale_; }
    void setLocalPosition(const Vec3& p);
    void setLocalRotation(const Quat& r);
    void setLocalScale(const Vec3& s);
    Vec3 localEulerAngles() const { return math::eulerAngles(localRotation_); }
    void setLocalEulerAngles(const Vec3& degrees) { setLocalRotation(math::euler(degrees)); }

    // World placement.
    Vec3 position() const;
    Quat rotation() const;
    Vec3 lossyScale() const;
    void setPosition(const Vec3& p);
    void setRotation(const Quat& r);
    Vec3 eulerAngles() const { return math::eulerAngles(rotation()); }
    void setEulerAngles(const Vec3& degrees) { setRotation(math::euler(degrees)); }
    void setPositionAndRotation(const Vec3& p, const Quat& r);
    Vec3 forward() const { return rotation() * math::kForward; }
    Vec3 right() const { return rotation() * math::kRight; }
    Vec3 up() const { return rotation() * math::kUp; }
    void setForward(const Vec3& dir) { setRotation(math::lookRotation(dir)); }

    // Counts the moments the world placement may have changed (this object or
    // an ancestor moved, turned, scaled or changed parent): while the count
    // stays the same, so does the placement. Caches of world values (the
    // physics world's) compare it instead of the values.
    std::uint32_t changes() const { return changes_; }

    const Mat4& localToWorld() const;
    Mat4 worldToLocal() const;
    Vec3 transformPoint(const Vec3& local) const;
    Vec3 transformDirection(const Vec3& local) const;
    Vec3 inverseTransformPoint(const Vec3& world) const;
    Vec3 inverseTransformDirection(const Vec3& world) const;

    void translate(const Vec3& worldDelta) { setPosition(position() + worldDelta); }
    // Turns about the object's own axes by Euler degrees.
    void rotate(const Vec3& eulerDegrees) { setLocalRotation(localRotation_ * math::euler(eulerDegrees)); }
    // Turns so that forward points at `target` (world up as up hint).
    void lookAt(const Vec3& target) { setRotation(math::lookRotation(target - position())); }

    // Hierarchy.
    Transform* parent() const { return parent_; }
    int childCount() const { return int(children_.size()); }
    // The child at `index`, or nullptr when out of range (reported as a warning).
    Transform* child(int index) const;
    const std::vector<Transform*>& children() const { return children_; }
    // Follows child indices from this transform (e.g. {0,0,2}); nullptr if any
    // step is missing. Takes a view so per-frame lookups with a literal path
    // need no heap copy.
    Transform* childAtPath(std::span<const int> path) const;
    Transform* childAtPath(std::initializer_list<int> path) const { return childAtPath(std::span(path.begin(), path.size())); }
    Transform* find(const std::string& name) const;  // direct child by name
    int siblingIndex() const;
    void setSiblingIndex(int index);
    bool isChildOf(const Transform* ancestor) const;
    Transform* root();
    // Reparents. With worldPositionStays the world placement is kept, otherwise
    // the local values are kept. Pass nullptr to make it a root of its scene.
    void setParent(Transform* parent, bool worldPositionStays = true);

private:
    friend class GameObject;
    friend class Scene;
    void invalidate();

    GameObject& owner_;
    Vec3 localPosition_{0};
    Quat localRotation_{1, 0, 0, 0};
    Vec3 localScale_{1};
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    mutable Mat4 world_{1};
    mutable Quat worldRotation_{1, 0, 0, 0};
    mutable bool dirty_ = true;
    std::uint32_t changes_ = 0;
};

}  // namespace sl
