// The one way hero weapons hurt an enemy: a guard tagged "enemy" through its
// `enemy`, a special enemy tagged "specialenemy" through its `specialenemy`.
#pragma once

#include "platform/scene/GameObject.h"

namespace game {

// The largest hit an operation takes (weapons and hazards deal 1 to 10): a
// script asking for more is refused, and hit points never run far below 0.
inline constexpr int kMaxDamage = 1000;

// Deals `damage` to the enemy on `target`; false when the tag and the
// component do not match (nothing is hurt).
bool damageEnemy(sl::GameObject& target, int damage);

}  // namespace game
