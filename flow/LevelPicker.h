// The two level-picker screens (`levels`: 200 numbered buttons,
// `characterselectscreen`: 10). Each button is named by its number; a click
// reads the name of the button being tapped and picks that level.
#pragma once

#include <string>

#include "platform/scene/Component.h"
#include "platform/scene/Template.h"

namespace game {

class LevelPicker : public sl::Component {
public:
    std::string button;     // authored: template address of one numbered button
    std::string scenename;  // name of the last clicked button

    void start() override;
    void click();

protected:
    virtual int buttonCount() const = 0;
};

class levels : public LevelPicker {
    SL_COMPONENT(levels)
protected:
    int buttonCount() const override { return 200; }
};

class characterselectscreen : public LevelPicker {
    SL_COMPONENT(characterselectscreen)
protected:
    int buttonCount() const override { return 10; }
};

}  // namespace game
