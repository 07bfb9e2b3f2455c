/*
 * Turns the pixels of a colour map into placed template copies, pickups and enemies. The first
 * frame picks the picture and hands it to generate, which resets the counters, places merged
 * rectangles, then single cells, then joins the lasers, and moves enemies last. The rectangle and
 * cell passes both go through placeCopy, which numbers the copies and collects the laser cells the
 * joining step consumes. Pickups and enemies are not created but taken in order from existing
 * lists, with the public counters as cursors into them.
 */
#include "levelbuild/LevelGenerator.h"

#include <cmath>
#include <filesystem>

#include "combat/lasertrigger.h"
#include "flow/FixedObjects.h"
#include "flow/SahneLeveli.h"
#include "platform/navigation/NavMeshBake.h"
#include "platform/navigation/NavigationWorld.h"
#include "platform/core/Log.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Primitives.h"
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
        .field("mergeRuns", &LevelGenerator::mergeRuns)
        .op("OnValidate", &LevelGenerator::OnValidate);
}

// Alpha counts as a fourth channel. The tolerance absorbs float rounding, such as 0.4 against
// 102/255, while a single 8-bit step in one channel (1/255, about 1.5e-5 squared) already falls
// outside it.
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
    // The search begins at this object and takes the nearest tagged one. It stops at a transform
    // without a parent before that one's tag is tested, hence the second test in the return.
    sl::Transform* t = &transform();
    while (t->parent() && t->gameObject().tag != "level") t = t->parent();
    return t->gameObject().tag == "level" ? t->gameObject() : gameObject();
}

void LevelGenerator::start() {
    // With no map named, the counters are cleared and no navigation build is requested, even if a
    // checked picture is set.
    if (map.empty()) {
        OnValidate();
        return;
    }
    if (checkedPicture) {
        generate(*checkedPicture, map);
    } else {
        std::string error;
        auto read = readMap(map, error);
        if (!read) sl::log::error(error);
        // A failed read goes on with an empty picture: the counters are still reset, the pixel
        // loops do not run, and navigation is still requested for the rest of the level.
        generate(read ? *read : sl::Picture{}, map);
    }
    // The pieces placed now (and merged by the combiners after this) are part
    // of the level's navigation: it is built, or its stored bake loaded, once
    // every generator and combiner has run, before any agent moves.
    std::filesystem::path bake;
    // The bake path stays empty when there is no loader or its address resolves to no file.
    if (SahneLeveli* loader = SahneLeveli::instance.get())
        if (auto file = sl::Assets::fileOf(loader->address)) bake = sl::navbake::bakePathFor(*file);
    sl::NavigationWorld::of(gameObject().scene()).requestBuild(levelRoot(), {}, bake);
}

void LevelGenerator::generate(const sl::Picture& picture, const std::string& source) {
    OnValidate();
    skippedMoney_ = skippedGuards_ = skippedSpecials_ = 0;
    laserCells_.clear();
    // Indexed like colorMappings. It tells buildCell which entries were already placed as
    // rectangles, so their cells are not built twice.
    std::vector<bool> merged(colorMappings.size(), false);
    if (mergeRuns)
        for (size_t k = 0; k < colorMappings.size(); ++k)
            if (!colorMappings[k].prefab.empty() && !isSpecial(colorMappings[k].color, kMagenta) &&
                !isSpecial(colorMappings[k].color, kYellow) && !isSpecial(colorMappings[k].color, kGrey)) {
                merged[k] = true;
                buildRects(picture, colorMappings[k]);
            }
    for (int x = 0; x < picture.width(); ++x)
        for (int y = 0; y < picture.height(); ++y) buildCell(picture, x, y, merged);
    // This has to wait for both the rectangles and the single cells, as either may add lasers. The
    // clear afterwards gives the moved-from vector a definite empty state.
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
    // A player's map was told about its special-enemy pixels when it was checked.
    if (!mergeRuns) warnSkipped(skippedSpecials_, "special enemy", "special enemy list");
}

sl::GameObject* LevelGenerator::placeCopy(const ColorToPrefab& entry, int x, int y) {
    // The count advances before anything can fail, so an entry that places nothing still uses up a
    // number and leaves a gap in the names.
    ++i;
    if (entry.prefab.empty()) return nullptr;
    auto tpl = sl::Assets::loadTemplate(entry.prefab);
    sl::GameObject* copy =
        tpl ? tpl->instantiate(gameObject().scene(), &transform(), cellPosition(x, y), sl::Quat(1, 0, 0, 0)) : nullptr;
    if (!copy) return nullptr;
    copy->name = "duvar" + std::to_string(i);
    if (copy->getComponent<lasertrigger>()) laserCells_.push_back({x, y, copy});
    return copy;
}

