// Keeps the hero in sight behind walls: on its first frame it marks every
// mesh renderer below its object (the hero models of the catalogue and what
// they hold) to show through what hides it, drawn there as a flat shape
// (sl::MeshRenderer::silhouette). Renderers added below it later are not
// marked; the hero's models all exist from the start.
#pragma once

#include "platform/scene/Component.h"

namespace game {

class HeroSilhouette : public sl::Component {
    SL_COMPONENT(HeroSilhouette)
public:
    bool show = true;  // authored: false leaves the hero hidden behind walls

    void start() override;
};

}  // namespace game
