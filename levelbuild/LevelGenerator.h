// Lays a level out from its colour map on the level's first frame.
//
// Every pixel of `map` is one 0.5 × 0.5 cell on the ground: pixel (x, y), row 0
// at the bottom of the picture, stands for world (0.5 x, 0, 0.5 y). Two passes
// over the pixels, column by column from the left and each column bottom-up:
//   build   — each legend entry whose colour equals the pixel exactly places a
//             copy of its template (named "duvar" + running count `i`) under
//             this object; a magenta cell turns on the next money pickup under
//             `moneyparent` (children 1, 2, ...; child 0 is never used);
//   place   — a yellow cell moves the next guard's container from the hub's
//             `EnemyList`, a grey cell the next special enemy's from
//             `SpecialEnemyList`.
// Special colours (magenta, yellow, grey) act only on cells that also match a
// legend entry, once per matching entry. A map with more such cells than the
// lists provide skips the extra ones with one warning naming the map.
//
// Laser cells side by side in a row are then joined into one beam each
// (LaserFence.h), so crossing a fence is one entry into one trigger volume.
//
// With `mergeRuns` (user maps), the cells of a legend entry whose template is
// made of whole-cell boxes (a wall: every part an unrotated box centred on the
// cell and at least a cell wide) are taken as rectangles instead: each column's
// runs of that colour, joined with the same run in the next columns, place one
// copy stretched over the rectangle. It looks as the cells' copies would, and
// a map that is mostly wall costs a few pieces instead of one per cell.
//
// After building, the generator asks the scene's navigation for a build of the
// whole level (the stored bake when it matches) at the start of the next
// frame, once the combiners have merged the copies.
//
// The hub must have filled its lists before this object's first frame (the
// level loader activates the hub before instantiating the level).
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "levelbuild/ColorToPrefab.h"
#include "levelbuild/LaserFence.h"
#include "platform/render/Picture.h"
#include "platform/scene/Component.h"

namespace game {

class LevelGenerator : public sl::Component {
    SL_COMPONENT(LevelGenerator)
public:
    // Asset path of the colour map, a PNG ("maps/7.png"), or an absolute file path (a user's map).
    std::string map;
    std::vector<ColorToPrefab> colorMappings;
    int i = 0;
    int enemycount = 0;
    int specialenemycount = 0;
    int moneycount = 0;
    sl::Ref<sl::GameObject> moneyparent;
    // Walls as stretched rectangles (see above); set for a player's map.
    bool mergeRuns = false;
    // The picture to build from instead of reading `map` (a user map read and
    // checked once before the level loads); `map` still names it in messages.
    std::shared_ptr<const sl::Picture> checkedPicture;

    static constexpr sl::Color kMagenta{1, 0, 1, 1};
    static constexpr sl::Color kYellow{1, 1, 0, 1};
    static constexpr sl::Color kGrey{0.4f, 0.4f, 0.4f, 1};
    // Squared distance over the four channels below which a pixel counts as a special colour.
    static constexpr float kSpecialTolerance = 9.99999944e-11f;

    // World position of pixel (x, y).
    static sl::Vec3 cellPosition(int x, int y) { return {0.5f * float(x), 0.0f, 0.5f * float(y)}; }
    static bool isSpecial(const sl::Color& c, const sl::Color& special);

    void start() override;
    // Builds from a picture already in memory (tests, user maps). `source`
    // names it in messages.
    void generate(const sl::Picture& picture, const std::string& source);
    // Reads a colour map by asset path or absolute path; nullopt with `error` naming the file.
    static std::optional<sl::Picture> readMap(const std::string& path, std::string& error);
    // The level object above this generator (tag "level"), else this object.
    sl::GameObject& levelRoot();
    // The rectangles mergeRuns makes of the cells of one colour: x0, y0, x1, y1
    // inclusive, in the order their first column is reached.
    struct Rect { int x0, y0, x1, y1; };
    static std::vector<Rect> runsOf(const sl::Picture& picture, const sl::Color& color);
    // The editor's reset: counters back to 0, nothing built.
    void OnValidate();

private:
    void buildCell(const sl::Picture& picture, int x, int y, const std::vector<bool>& merged);
    void buildRects(const sl::Picture& picture, const ColorToPrefab& entry);
    // One copy of the entry's template at cell (x, y), named and (a laser)
    // noted for the fences; nullptr when the entry places nothing.
    sl::GameObject* placeCopy(const ColorToPrefab& entry, int x, int y);
    void placeCell(const sl::Picture& picture, int x, int y);
    void placeEnemy(const std::vector<sl::Ref<sl::Transform>>& list, int& count, int& skipped, int x, int y,
                    bool logIt);
    int skippedMoney_ = 0, skippedGuards_ = 0, skippedSpecials_ = 0;
    std::vector<LaserCell> laserCells_;
};

}  // namespace game
