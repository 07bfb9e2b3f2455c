/*
 * Replaces the scene's view with one orthographic camera above the floor, sized from the floor's x
 * extent and the screen's aspect.
 */
#include "app/Overhead.h"

#include <algorithm>
#include <vector>

#include "app/FloorSpan.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Canvas.h"

namespace sl::app {

void useOverheadCamera(Scene& scene) {
    float lo, hi;
    floorSpan(scene, lo, hi);
    for (Transform* root : scene.roots()) {
        std::vector<Camera*> cameras;
        root->gameObject().getComponentsInChildren<Camera>(cameras);
        // Existing cameras are disabled before the new one is created, so this loop cannot switch
        // it off.
        for (Camera* c : cameras) c->setEnabled(false);
        std::vector<Canvas*> canvases;
        root->gameObject().getComponentsInChildren<Canvas>(canvases);
        for (Canvas* c : canvases) c->setEnabled(false);
    }
    GameObject& view = scene.createObject("OverheadCamera");
    auto& camera = view.addComponent<Camera>();
    camera.orthographic = true;
    // Half the picture's height: at least z from -1.5 to 47.5, more when the
    // floor is wider than the picture shows at that size.
    const float aspect = float(Screen::width()) / float(std::max(1, Screen::height()));
    // At 540x960 the aspect is 0.5625, so a floor 36 wide needs 18 / 0.5625 = 32, while one 20
    // wide keeps the minimum of 24.5.
    camera.orthographicSize = std::max(24.5f, 0.5f * (hi - lo) / aspect);
    camera.nearClip = 1.0f;
    camera.farClip = 100.0f;
    view.transform().setPosition({0.5f * (lo + hi), 40.0f, 23.0f});
    view.transform().setEulerAngles({90.0f, 0.0f, 0.0f});
}

}  // namespace sl::app
