// The loading scene's progress bar: loads the next scene in the build list
// with activation held back and lets it in once the load reports 90 %.
// When that scene cannot be loaded the loading screen stays and errorText
// (authored, hidden) shows why instead of waiting forever.
#pragma once

#include <memory>

#include "platform/scene/Component.h"
#include "platform/scene/SceneManager.h"

namespace sl {
class Slider;
}

namespace game {

class LevelProgressbar : public sl::Component {
    SL_COMPONENT(LevelProgressbar)
public:
    sl::Ref<sl::Slider> progressbar;  // authored
    sl::Ref<sl::GameObject> errorText;  // authored, with a Text
    int sceneload = 0;
    float sliderprog = 0.9f;

    void start() override;

private:
    sl::Routine load();
    std::shared_ptr<sl::SceneLoadOperation> operation_;
};

}  // namespace game
