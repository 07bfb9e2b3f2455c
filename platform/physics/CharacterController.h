// The character mover: an upright capsule moved by displacements, used by the
// hero and the followers.
//
// move() sweeps the capsule through the world at once (not at the physics
// step): it stops `skinWidth` short of what it hits and slides the rest of the
// displacement along the surface, for a few bounces, and finally pushes itself
// out of anything it still overlaps, so it never ends inside a wall. It never
// climbs steps. Solid colliders block it when the layer matrix lets them
// collide with its object's layer; trigger volumes never block it but do report
// it entering and leaving. Displacements shorter than minMoveDistance are
// ignored (nothing moves, flags keep their values).
//
// Like any collider it takes part in contacts: dynamic bodies bounce off it and
// report solid contacts with it. Dimensions are in the object's local units;
// the capsule does not tilt with its object.
#pragma once

#include "platform/physics/Collider.h"

namespace sl {

enum CollisionFlags : int { CollidedNone = 0, CollidedSides = 1, CollidedAbove = 2, CollidedBelow = 4 };

class CharacterController : public Collider {
    SL_COMPONENT(CharacterController)
public:
    float radius = 0.5f;
    float height = 2.0f;
    Vec3 center{0.0f};
    float skinWidth = 0.08f;
    float slopeLimit = 45.0f;  // degrees; steeper surfaces count as sides
    float minMoveDistance = 0.001f;

    // Moves by a world displacement; returns the CollisionFlags of what it touched.
    int move(const Vec3& displacement);
    // Its bottom touched something during the last move.
    bool isGrounded() const { return (flags_ & CollidedBelow) != 0; }
    int collisionFlags() const { return flags_; }
    // Displacement of the last move divided by that frame's time.
    Vec3 velocity() const { return velocity_; }

    ShapeKey shapeKey() const override;
    BuiltShape buildShape(const Vec3& lossyScale) const override;
    Vec3 localCenter() const override { return center; }
    bool standaloneOnly() const override { return true; }
    bool isMover() const override { return true; }

private:
    int flags_ = CollidedNone;
    Vec3 velocity_{0.0f};
};

}  // namespace sl
