/*
 * Copies `show` once, at start, to the mesh renderers of this object and of everything below it,
 * so changing `show` afterwards has no effect on them.
 */
#include "player/HeroSilhouette.h"

#include "platform/render/MeshRenderer.h"
#include "platform/scene/GameObject.h"

namespace game {

SL_REGISTER(HeroSilhouette) { c.field("show", &HeroSilhouette::show); }

namespace {
void markBelow(sl::Transform& t, bool show) {
    for (auto& c : t.gameObject().components())
        if (auto* r = dynamic_cast<sl::MeshRenderer*>(c.get())) r->silhouette = show;
    for (int i = 0; i < t.childCount(); ++i) markBelow(*t.child(i), show);
}
}  // namespace

void HeroSilhouette::start() { markBelow(transform(), show); }

}  // namespace game
