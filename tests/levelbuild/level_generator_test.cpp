// The colour-map generator on small pictures made in the test: exact legend
// matches, the special-colour cells, the order guards are assigned in, and
// maps that ask for more than the level provides.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "flow/FixedObjects.h"
#include "levelbuild/LevelGenerator.h"
#include "platform/core/Log.h"
#include "platform/scene/GameObject.h"
#include "support/SceneFixture.h"

namespace game {
namespace {

const sl::Color kWallCell{0, 0, 1, 1};  // channels k / 255 compare exactly
constexpr const char* kPiece = "effects/hit";  // any small template will do

// Most tests call generate directly with a picture built in memory, so no frame has to run; only
// the missing-file test goes through the component's first frame.
class LevelGeneratorTest : public sl::test::SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        // Warnings and errors are collected apart so that tests can count each kind; lines of
        // other levels are dropped.
        sl::log::setSink([this](sl::log::Level level, const std::string& line) {
            if (level == sl::log::Level::Warning) warnings.push_back(line);
            if (level == sl::log::Level::Error) errors.push_back(line);
        });
        hub = &object("Hub").addComponent<FixedObjects>();
        sl::GameObject& money = object("Money");
        // Pickups start inactive, so an active one after generate was turned on by a money cell.
        // Four children give the indices 0 to 3.
        for (int k = 0; k < 4; ++k) object("Pickup" + std::to_string(k), &money.transform()).setActive(false);
        generatorObject = &object("Generator");
        generator = &generatorObject->addComponent<LevelGenerator>();
        generator->moneyparent = &money;
    }
    void TearDown() override {
        // The sink captures this fixture, so it has to be removed before the fixture is destroyed,
        // or a later log line would reach a dead object.
        sl::log::setSink(nullptr);
        SceneFixture::TearDown();
    }

    // A guard container at the origin holding its figure, listed in the hub.
    sl::Transform& addGuard(const std::string& name, bool active = true) {
        sl::GameObject& container = object(name);
        sl::GameObject& figure = object(name + "Figure", &container.transform());
        container.setActive(active);
        // The hub lists the figure, but the generator moves the figure's parent. That is why the
        // container is returned: the tests check its position and switch it on or off.
        hub->EnemyList.push_back(&figure.transform());
        return container.transform();
    }
    sl::GameObject* money(int k) {
        return &generator->moneyparent->transform().child(k)->gameObject();
    }
    // Names come in child order, which lets tests check the sequence of the copies as well as
    // their names.
    std::vector<std::string> placedNames() const {
        std::vector<std::string> out;
        for (auto* c : generatorObject->transform().children()) out.push_back(c->gameObject().name);
        return out;
    }

    FixedObjects* hub = nullptr;
    sl::GameObject* generatorObject = nullptr;
    LevelGenerator* generator = nullptr;
    std::vector<std::string> warnings, errors;
};

// A mapping for walls and one for guards are both present, so the empty result comes from the
// clear pixels and not from a missing entry.
TEST_F(LevelGeneratorTest, TransparentMapBuildsAndMovesNothing) {
    sl::Transform& guard = addGuard("Guard0");
    generator->colorMappings = {{kWallCell, kPiece}, {LevelGenerator::kYellow, ""}};
    generator->generate(sl::Picture(6, 4), "clear.png");
    EXPECT_TRUE(placedNames().empty());
    EXPECT_EQ(generator->i, 0);
    EXPECT_EQ(guard.position(), sl::Vec3(0));
}

// A cell is half a unit wide and the picture's y becomes the world's z, so pixel (2, 1) lands at
// (1.0, 0, 0.5). The running count is raised before it is used, so the first name ends in 1.
TEST_F(LevelGeneratorTest, CopiesSitOnTheirCellsNamedByRunningCount) {
    sl::Picture map(3, 3);
    map.setPixel(2, 1, kWallCell);
    generator->colorMappings = {{kWallCell, kPiece}};
    generator->generate(map, "one.png");
    ASSERT_EQ(placedNames(), std::vector<std::string>{"duvar1"});
    EXPECT_EQ(generatorObject->transform().child(0)->position(), sl::Vec3(1.0f, 0, 0.5f));
}

