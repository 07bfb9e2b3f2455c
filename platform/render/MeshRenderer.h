// Draws a mesh with a material on its object's world placement.
//
// `mesh` names what to draw: a primitive ("box", "sphere", "capsule",
// "cylinder", "plane", "quad") or a mesh asset path; code may instead set
// `sharedMesh` to a mesh built at run time. `material` is a resource path such
// as "Materials/redtext"; `color` is the material's "_Color" for this renderer
// (alpha below 1 draws translucent, sorted back to front, without depth write).
#pragma once

#include <memory>
#include <string>

#include "platform/render/Mesh.h"
#include "platform/scene/Component.h"

namespace sl {

class MeshRenderer : public Component {
    SL_COMPONENT(MeshRenderer)
public:
    std::string mesh = "box";
    std::string material;
    Color color{1, 1, 1, 1};
    bool castShadows = true;
    bool receiveShadows = true;

    // Run-time mesh (view cones, merged walls); overrides `mesh` when set.
    std::shared_ptr<Mesh> sharedMesh;
};

}  // namespace sl
