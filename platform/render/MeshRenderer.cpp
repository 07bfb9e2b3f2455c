#include "platform/render/MeshRenderer.h"

namespace sl {

SL_REGISTER(MeshRenderer) {
    c.field("mesh", &MeshRenderer::mesh);
    c.field("material", &MeshRenderer::material);
    c.field("color", &MeshRenderer::color);
    c.field("castShadows", &MeshRenderer::castShadows);
    c.field("receiveShadows", &MeshRenderer::receiveShadows);
}

}  // namespace sl
