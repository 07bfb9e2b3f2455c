// The one way hero weapons hurt an enemy: a guard tagged "enemy" through its
// `enemy`, a special enemy tagged "specialenemy" through its `specialenemy`.
#pragma once

#include "platform/scene/GameObject.h"

namespace game {

// Deals `damage` to the enemy on `target`; false when the tag and the
// component do not match (nothing is hurt).
bool damageEnemy(sl::GameObject& target, int damage);

}  // namespace game
