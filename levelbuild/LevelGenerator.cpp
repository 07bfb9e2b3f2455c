#include "levelbuild/LevelGenerator.h"

#include <filesystem>

#include "combat/lasertrigger.h"
#include "flow/FixedObjects.h"
#include "flow/SahneLeveli.h"
#include "platform/navigation/NavMeshBake.h"
#include "platform/navigation/NavigationWorld.h"
#include "platform/core/Log.h"
#include "platform/scene/Assets.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Template.h"

namespace game {

SL_REGISTER(LevelGenerator) {
    c.field("map", &LevelGenerator::map)
        .field("colorMappings", &LevelGenerator::colorMappings)
        .field("i", &LevelGenerator::i)
        .field("enemycount", &LevelGenerator::enemycount)
        .field("specialenemycount", &LevelGenerator::specialenemycount)
        .field("moneycount", &LevelGenerator::moneycount)
        .field("moneyparent", &LevelGenerator::moneyparent)
        .op("OnValidate", &LevelGenerator::OnValidate);
}

bool LevelGenerator::isSpecial(const sl::Color& c, const sl::Color& special) {
    const float dr = c.r - special.r, dg = c.g - special.g, db = c.b - special.b, da = c.a - special.a;
    return dr * dr + dg * dg + db * db + da * da < kSpecialTolerance;
}

void LevelGenerator::OnValidate() { i = enemycount = specialenemycount = moneycount = 0; }

std::optional<sl::Picture> LevelGenerator::readMap(const std::string& path, std::string& error) {
    if (std::filesystem::path(path).is_absolute()) return sl::Picture::fromFile(path, error);
    auto file = sl::Assets::path(path);
    if (!file) {
        error = path + ": the colour map lies outside the asset folder";
        return std::nullopt;
    }
    return sl::Picture::fromFile(file->string(), error);
}

sl::GameObject& LevelGenerator::levelRoot() {
    sl::Transform* t = &transform();
    while (t->parent() && t->gameObject().tag != "level") t = t->parent();
    return t->gameObject().tag == "level" ? t->gameObject() : gameObject();
}

void LevelGenerator::start() {
    if (map.empty()) {
        OnValidate();
        return;
    }
    std::string error;
    auto picture = readMap(map, error);
    if (!picture) sl::log::error(error);
    generate(picture ? *picture : sl::Picture{}, map);
    // The pieces placed now (and merged by the combiners after this) are part
    // of the level's navigation: it is built, or its stored bake loaded, once
    // every generator and combiner has run, before any agent moves.
    std::filesystem::path bake;
    if (SahneLeveli* loader = SahneLeveli::instance.get())
        if (auto file = sl::Assets::fileOf(loader->address)) bake = sl::navbake::bakePathFor(*file);
    sl::NavigationWorld::of(gameObject().scene()).requestBuild(levelRoot(), {}, bake);
}

void LevelGenerator::generate(const sl::Picture& picture, const std::string& source) {
    OnValidate();
    skippedMoney_ = skippedGuards_ = skippedSpecials_ = 0;
    laserCells_.clear();
    for (int x = 0; x < picture.width(); ++x)
        for (int y = 0; y < picture.height(); ++y) buildCell(picture, x, y);
    mergeLaserFences(std::move(laserCells_));
    laserCells_.clear();
    for (int x = 0; x < picture.width(); ++x)
        for (int y = 0; y < picture.height(); ++y) placeCell(picture, x, y);

    auto warnSkipped = [&](int count, const char* what, const char* list) {
        if (count > 0)
            sl::log::warning(source + ": " + std::to_string(count) + " " + what + " cell(s) beyond the level's " +
                             list + " were skipped");
    };
    warnSkipped(skippedMoney_, "money", "money pickups");
    warnSkipped(skippedGuards_, "guard", "guard list");
    warnSkipped(skippedSpecials_, "special enemy", "special enemy list");
}

void LevelGenerator::buildCell(const sl::Picture& picture, int x, int y) {
    const sl::Color c = picture.getPixel(x, y);
    if (c.a == 0.0f) return;
    for (const ColorToPrefab& entry : colorMappings) {
        if (!(entry.color == c)) continue;
        ++i;
        if (!entry.prefab.empty()) {
            if (auto tpl = sl::Assets::loadTemplate(entry.prefab)) {
                if (auto* copy = tpl->instantiate(gameObject().scene(), &transform(), cellPosition(x, y), sl::Quat(1, 0, 0, 0))) {
                    copy->name = "duvar" + std::to_string(i);
                    if (copy->getComponent<lasertrigger>()) laserCells_.push_back({x, y, copy});
                }
            }
        }
        if (isSpecial(c, kMagenta)) {
            sl::log::debug("money");
            sl::GameObject* parent = moneyparent.get();
            if (!parent || moneycount + 1 >= parent->transform().childCount()) {
                ++skippedMoney_;
                continue;
            }
            ++moneycount;
            sl::Transform* pickup = parent->transform().child(moneycount);
            pickup->gameObject().setActive(true);
            pickup->setPosition(cellPosition(x, y));
        }
    }
}

void LevelGenerator::placeCell(const sl::Picture& picture, int x, int y) {
    const sl::Color c = picture.getPixel(x, y);
    if (c.a == 0.0f || colorMappings.empty()) return;
    FixedObjects* hub = FixedObjects::instance.get();
    static const std::vector<sl::Ref<sl::Transform>> kNone;
    for (const ColorToPrefab& entry : colorMappings) {
        if (!(entry.color == c)) continue;
        ++i;
        if (isSpecial(c, kYellow)) placeEnemy(hub ? hub->EnemyList : kNone, enemycount, skippedGuards_, x, y, true);
        if (isSpecial(c, kGrey))
            placeEnemy(hub ? hub->SpecialEnemyList : kNone, specialenemycount, skippedSpecials_, x, y, false);
    }
}

void LevelGenerator::placeEnemy(const std::vector<sl::Ref<sl::Transform>>& list, int& count, int& skipped, int x,
                                int y, bool logIt) {
    if (count >= int(list.size())) {
        ++skipped;
        return;
    }
    const sl::Vec3 at = cellPosition(x, y);
    if (sl::Transform* figure = list[size_t(count)].get()) {
        sl::Transform* container = figure->parent();
        if (container && container->gameObject().activeInHierarchy()) container->setPosition(at);
    }
    ++count;
    if (logIt)
        sl::log::debug("(" + std::to_string(at.x) + ", " + std::to_string(at.y) + ", " + std::to_string(at.z) + ")");
}

}  // namespace game
