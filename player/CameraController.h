// The camera rig: follows the hero from high behind, swings toward the aim
// point in aim mode, shakes on hits and takes the finish view at the exit.
//
// This build holds the fields the hub reads; the follow arrives with the hero.
#pragma once

#include "platform/scene/Component.h"

namespace game {

class CameraController : public sl::Component {
    SL_COMPONENT(CameraController)
public:
    static inline sl::Ref<CameraController> instance;

    sl::Ref<sl::GameObject> player;
    sl::Ref<sl::GameObject> maincam;  // the main camera's object
    sl::Ref<sl::GameObject> zoomcam;  // the cover-mode camera's object
    sl::Ref<sl::Transform> Actioncam;
    sl::Ref<sl::Transform> target;
    sl::Ref<sl::Transform> targetfinish;
    bool point = false;
    bool actionbool = false;
    bool shake = false;

    void awake() override;
};

}  // namespace game