// The search through the mappings does not stop at the first match. The single yellow pixel at (3,
// 2) therefore uses up two guards, and both end on the same spot, (1.5, 0, 1.0).
TEST_F(LevelGeneratorTest, TwoEntriesOfOneColourPlaceTwoCopiesAndActTwice) {
    sl::Transform& first = addGuard("Guard0");
    sl::Transform& second = addGuard("Guard1");
    sl::Picture map(4, 4);
    map.setPixel(1, 0, kWallCell);
    map.setPixel(3, 2, LevelGenerator::kYellow);
    generator->colorMappings = {{kWallCell, kPiece}, {kWallCell, kPiece},
                                {LevelGenerator::kYellow, ""}, {LevelGenerator::kYellow, ""}};
    generator->generate(map, "twice.png");
    EXPECT_EQ(placedNames(), (std::vector<std::string>{"duvar1", "duvar2"}));
    EXPECT_EQ(generator->enemycount, 2);
    EXPECT_EQ(first.position(), sl::Vec3(1.5f, 0, 1.0f));
    EXPECT_EQ(second.position(), sl::Vec3(1.5f, 0, 1.0f));
}

TEST_F(LevelGeneratorTest, NearYellowWithoutExactEntryMovesNoGuard) {
    sl::Transform& guard = addGuard("Guard0");
    sl::Picture map(2, 2);
    // The blue channel is off by a single step of 255, so even the smallest tolerance in the
    // colour comparison would move the guard.
    map.setPixel(1, 1, sl::Color{1, 1, 1.0f / 255.0f, 1});  // one step off yellow, within no entry
    generator->colorMappings = {{LevelGenerator::kYellow, ""}};
    generator->generate(map, "near.png");
    EXPECT_EQ(generator->enemycount, 0);
    EXPECT_EQ(guard.position(), sl::Vec3(0));
}

// The three cells at x 0, 1 and 2 turn on children 1, 2 and 3, so pickup k stands on cell k - 1.
// Child 0 stays off even though it comes first in the list.
TEST_F(LevelGeneratorTest, MoneyCellsTurnOnChildrenFromOneAndNeverZero) {
    sl::Picture map(3, 1);
    for (int x = 0; x < 3; ++x) map.setPixel(x, 0, LevelGenerator::kMagenta);
    generator->colorMappings = {{LevelGenerator::kMagenta, ""}};
    generator->generate(map, "money.png");
    EXPECT_FALSE(money(0)->activeSelf());
    for (int k = 1; k <= 3; ++k) {
        EXPECT_TRUE(money(k)->activeSelf()) << "pickup " << k;
        EXPECT_EQ(money(k)->transform().position(), sl::Vec3(0.5f * float(k - 1), 0, 0)) << "pickup " << k;
    }
    EXPECT_EQ(generator->moneycount, 3);
}

// The money cell matches first and raises the count to 1 without placing a copy, so the wall that
// follows is named duvar2 although it is the only child.
TEST_F(LevelGeneratorTest, NameCountIncludesEntriesWithoutTemplate) {
    sl::Picture map(2, 1);
    map.setPixel(0, 0, LevelGenerator::kMagenta);  // column 0 is built first
    map.setPixel(1, 0, kWallCell);
    generator->colorMappings = {{LevelGenerator::kMagenta, ""}, {kWallCell, kPiece}};
    generator->generate(map, "count.png");
    EXPECT_EQ(placedNames(), std::vector<std::string>{"duvar2"});
}

