// Laser fences of the shipped levels: the level generator lays out each
// level's laser cells from its own colour map with the real laser piece, and
// the hero (its mover and its trigger box) walks across every fence where two
// cells meet. One crossing costs exactly one laser's damage, however many
// cells and however many of the hero's colliders touch the beam.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "combat/CombatFixture.h"
#include "combat/lasertrigger.h"
#include "levelbuild/LevelGenerator.h"
#include "support/Runner.h"

namespace game {
namespace {

namespace fs = std::filesystem;

struct LaserLevel {
    std::string name;  // template address under levels/
    std::string map;
    sl::Color laser;
};

// The LevelGenerator of a level template that places "pieces/laser", if any.
bool findLaserMap(const nlohmann::json& node, LaserLevel& out) {
    if (node.is_object()) {
        if (node.value("type", "") == "LevelGenerator" && node.contains("fields")) {
            const auto& f = node["fields"];
            for (const auto& entry : f.value("colorMappings", nlohmann::json::array()))
                if (entry.value("prefab", "") == "pieces/laser" && f.value("map", "") != "") {
                    const auto& c = entry["color"];
                    out.map = f["map"];
                    out.laser = {c[0].get<float>(), c[1].get<float>(), c[2].get<float>(), c[3].get<float>()};
                    return true;
                }
        }
        for (const auto& [key, value] : node.items())
            if (findLaserMap(value, out)) return true;
    } else if (node.is_array()) {
        for (const auto& value : node)
            if (findLaserMap(value, out)) return true;
    }
    return false;
}

// One fence: a run of laser cells in one map row, [x0, x1] inclusive.
struct Fence {
    int y, x0, x1;
};

std::vector<Fence> fencesOf(const sl::Picture& map, const sl::Color& laser) {
    std::vector<Fence> out;
    for (int y = 0; y < map.height(); ++y)
        for (int x = 0; x < map.width(); ++x) {
            if (!(map.getPixel(x, y) == laser)) continue;
            if (!out.empty() && out.back().y == y && out.back().x1 == x - 1) out.back().x1 = x;
            else out.push_back({y, x, x});
        }
    return out;
}

std::vector<LaserLevel> shippedLaserLevels() {
    std::vector<LaserLevel> out;
    for (const auto& file : fs::directory_iterator(fs::path(SIGHTLINE_ASSET_DIR) / "levels")) {
        if (file.path().extension() != ".json" || file.path().stem() == "usermap") continue;
        std::ifstream in(file.path());
        const nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
        LaserLevel level;
        level.name = file.path().stem().string();
        if (doc.is_discarded() || !findLaserMap(doc, level)) continue;
        // Every legend names the laser; only maps that draw one have a fence.
        std::string error;
        // By absolute path: the list is made before the test program points the assets at the source tree.
        if (auto map = LevelGenerator::readMap((fs::path(SIGHTLINE_ASSET_DIR) / level.map).string(), error);
            map && !fencesOf(*map, level.laser).empty())
            out.push_back(level);
    }
    std::sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.name < b.name; });
    return out;
}

void PrintTo(const LaserLevel& level, std::ostream* os) { *os << level.map; }

class ShippedLaserFence : public test::CombatFixture, public ::testing::WithParamInterface<LaserLevel> {};

