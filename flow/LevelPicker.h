// What the two level-picker screens share: they lay out numbered buttons,
// each named by its number; a click reads the name of the button being tapped
// and picks that level through LevelManager.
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

    template <class T>
    static void describePicker(sl::ClassBuilder<T>& c) {
        c.field("button", &T::button);
        c.field("scenename", &T::scenename);
        c.op("click", &T::click);
    }

protected:
    virtual int buttonCount() const = 0;
};

}  // namespace game