// The pixels are set in a different order from the one expected, so only the generator's own walk,
// column 0 upwards and then column 1, can give this result. GuardB's turn falls on cell (0, 2),
// which would have put it at (0, 0, 1.0).
TEST_F(LevelGeneratorTest, GuardsTakeCellsColumnByColumnFromTheBottom) {
    sl::Transform& a = addGuard("GuardA");
    sl::Transform& b = addGuard("GuardB", /*active=*/false);
    sl::Transform& c = addGuard("GuardC");
    sl::Picture map(2, 3);
    map.setPixel(1, 0, LevelGenerator::kYellow);  // third
    map.setPixel(0, 2, LevelGenerator::kYellow);  // second
    map.setPixel(0, 1, LevelGenerator::kYellow);  // first
    generator->colorMappings = {{LevelGenerator::kYellow, ""}};
    generator->generate(map, "order.png");
    EXPECT_EQ(a.position(), sl::Vec3(0, 0, 0.5f));
    EXPECT_EQ(b.position(), sl::Vec3(0)) << "an inactive container uses up its cell without moving";
    EXPECT_EQ(c.position(), sl::Vec3(0.5f, 0, 0));
    EXPECT_EQ(generator->enemycount, 3);
}

// Eight yellow cells meet one guard, which leaves 7 over. Seven magenta cells meet three usable
// pickups, which leaves 4.
TEST_F(LevelGeneratorTest, CellsBeyondTheListsAreSkippedWithOneWarningEach) {
    addGuard("Guard0");
    sl::Picture map(8, 2);
    for (int x = 0; x < 8; ++x) {
        map.setPixel(x, 0, LevelGenerator::kYellow);
        map.setPixel(x, 1, LevelGenerator::kMagenta);
    }
    // This overwrites the last magenta cell, which is why the money row counts seven cells and not
    // eight. The fixture sets up no special enemy, so the one grey cell is left over.
    map.setPixel(7, 1, LevelGenerator::kGrey);
    generator->colorMappings = {{LevelGenerator::kYellow, ""}, {LevelGenerator::kMagenta, ""},
                                {LevelGenerator::kGrey, ""}};
    generator->generate(map, "crowded.png");
    EXPECT_EQ(generator->enemycount, 1);
    EXPECT_EQ(generator->moneycount, 3);  // four pickups, child 0 unused
    // The size is asserted first because the checks below index the list, and they also fix the
    // order: money, guards, special enemy.
    ASSERT_EQ(warnings.size(), 3u);
    EXPECT_NE(warnings[0].find("crowded.png: 4 money"), std::string::npos) << warnings[0];
    EXPECT_NE(warnings[1].find("crowded.png: 7 guard"), std::string::npos) << warnings[1];
    EXPECT_NE(warnings[2].find("crowded.png: 1 special enemy"), std::string::npos) << warnings[2];
}

TEST_F(LevelGeneratorTest, FirstFrameReadsTheMapAndMissingFileBuildsNothing) {
    generator->map = "maps/no-such-map.png";
    generator->colorMappings = {{kWallCell, kPiece}};
    // A leftover count shows that the reset to 0 happens even when the map cannot be read. Two
    // frames with a single error show that the map is tried once and not on each frame.
    generator->i = 9;
    frames(2);
    EXPECT_EQ(generator->i, 0);
    EXPECT_TRUE(placedNames().empty());
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("no-such-map.png"), std::string::npos) << errors[0];
}

// An entry without a colour and one whose colour is not a list are both refused by a false return,
// with the reason, naming the field, left in the error text.
TEST(ColorToPrefabCodec, ReadsEntriesAndReportsBadOnes) {
    ColorToPrefab entry;
    std::string error;
    ASSERT_TRUE(sl::FieldCodec<ColorToPrefab>::load(entry, sl::Json{{"color", {1, 1, 0, 1}}, {"prefab", "a/b"}}, {}, error));
    EXPECT_EQ(entry.color, LevelGenerator::kYellow);
    EXPECT_EQ(entry.prefab, "a/b");
    EXPECT_FALSE(sl::FieldCodec<ColorToPrefab>::load(entry, sl::Json{{"prefab", "a"}}, {}, error));
    EXPECT_FALSE(sl::FieldCodec<ColorToPrefab>::load(entry, sl::Json{{"color", "red"}}, {}, error));
    EXPECT_NE(error.find("color"), std::string::npos);
}

}  // namespace
}  // namespace game
