#include "player/FieldOfView.h"

namespace game {

SL_REGISTER(FieldOfView) {
    c.field("viewRadius", &FieldOfView::viewRadius);
    c.field("viewAngle", &FieldOfView::viewAngle);
    c.property("targetMask", "layers", [](const FieldOfView& f) { return sl::Json(f.targetMask); },
               [](FieldOfView& f, const sl::Json& v, std::string& err) {
                   return sl::Layers::maskFromJson(v, f.targetMask, err);
               });
    c.property("obstacleMask", "layers", [](const FieldOfView& f) { return sl::Json(f.obstacleMask); },
               [](FieldOfView& f, const sl::Json& v, std::string& err) {
                   return sl::Layers::maskFromJson(v, f.obstacleMask, err);
               });
    c.field("visibleTargets", &FieldOfView::visibleTargets);
    c.field("viewMeshFilter", &FieldOfView::viewMeshFilter);
    c.field("isInFov", &FieldOfView::isInFov);
    c.field("maxAngle", &FieldOfView::maxAngle);
    c.field("maxRadius", &FieldOfView::maxRadius);
    c.field("newviewRadius1", &FieldOfView::newviewRadius1);
    c.field("newviewRadius2", &FieldOfView::newviewRadius2);
    c.field("collidercount", &FieldOfView::collidercount);
}

void FieldOfView::awake() {
    // A second view destroys its own object.
    if (instance && instance.get() != this) {
        sl::GameObject::destroy(&gameObject());
        return;
    }
    instance = this;
}

}  // namespace game
