// A viewpoint the renderer draws from: the object's position, looking along
// its forward axis (+z), y up.
//
// Every enabled camera on an active object draws, in ascending `depth`
// (ties in scene order), each over the whole screen. `clearFlags` says what
// a camera wipes first: "color" (colour and depth), "depth" (draws over the
// cameras before it), "nothing". Switching cameras is switching their objects
// or components on and off.
//
// Units: degrees (vertical field of view), world units (clip planes,
// orthographic half height), screen pixels with the origin bottom-left.
#pragma once

#include <string>

#include "platform/core/Math.h"
#include "platform/scene/Component.h"

namespace sl {

struct Ray {
    Vec3 origin{0};
    Vec3 direction{0, 0, 1};  // unit length
};

class Camera : public Component {
    SL_COMPONENT(Camera)
public:
    float fieldOfView = 60.0f;
    float nearClip = 0.3f;
    float farClip = 1000.0f;
    float depth = 0.0f;
    std::string clearFlags = "color";
    Color backgroundColor{0.53f, 0.75f, 0.93f, 1.0f};
    int cullingMask = -1;  // layer bits drawn; -1 all
    bool orthographic = false;
    float orthographicSize = 5.0f;
    bool useOcclusionCulling = true;  // accepted for authored data; the renderer has no occlusion pass
    // Framing that moves the picture without moving the camera's object, so
    // that what is measured from the object (rays along its forward axis, its
    // position) stays where it was put. Both start at zero.
    //   viewOffset  world units added to the viewpoint for drawing (it
    //               slides the view, never turns it)
    //   lensShift   where the optical axis meets the screen, in normalised
    //               device units (-1..1 across the screen): y -0.2 draws what
    //               the camera looks at 10 % of the screen height below the
    //               middle, and shows that much more above it
    Vec3 viewOffset{0};
    Vec2 lensShift{0};

    // The viewpoint drawn from: the object's position plus viewOffset.
    Vec3 eyePosition() const;
    Mat4 viewMatrix() const;
    Mat4 projectionMatrix(float aspect) const;
    // For the current Screen size.
    Mat4 viewProjection() const;

    // Screen pixel position (x, y) and distance in front of the camera (z).
    Vec3 worldToScreenPoint(const Vec3& world) const;
    // Screen pixels one world unit spans at `distance` in front of the camera.
    float pixelsPerUnitAt(float distance) const;
    // Ray from the camera through a screen pixel.
    Ray screenPointToRay(Vec2 screen) const;

    // The active camera tagged "MainCamera", else the first active camera of
    // the current scene; nullptr when there is none.
    static Camera* main();
};

}  // namespace sl
