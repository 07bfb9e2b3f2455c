// A blood effect that hides itself 0.5 s after its first frame.
#pragma once

#include "platform/scene/Component.h"

namespace game {

class destroyblood : public sl::Component {
    SL_COMPONENT(destroyblood)
public:
    void start() override { startRoutine(hide()); }

private:
    sl::Routine hide();
};

}  // namespace game