TEST_P(ShippedLaserFence, OneCrossingWhereTwoCellsMeetCostsExactlyFive) {
    const LaserLevel& level = GetParam();
    std::string error;
    auto map = LevelGenerator::readMap(level.map, error);
    ASSERT_TRUE(map) << error;
    const std::vector<Fence> fences = fencesOf(*map, level.laser);
    ASSERT_FALSE(fences.empty()) << level.map << " has no laser cell";

    // The hero's own trigger box beside its mover, as the game gives it.
    auto& box = hero->gameObject().addComponent<sl::BoxCollider>();
    box.isTrigger = true;
    box.size = {1.1f, 1.56f, 1.7f};
    box.center = {0, 0, 0.5f};
    sl::GameObject& lasers = scene->createObject("Lasers");
    auto& generator = lasers.addComponent<LevelGenerator>();
    generator.colorMappings = {{level.laser, "pieces/laser"}};
    generator.generate(*map, level.map);
    run(2);

    auto* mover = hero->gameObject().getComponent<sl::CharacterController>();
    for (const Fence& f : fences) {
        // Where two cells meet (the middle of the run), or the single cell's middle.
        const int k = (f.x0 + f.x1) / 2;
        const float x = 0.5f * float(k) + (f.x1 > f.x0 ? 0.25f : 0.0f);
        const float z = 0.5f * float(f.y);
        hero->gameObject().transform().setPosition({x, 0, z - 3.0f});  // the trigger box reaches 1.35 ahead
        run(2);
        hero->HP = 8;
        walkHero({0, 0, 0.1f}, 60);  // through the beam and beyond its trigger box's reach
        EXPECT_GT(mover->transform().position().z, z + 2.0f) << "the hero got across the fence";
        EXPECT_EQ(hero->HP, 8 - lasertrigger::kDamage)
            << level.name << ": fence of cells " << f.x0 << ".." << f.x1 << " in row " << f.y;
        hero->gameObject().transform().setPosition({x, 0, z - 30.0f});  // well clear before the next one
        run(2);
    }
}

INSTANTIATE_TEST_SUITE_P(Levels, ShippedLaserFence, ::testing::ValuesIn(shippedLaserLevels()),
                         [](const ::testing::TestParamInfo<LaserLevel>& level) { return "level_" + level.param.name; });

// In the game itself: on level 4 the hero runs across its laser fence where
// two cells meet, mover and trigger box and all, and loses exactly 5.
TEST(LaserFenceInPlay, RunningAcrossLevelFoursFenceCostsFive) {
    using sl::test::RunResult;
    RunResult r = sl::test::runScenario("laser_crossing.json");
    ASSERT_EQ(r.status, 0) << r.stderrText;
    EXPECT_EQ(RunResult::field(r.snapshot("before"), sl::test::kHero, "movement", "HP"), 8);
    const auto& across = r.snapshot("across");
    EXPECT_GT(RunResult::object(across, sl::test::kHero)["position"][2].get<float>(), 16.0f) << "past the beam";
    EXPECT_EQ(RunResult::field(across, sl::test::kHero, "movement", "HP"), 3);
}

// The fence merge itself, on a small hand-made row: three side-by-side cells
// and a lone one share out to two trigger volumes.
using LaserFenceMerge = test::CombatFixture;

TEST_F(LaserFenceMerge, ThreeSideBySideCellsBecomeOneBeamAndALoneCellStaysItsOwn) {
    sl::Picture map(6, 3);
    const sl::Color red{1, 0, 0, 1};
    for (int x : {0, 1, 2, 5}) map.setPixel(x, 1, red);
    sl::GameObject& lasers = scene->createObject("Lasers");
    auto& generator = lasers.addComponent<LevelGenerator>();
    generator.colorMappings = {{red, "pieces/laser"}};
    generator.generate(map, "test map");
    std::vector<sl::BoxCollider*> live;
    for (auto* cell : lasers.transform().children())
        if (auto* box = cell->gameObject().getComponent<sl::BoxCollider>(); box && box->enabled()) live.push_back(box);
    ASSERT_EQ(live.size(), 2u);
    EXPECT_NEAR(live[0]->size.x, 1.5f, 1e-5f) << "three cells 0.5 wide";
    EXPECT_NEAR(live[0]->worldCenter().x, 0.5f, 1e-5f) << "centred on the middle cell";
    EXPECT_NEAR(live[1]->size.x, 0.5f, 1e-5f);
    EXPECT_NEAR(live[1]->worldCenter().x, 2.5f, 1e-5f);
}

}  // namespace
}  // namespace game
