// The level picker with 200 numbered buttons (hidden by the menu at level start).
#pragma once

#include "flow/LevelPicker.h"

namespace game {

class levels : public LevelPicker {
    SL_COMPONENT(levels)
protected:
    int buttonCount() const override { return 200; }
};

}  // namespace game
