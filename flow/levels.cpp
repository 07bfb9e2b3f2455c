#include "flow/levels.h"

namespace game {

SL_REGISTER(levels) { describePicker(c); }

}  // namespace game
