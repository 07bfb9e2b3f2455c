/*
 * Stores local placement and derives world values on demand. Setters mark the node and its
 * descendants dirty; localToWorld rebuilds a dirty node after its parent and caches the result.
 * World setters convert through the parent and then use the local ones. A clean node has clean
 * ancestors, and that rule is what lets invalidate stop early.
 */
#include "platform/scene/Transform.h"

#include <algorithm>

#include <glm/gtc/matrix_inverse.hpp>

#include "platform/core/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"

namespace sl {

const std::shared_ptr<LifeToken>& Transform::lifeToken() const { return owner_.lifeToken(); }

// changes_ moves only when the node goes from clean to dirty, so repeated calls with no read
// between count once.
void Transform::invalidate() {
    if (dirty_) return;  // descendants of a dirty node are dirty already
    dirty_ = true;
    ++changes_;
    for (Transform* c : children_) c->invalidate();
}

void Transform::setLocalPosition(const Vec3& p) {
    localPosition_ = p;
    // Without this, a second set before any read would return early from invalidate and leave
    // changes_ unmoved.
    dirty_ = false;  // force propagation even if this node was clean
    invalidate();
}
void Transform::setLocalRotation(const Quat& r) {
    localRotation_ = glm::normalize(r);
    dirty_ = false;
    invalidate();
}
void Transform::setLocalScale(const Vec3& s) {
    localScale_ = s;
    dirty_ = false;
    invalidate();
}

const Mat4& Transform::localToWorld() const {
    if (dirty_) {
        Mat4 local = math::trs(localPosition_, localRotation_, localScale_);
        if (parent_) {
            world_ = parent_->localToWorld() * local;
            // Kept apart from the matrix, whose axes also carry scale and would not give a plain
            // rotation.
            worldRotation_ = glm::normalize(parent_->rotation() * localRotation_);
        } else {
            world_ = local;
            worldRotation_ = localRotation_;
        }
        dirty_ = false;
    }
    return world_;
}

Mat4 Transform::worldToLocal() const { return glm::inverse(localToWorld()); }
Vec3 Transform::position() const { return Vec3(localToWorld()[3]); }
Quat Transform::rotation() const {
    // Called for its side effect: it refreshes worldRotation_ if the node is dirty.
    localToWorld();
    return worldRotation_;
}
Vec3 Transform::lossyScale() const {
    const Mat4& m = localToWorld();
    // Column lengths are never negative, so mirroring is lost: a scale of -2 under a parent of 3
    // reads as 6.
    return {glm::length(Vec3(m[0])), glm::length(Vec3(m[1])), glm::length(Vec3(m[2]))};
}

void Transform::setPosition(const Vec3& p) {
    // With an unrotated, unscaled parent at x = 10, world x = 12 is stored as local x = 2.
    setLocalPosition(parent_ ? parent_->inverseTransformPoint(p) : p);
}
void Transform::setRotation(const Quat& r) {
    setLocalRotation(parent_ ? glm::inverse(parent_->rotation()) * r : r);
}
void Transform::setPositionAndRotation(const Vec3& p, const Quat& r) {
    setPosition(p);
    setRotation(r);
}

// The 1 in w makes the translation apply; transformDirection uses only the rotation, so lengths
// stay unchanged.
Vec3 Transform::transformPoint(const Vec3& local) const { return Vec3(localToWorld() * Vec4(local, 1)); }
Vec3 Transform::transformDirection(const Vec3& local) const { return rotation() * local; }
Vec3 Transform::inverseTransformPoint(const Vec3& world) const { return Vec3(worldToLocal() * Vec4(world, 1)); }
Vec3 Transform::inverseTransformDirection(const Vec3& world) const { return glm::inverse(rotation()) * world; }

Transform* Transform::child(int index) const {
    if (index < 0 || index >= int(children_.size())) {
        log::warning("'" + owner_.path() + "' has no child " + std::to_string(index));
        return nullptr;
    }
    return children_[index];
}

// Returns null quietly on a bad index, unlike child, so the caller can report it with its own
// context.
Transform* Transform::childAtPath(std::span<const int> path) const {
    const Transform* t = this;
    for (int i : path) {
        if (i < 0 || i >= t->childCount()) return nullptr;
        t = t->children_[i];
    }
    return const_cast<Transform*>(t);
}

Transform* Transform::find(const std::string& name) const {
    for (Transform* c : children_)
        if (c->owner_.name == name) return c;
    return nullptr;
}

int Transform::siblingIndex() const {
    const auto& list = parent_ ? parent_->children_ : owner_.scene().roots();
    auto it = std::find(list.begin(), list.end(), this);
    return it == list.end() ? -1 : int(it - list.begin());
}

void Transform::setSiblingIndex(int index) {
    if (!parent_) return;
    auto& list = parent_->children_;
    list.erase(std::find(list.begin(), list.end(), this));
    // Clamped after the removal, so the index counts the other siblings: in [A, B, C], moving A to
    // 2 or to 99 gives [B, C, A].
    index = std::clamp(index, 0, int(list.size()));
    list.insert(list.begin() + index, this);
    owner_.scene().hierarchyChanged();
}

// A node counts as its own child here, which also makes setParent refuse to put a node under
// itself.
bool Transform::isChildOf(const Transform* ancestor) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == ancestor) return true;
    return false;
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return t;
}

void Transform::setParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_) return;
    if (parent && parent->isChildOf(this)) {
        log::warning("cannot parent '" + owner_.path() + "' under its own descendant");
        return;
    }
    // Read before detaching, since all three depend on the old parent.
    Vec3 wp = position();
    Quat wr = rotation();
    Vec3 ws = lossyScale();
    owner_.scene().detachFromParent(owner_);
    parent_ = parent;
    if (parent) parent->children_.push_back(this);
    else owner_.scene().roots_.push_back(this);
    if (worldPositionStays) {
        dirty_ = true;
        setPosition(wp);
        setRotation(wr);
        if (parent) {
            Vec3 ps = parent->lossyScale();
            // Divides per axis: world scale 6 under a parent of 3 gives local 2. A zero parent
            // axis keeps the world value to avoid dividing by zero.
            setLocalScale({ps.x != 0 ? ws.x / ps.x : ws.x, ps.y != 0 ? ws.y / ps.y : ws.y, ps.z != 0 ? ws.z / ps.z : ws.z});
        } else {
            setLocalScale(ws);
        }
    } else {
        dirty_ = false;
        invalidate();
    }
    owner_.refreshActiveInHierarchy();
}

}  // namespace sl
