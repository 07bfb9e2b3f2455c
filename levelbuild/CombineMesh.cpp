#include "levelbuild/CombineMesh.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "platform/core/Log.h"
#include "platform/physics/MeshCollider.h"
#include "platform/render/HiddenFaces.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Primitives.h"
#include "platform/render/StackedCaster.h"
#include "platform/scene/GameObject.h"

namespace game {

SL_REGISTER(CombineMesh) {}
SL_REGISTER(EditorModeLevelManager) {}

namespace {

// A copy of the piece's mesh whose vertices carry the piece's drawn colour, so
// pieces of different colours keep them once joined under one material.
std::shared_ptr<sl::Mesh> tinted(const sl::Mesh& mesh, const sl::Color& color) {
    auto copy = std::make_shared<sl::Mesh>(mesh);
    if (copy->colors.size() != copy->vertices.size()) copy->colors.assign(copy->vertices.size(), sl::Color{});
    for (auto& c : copy->colors) c = {c.r * color.r, c.g * color.g, c.b * color.b, c.a * color.a};
    return copy;
}

// The index among the combiner's children of the one `t` lies under.
int pieceOf(const sl::Transform& combiner, const sl::Transform& t) {
    const sl::Transform* at = &t;
    while (at->parent() && at->parent() != &combiner) at = at->parent();
    const auto& children = combiner.children();
    const auto found = std::find(children.begin(), children.end(), at);
    return found == children.end() ? -1 : int(found - children.begin());
}

}  // namespace

void CombineMesh::start() {
    sl::Transform& self = transform();
    const sl::Quat rotation = self.rotation();
    const sl::Vec3 position = self.position();
    self.setRotation(sl::Quat(1, 0, 0, 0));
    self.setPosition(sl::Vec3(0));

    std::vector<sl::MeshRenderer*> filters;
    gameObject().getComponentsInChildren<sl::MeshRenderer>(filters);  // own first, then descendants in order
    sl::log::debug(gameObject().name + "is combining" + std::to_string(filters.size()) + "meshes!");

    auto merged = std::make_shared<sl::Mesh>();
    auto* collider = gameObject().getComponent<sl::MeshCollider>();
    if (collider) {
        collider->mesh = nullptr;
        collider->mesh = merged;
    }

    std::vector<std::shared_ptr<sl::Mesh>> keep;  // tinted copies live until the merge is done
    std::vector<sl::Mesh::Part> parts;
    std::vector<bool> solid;  // opaque boxes, which hide what lies inside them
    std::vector<int> piece;   // which direct child each part lies under
    parts.reserve(filters.size());
    sl::MeshRenderer* own = gameObject().getComponent<sl::MeshRenderer>();
    for (sl::MeshRenderer* filter : filters) {
        if (filter == own) continue;  // its entry stays empty
        const auto& mesh = filter->resolvedMesh();
        if (!mesh) continue;
        keep.push_back(tinted(*mesh, filter->finalColor()));
        parts.push_back({keep.back().get(), filter->transform().localToWorld()});
        solid.push_back(mesh == sl::Primitives::box() && filter->finalColor().a >= 1.0f);
        piece.push_back(pieceOf(self, filter->transform()));
    }
    // Walls made of boxes answer queries as those boxes (the same answers
    // as their triangles, far cheaper to find).
    if (collider) {
        collider->boxes.clear();
        const bool allBoxes = std::all_of(filters.begin(), filters.end(), [&](sl::MeshRenderer* f) {
            return f == own || !f->resolvedMesh() || f->resolvedMesh() == sl::Primitives::box();
        });
        if (allBoxes)
            for (const sl::Mesh::Part& part : parts) collider->boxes.push_back(part.transform);
    }
    const std::uint64_t version = merged->version;
    *merged = *sl::Mesh::combine(parts);
    merged->name = gameObject().name + " (merged)";
    merged->version = version;
    merged->markChanged();
    if (own) {
        // Colliders and the navigation keep every face; what is drawn leaves
        // out the faces that lie inside the pieces' boxes.
        own->sharedMesh = sl::withoutHiddenFaces(merged, parts, solid);
        // The shadow map gets one box per piece that is a stack of boxes.
        own->shadowMesh = sl::stackedShadowCaster(parts, solid, piece, *own->sharedMesh);
        own->color = {1, 1, 1, 1};  // the pieces' colours are in the vertices now
    }

    self.setPosition(position);
    self.setRotation(rotation);
    for (sl::Transform* child : std::vector<sl::Transform*>(self.children())) child->gameObject().setActive(false);
}

}  // namespace game