namespace {

// A piece whose parts all cover its whole cell as unrotated boxes: stretched
// over w x h cells it covers exactly what w x h copies would.
bool stretchable(sl::GameObject& copy) {
    constexpr float kCell = 0.5f, kEps = 1e-4f;
    auto wholeCell = [&](sl::Vec3 centre, sl::Vec3 size) {
        return std::abs(centre.x) < kEps && std::abs(centre.z) < kEps && size.x >= kCell - kEps &&
               size.z >= kCell - kEps;
    };
    if (auto* box = copy.getComponent<sl::BoxCollider>(); box && !wholeCell(box->center, box->size)) return false;
    if (copy.getComponent<sl::MeshRenderer>()) return false;
    for (sl::Transform* part : copy.transform().children()) {
        sl::GameObject& o = part->gameObject();
        auto* renderer = o.getComponent<sl::MeshRenderer>();
        if (part->childCount() != 0 || o.components().size() != 1 || !renderer ||
            renderer->resolvedMesh() != sl::Primitives::box() || part->localRotation() != sl::Quat(1, 0, 0, 0) ||
            !wholeCell(part->localPosition(), part->localScale()))
            return false;
    }
    return true;
}

void stretch(sl::GameObject& copy, float dx, float dz) {
    if (auto* box = copy.getComponent<sl::BoxCollider>()) box->size += sl::Vec3(dx, 0, dz);
    for (sl::Transform* part : copy.transform().children()) part->setLocalScale(part->localScale() + sl::Vec3(dx, 0, dz));
}

}  // namespace

// Sweeps the columns while keeping the indices of rectangles that reached the previous one. If
// columns 0 and 1 both hold the run 0..2 and column 2 holds 0..1, the result is {0,0,1,2} and
// {2,0,2,1}.
std::vector<LevelGenerator::Rect> LevelGenerator::runsOf(const sl::Picture& picture, const sl::Color& color) {
    std::vector<Rect> out;
    std::vector<size_t> open, next;  // rectangles reaching the previous / this column
    for (int x = 0; x < picture.width(); ++x) {
        next.clear();
        size_t o = 0;
        for (int y = 0; y < picture.height();) {
            if (!(picture.getPixel(x, y) == color)) {
                ++y;
                continue;
            }
            int top = y;
            while (top + 1 < picture.height() && picture.getPixel(x, top + 1) == color) ++top;
            while (o < open.size() && out[open[o]].y0 < y) ++o;
            // Both ends must agree; a run that is longer or shorter starts a new rectangle, which
            // keeps each result fully covered by the colour.
            if (o < open.size() && out[open[o]].y0 == y && out[open[o]].y1 == top) {
                out[open[o]].x1 = x;
                next.push_back(open[o]);
            } else {
                out.push_back({x, y, x, top});
                next.push_back(out.size() - 1);
            }
            y = top + 1;
        }
        // A rectangle that this column did not continue is dropped here, so it cannot resume after
        // a gap.
        open.swap(next);
    }
    return out;
}

void LevelGenerator::buildRects(const sl::Picture& picture, const ColorToPrefab& entry) {
    bool canStretch = true;
    for (const Rect& r : runsOf(picture, entry.color)) {
        const int w = r.x1 - r.x0 + 1, h = r.y1 - r.y0 + 1;
        // The copy at the first corner serves as the sample for the stretch test and stays in
        // place as that cell's piece if the test fails.
        sl::GameObject* first = placeCopy(entry, r.x0, r.y0);
        if (w * h == 1) continue;
        if (first && canStretch && stretchable(*first)) {
            // For cells 2 to 5 along x the middle is (1.0 + 2.5) / 2 = 1.75 and the growth is 1.5,
            // so a piece 0.5 wide comes to cover 0.75 to 2.75, as four copies would.
            first->transform().setPosition(0.5f * (cellPosition(r.x0, r.y0) + cellPosition(r.x1, r.y1)));
            stretch(*first, 0.5f * float(w - 1), 0.5f * float(h - 1));
            continue;
        }
        // All copies of an entry come from the same template, so one refusal settles it for the
        // remaining rectangles, which are filled cell by cell.
        canStretch = false;
        for (int x = r.x0; x <= r.x1; ++x)
            for (int y = r.y0; y <= r.y1; ++y)
                if (x != r.x0 || y != r.y0) placeCopy(entry, x, y);
    }
}

void LevelGenerator::buildCell(const sl::Picture& picture, int x, int y, const std::vector<bool>& merged) {
    const sl::Color c = picture.getPixel(x, y);
    if (c.a == 0.0f) return;
    for (size_t k = 0; k < colorMappings.size(); ++k) {
        const ColorToPrefab& entry = colorMappings[k];
        // The loop does not stop at a match: several entries may share a colour, and each places
        // its own copy.
        if (!(entry.color == c) || merged[k]) continue;
        placeCopy(entry, x, y);
        if (isSpecial(c, kMagenta)) {
            sl::log::debug("money");
            sl::GameObject* parent = moneyparent.get();
            // Child 0 is skipped, so four children serve three cells: at moneycount 3 the test 3 +
            // 1 >= 4 refuses the next one. A missing parent counts as no pickups at all.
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
        // The build pass is over by now, so this raises the final total without affecting any
        // copy's name.
        ++i;
        // Without a hub the empty list stands in, and every such cell is counted as skipped.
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
    // The slot is used up even when its reference is empty or its container is inactive, so the
    // nth cell keeps belonging to the nth list entry. The container is moved, not the figure
    // itself.
    if (sl::Transform* figure = list[size_t(count)].get()) {
        sl::Transform* container = figure->parent();
        if (container && container->gameObject().activeInHierarchy()) container->setPosition(at);
    }
    ++count;
    if (logIt)
        sl::log::debug("(" + std::to_string(at.x) + ", " + std::to_string(at.y) + ", " + std::to_string(at.z) + ")");
}

}  // namespace game
