// Base of every collider: the shapes the physics world collides, reports
// contacts for and answers queries with.
//
// A collider belongs to the nearest Rigidbody on its own object or above it in
// the hierarchy (attachedRigidbody) and moves with that body; without one it is
// static and follows its object's transform when the object is moved. Solid
// colliders of a body are joined into the body's compound shape; trigger
// volumes, mesh colliders and character movers stay separate world objects.
// Shapes are built in world size: the object's lossy scale is folded in.
//
// The fields are plain data that game code may change at any time (the
// physics world notices at its next step or query); enabling, disabling,
// activating or destroying takes effect at once. Disabling a collider that
// overlaps trigger volumes delivers their exit callbacks immediately, inside
// setEnabled / setActive / the frame-end destruction.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "platform/scene/Component.h"

class btCollisionShape;
class btStridingMeshInterface;

namespace sl {

class Rigidbody;
class PhysicsWorld;
namespace detail {
struct ColliderProxy;
}

class Collider : public Component {
    SL_COMPONENT(Collider)
public:
    Collider();
    ~Collider() override;

    bool isTrigger = false;

    // The body this collider moves with, or nullptr for a static collider.
    Rigidbody* attachedRigidbody() const;
    // Centre of the shape in world space.
    Vec3 worldCenter() const;

    void awake() override;
    void onEnable() override;
    void onDisable() override;

    // ---- used by the physics world ----
    // Everything the shape depends on, compared to notice edits.
    struct ShapeKey {
        std::array<float, 6> values{};
        const void* source = nullptr;
        std::uint64_t version = 0;
        bool operator==(const ShapeKey&) const = default;
    };
    struct BuiltShape {
        std::unique_ptr<btCollisionShape> shape;
        std::unique_ptr<btStridingMeshInterface> mesh;  // triangle data a mesh shape points into
        // When set, a compound of boxes whose faces are exactly the shape's
        // triangles: ray casts and overlap queries meet these boxes' faces
        // (the same answers, at the cost of boxes), the world's contacts the shape.
        std::unique_ptr<btCollisionShape> queryBoxes;
    };
    virtual ShapeKey shapeKey() const = 0;
    // The shape around its own centre, in world size for the given scale.
    virtual BuiltShape buildShape(const Vec3& lossyScale) const = 0;
    // Offset of the shape's centre in the object's local (unscaled by this call) frame.
    virtual Vec3 localCenter() const { return Vec3(0.0f); }
    // Movers and mesh colliders are never joined into a body's compound shape.
    virtual bool standaloneOnly() const { return false; }
    virtual bool isMover() const { return false; }

    // Engine use: the physics world's state for this component.
    std::unique_ptr<detail::ColliderProxy> proxy_;
};

}  // namespace sl
