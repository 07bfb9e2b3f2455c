// A wall piece: picks its material from the level number and the kind of
// level on its first frame, and stops bullets that hit it.
//
// With n = level number modulo 73 (the length of the level cycle), the rules
// run in order and each one that fires overrides the ones before:
//   n ≠ 0 → navy; n even → cherry; n divisible by 4 → green;
//   boss level → red, else n divisible by 5 → grey;
//   bonus level → grey, else n divisible by 3 → blue.
// An ordinary level at n = 0 keeps its template's material.
#pragma once

#include <string>

#include "platform/scene/Component.h"

namespace game {

class wall : public sl::Component {
    SL_COMPONENT(wall)
public:
    int LevelId = 0;
    int levelcount1 = 72;
    int levelcount2 = 1;
    int zero = 0;
    int level1 = 1;
    int level2 = 2;
    int level3 = 3;
    int level4 = 4;
    int level5 = 5;

    void start() override;
    void onCollisionEnter(const sl::Collision& contact) override;

    // Makes the resource at `newMat` ("Materials/redtext") this wall's
    // material; an unknown path leaves the wall with no material (the default draws).
    void mat(std::string newMat);

    // The material the rules give for level `levelId` in a level object named
    // `levelName`; empty when the template's own material stays.
    std::string materialFor(int levelId, const std::string& levelName) const;
};

}  // namespace game
