// The short level picker with 10 numbered buttons.
#pragma once

#include "flow/LevelPicker.h"

namespace game {

class characterselectscreen : public LevelPicker {
    SL_COMPONENT(characterselectscreen)
protected:
    int buttonCount() const override { return 10; }
};

}  // namespace game
