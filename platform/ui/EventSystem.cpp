/*
 * Registers the shared selection as a static field of the component.
 */
#include "platform/ui/EventSystem.h"

namespace sl {

SL_REGISTER(EventSystem) { c.staticField("currentSelectedGameObject", &EventSystem::currentSelectedGameObject); }

}  // namespace sl
