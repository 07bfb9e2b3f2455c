// One camera's list of mesh draws, ordered for the GPU: opaque draws grouped
// into batches that share mesh, shader and texture (one instanced draw each,
// its instances near to far), translucent draws one by one from the farthest
// to the nearest.
//
// Opaque batches go from the smallest items to the largest. The large ones are
// the floor and the merged level blocks, which lie behind the props and
// figures standing on them: drawn last, their hidden pixels fail the depth
// test before they are shaded.
//
// Pure bookkeeping, no GL: the renderer fills it per camera and walks the
// result. Keys are opaque pointers the renderer chooses (its GPU mesh and the
// material's texture).
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/Material.h"

namespace sl {

struct DrawItem {
    const void* mesh = nullptr;
    Material::Shader shader = Material::Shader::Lit;
    const Texture2D* texture = nullptr;
    Mat4 model{1};
    Color color;
    bool receiveShadows = true;
    float viewDistance = 0;  // from the camera, for the translucent order
    float radius = 0;        // of the bounding sphere in world units, for the opaque order
    std::uint32_t order = 0;  // set by RenderQueue::add: keeps equal items in the order they came
};

struct DrawBatch {
    const void* mesh;
    Material::Shader shader;
    const Texture2D* texture;
    std::uint32_t first;  // into RenderQueue::ordered()
    std::uint32_t count;
    bool translucent;
    float radius;  // the largest of its items'
};

class RenderQueue {
public:
    void clear();
    // Translucent when the colour's alpha is below 1.
    void add(const DrawItem& item);
    // Sorts and groups; call once after the last add().
    void finish();

    const std::vector<DrawItem>& ordered() const { return ordered_; }
    const std::vector<DrawBatch>& batches() const { return batches_; }
    size_t opaqueBatchCount() const { return opaqueBatches_; }

private:
    std::vector<DrawItem> opaque_, translucent_, ordered_;
    std::vector<DrawBatch> batches_;
    size_t opaqueBatches_ = 0;
};

}  // namespace sl
