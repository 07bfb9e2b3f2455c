// The wall-colour settings: gives the material shared by the walls a colour
// that follows the level number. A data file, assets/settings/wall_colors.json:
//   {"wallMaterial": "Materials/wall", "wallColors": [[r, g, b, a], ...],
//    "floorMaterial": "Materials/floor", "floorColors": [...]}
// A missing or bad file is reported and gives one white wall colour.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Math.h"

namespace game {

class WallColorsSO {
public:
    std::string wallMaterial = "Materials/wall";
    std::vector<sl::Color> wallColors{sl::Color{}};
    std::string floorMaterial = "Materials/floor";
    std::vector<sl::Color> floorColors;  // read by nothing

    static std::shared_ptr<WallColorsSO> load(const std::string& address);

    // The shared wall material takes the colour of this level (level number
    // modulo the number of colours); every wall using it changes at once.
    void SetMaterialColor(int currentLevelNo) const;
    // Leaves the floor as it is.
    void SetFloorMaterialColor(int /*currentLevelNo*/) const {}
};

}  // namespace game
