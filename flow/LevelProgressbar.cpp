/*
 * Starts loading the following scene at once and polls the operation each frame, moving the bar
 * until the load is done or has failed.
 */
#include "flow/LevelProgressbar.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/core/Reasons.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace game {

SL_REGISTER(LevelProgressbar) {
    c.field("progressbar", &LevelProgressbar::progressbar);
    c.field("sceneload", &LevelProgressbar::sceneload);
    c.field("sliderprog", &LevelProgressbar::sliderprog);
    c.field("errorText", &LevelProgressbar::errorText);
}

void LevelProgressbar::start() {
    sceneload = sl::SceneManager::activeBuildIndex() + 1;
    startRoutine(load());
}

sl::Routine LevelProgressbar::load() {
    operation_ = sl::SceneManager::loadSceneAsync(sceneload);
    // Set before the first wait, so that the new scene cannot take over before the loop allows it.
    operation_->allowSceneActivation = false;
    auto op = operation_;
    while (!op->isDone) {
        if (progressbar) {
            progressbar->setValue(op->progress);
            // Progress is stretched so that the bar is full at the threshold: 0.45 / 0.9 gives
            // 0.5, and 0.9 or more gives 1.
            progressbar->setValue(std::clamp(op->progress / sliderprog, 0.0f, 1.0f));
        }
        if (op->progress >= sliderprog) op->allowSceneActivation = true;
        co_await sl::nextFrame();
    }
    // On success this scene is gone by now; on failure it is still running.
    if (op->succeeded) co_return;
    const std::string why = sl::summary(op->errors, 1);
    // Logged before the errorText test, so the reason is recorded even without a text to show it.
    sl::log::error("the game scene could not be loaded" + (why.empty() ? "" : ": " + why));
    if (!errorText) co_return;
    errorText->setActive(true);
    if (auto* t = errorText->getComponent<sl::Text>()) t->text = "The game could not be loaded.\n" + why;
}

}  // namespace game
