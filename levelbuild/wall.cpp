/*
 * Chooses a wall's material at start from the level number and the name of the object tagged
 * "level", and deactivates bullets that touch the wall. The numbers behind the rules are
 * registered fields, so saved data can change them.
 */
#include "levelbuild/wall.h"

#include "flow/SahneLeveli.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"

namespace game {

SL_REGISTER(wall) {
    c.field("LevelId", &wall::LevelId)
        .field("levelcount1", &wall::levelcount1)
        .field("levelcount2", &wall::levelcount2)
        .field("zero", &wall::zero)
        .field("level1", &wall::level1)
        .field("level2", &wall::level2)
        .field("level3", &wall::level3)
        .field("level4", &wall::level4)
        .field("level5", &wall::level5)
        .op("mat", &wall::mat);
}

std::string wall::materialFor(int levelId, const std::string& levelName) const {
    const int cycle = levelcount1 + levelcount2;
    // With the default cycle of 73, level 72 stays 72, 73 becomes 0 and 74 becomes 1. A cycle of
    // zero or less leaves the number as it is, which also avoids a modulo by zero.
    const int n = cycle > 0 ? levelId % cycle : levelId;
    // A divisor field set to 0 switches its rule off instead of dividing by zero.
    auto divisible = [&](int by) { return n != zero && by != 0 && n % by == zero; };
    std::string out;
    if (divisible(level1)) out = "Materials/laciverttext";
    if (divisible(level2)) out = "Materials/kiraztext";
    if (divisible(level4)) out = "Materials/yesiltext";
    if (levelName == "boss") out = "Materials/redtext";
    else if (divisible(level5)) out = "Materials/graytext";
    if (levelName == "bonus") out = "Materials/graytext";
    else if (divisible(level3)) out = "Materials/mavitext";
    // An ordinary level at n = 60 passes through all five divisor rules and ends with
    // "Materials/mavitext", the last one assigned.
    return out;
}

void wall::start() {
    LevelId = SahneLeveli::Level();
    const sl::GameObject* level = gameObject().scene().findWithTag("level");
    const std::string chosen = materialFor(LevelId, level ? level->name : std::string());
    if (!chosen.empty()) mat(chosen);
}

void wall::mat(std::string newMat) {
    if (auto* renderer = gameObject().getComponent<sl::MeshRenderer>()) renderer->setMaterial(newMat);
}

void wall::onCollisionEnter(const sl::Collision& contact) {
    if (contact.gameObject && contact.gameObject->tag == "bullet") contact.gameObject->setActive(false);
}

}  // namespace game
