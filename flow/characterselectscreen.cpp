/*
 * Registers the fields and click operation shared by the pickers.
 */
#include "flow/characterselectscreen.h"

namespace game {

SL_REGISTER(characterselectscreen) { describePicker(c); }

}  // namespace game
