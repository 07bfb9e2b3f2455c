/*
 * Projects a world point to the screen in each late tick and turns it into the widget's anchored
 * position, hiding the widget through its local scale when there is no projection.
 */
#include "platform/ui/ScreenAnchor.h"

#include "platform/scene/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/WorldProjection.h"

namespace sl {

SL_REGISTER(ScreenAnchor) {
    c.field("target", &ScreenAnchor::target);
    c.field("worldOffset", &ScreenAnchor::worldOffset);
}

void ScreenAnchor::place() {
    auto* rect = gameObject().getComponent<RectTransform>();
    const Canvas* canvas = nullptr;
    for (Transform* t = transform().parent(); t && !canvas; t = t->parent()) canvas = t->gameObject().getComponent<Canvas>();
    const Transform* from = target ? &target->transform() : transform().parent();
    if (!rect || !canvas || !from) return;
    const auto& project = ui::WorldProjection::worldToScreen();
    const auto screen = project ? project(from->position() + worldOffset) : std::nullopt;
    transform().setLocalScale(screen ? Vec3(1.0f) : Vec3(0.0f));
    if (!screen) return;
    const float scale = canvas->scaleFactor();
    rect->anchorMin = rect->anchorMax = Vec2(0.0f);
    // Pixels become reference units: at a canvas scale of 0.5, pixel 270 gives 540. The test
    // avoids dividing by a zero scale.
    rect->anchoredPosition = scale > 0.0f ? screen->position / scale : Vec2(0.0f);
}

}  // namespace sl
