// The interface's notion of "the currently selected button".
//
// The UI system sets currentSelectedGameObject to a button's object when the
// pointer presses it, and clears it when a press lands on no button. Click
// handlers bound to many buttons (the catalogue screens, the level picker)
// read it to learn which button was tapped, typically by its name. The
// component itself carries nothing; it is registered so the static shows in
// state dumps, and a template may place one for clarity.
#pragma once

#include "platform/scene/Component.h"

namespace sl {

class EventSystem : public Component {
    SL_COMPONENT(EventSystem)
public:
    static inline Ref<GameObject> currentSelectedGameObject;
};

}  // namespace sl
