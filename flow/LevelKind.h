// The kind of the running level, read from the name of its object tagged
// "level": "bonus", "bosslevel", or any other name for an ordinary level.
#pragma once

#include <string_view>

#include "platform/scene/Scene.h"

namespace game {

inline bool levelNamed(const sl::Scene& scene, std::string_view name) {
    const sl::GameObject* level = scene.findWithTag("level");
    return level && level->name == name;
}

inline bool inBonusLevel(const sl::Scene& scene) { return levelNamed(scene, "bonus"); }

}  // namespace game
