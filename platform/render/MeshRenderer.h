// Draws a mesh with a material on its object's world placement.
//
// `mesh` names what to draw: a primitive ("box", "sphere", "capsule",
// "cylinder", "plane", "quad", see Primitives.h) or a mesh asset path
// ("meshes/ramp" reads assets/meshes/ramp.json: {"vertices": [[x,y,z]...],
// "indices": [...], "normals"/"uvs" optional}); code may instead set
// `sharedMesh` to a mesh built at run time (view cones, merged walls), which
// then wins over `mesh`.
//
// `material` is a resource path such as "Materials/redtext" (see Material.h),
// loaded when the object wakes and again whenever the path changes. The loaded
// material is `sharedMaterial`: shared with every renderer of that path, so
// changing its "_Color" recolours all of them. materialInstance() gives this
// renderer a private copy (first call copies) for per-object changes.
// An empty or unloadable path draws with Materials::defaultMaterial().
//
// The colour drawn is the material's "_Color" multiplied channel by channel
// by the renderer's `color` (white by default, so the material alone
// decides). An alpha below 1 in the product draws translucent, sorted back to
// front, without depth write. Disabling the component hides the mesh.
#pragma once

#include <memory>
#include <string>

#include "platform/render/Material.h"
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
    // Shows through what hides it: where other geometry lies in front, its
    // shape is drawn in one flat colour (a figure behind a wall).
    bool silhouette = false;

    // Run-time mesh; overrides `mesh` when set.
    std::shared_ptr<Mesh> sharedMesh;
    // Run-time shadow caster, drawn into the shadow map in the mesh's place
    // when set (a merged wall's coarser boxes). It must lie inside the drawn
    // mesh's solid, or it would shade the mesh's own faces.
    std::shared_ptr<Mesh> shadowMesh;
    // The material drawn; follows `material` (see above). May be set directly.
    std::shared_ptr<Material> sharedMaterial;

    // Resolves the mesh and the material at once, so an unknown name is
    // reported when the object appears, even in runs that draw nothing.
    void awake() override;

    // Loads `path` now and makes it this renderer's material; false (and no
    // material, so the default draws) when nothing loads under that path.
    bool setMaterial(const std::string& path);
    // This renderer's own copy of its material, made on first call.
    Material& materialInstance();

    // What the renderer draws this frame; nullptr when the mesh name is unknown.
    const std::shared_ptr<Mesh>& resolvedMesh();
    // Never null: the material, or the default one.
    const Material& resolvedMaterial();
    // Material colour times `color`.
    Color finalColor();

private:
    std::string loadedMaterialPath_;
    std::string loadedMeshName_;
    std::shared_ptr<Mesh> namedMesh_;
    bool ownsMaterial_ = false;
};

}  // namespace sl
