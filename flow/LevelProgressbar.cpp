#include "flow/LevelProgressbar.h"

#include <algorithm>

#include "platform/ui/Slider.h"

namespace game {

SL_REGISTER(LevelProgressbar) {
    c.field("progressbar", &LevelProgressbar::progressbar);
    c.field("sceneload", &LevelProgressbar::sceneload);
    c.field("sliderprog", &LevelProgressbar::sliderprog);
}

void LevelProgressbar::start() {
    sceneload = sl::SceneManager::activeBuildIndex() + 1;
    startRoutine(load());
}

sl::Routine LevelProgressbar::load() {
    operation_ = sl::SceneManager::loadSceneAsync(sceneload);
    operation_->allowSceneActivation = false;
    auto op = operation_;
    while (!op->isDone) {
        if (progressbar) {
            progressbar->setValue(op->progress);
            progressbar->setValue(std::clamp(op->progress / sliderprog, 0.0f, 1.0f));
        }
        if (op->progress >= sliderprog) op->allowSceneActivation = true;
        co_await sl::nextFrame();
    }
}

}  // namespace game
