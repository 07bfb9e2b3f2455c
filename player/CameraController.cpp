#include "player/CameraController.h"

#include "platform/scene/Instance.h"

namespace game {

SL_REGISTER(CameraController) {
    c.field("player", &CameraController::player);
    c.field("maincam", &CameraController::maincam);
    c.field("zoomcam", &CameraController::zoomcam);
    c.field("Actioncam", &CameraController::Actioncam);
    c.field("target", &CameraController::target);
    c.field("targetfinish", &CameraController::targetfinish);
    c.field("point", &CameraController::point);
    c.field("actionbool", &CameraController::actionbool);
    c.field("shake", &CameraController::shake);
}

void CameraController::awake() { sl::registerInstance(instance, this); }

}  // namespace game
