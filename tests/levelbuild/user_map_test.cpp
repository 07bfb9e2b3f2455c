// A player's own colour map: refused with a message naming the file and the
// problem, or played through the user-map template (sightline --map).
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <tuple>

#include "levelbuild/LevelGenerator.h"
#include "levelbuild/UserMap.h"
#include "platform/render/Picture.h"
#include "support/CallerLine.h"
#include "support/Runner.h"

namespace game {
namespace {

namespace fs = std::filesystem;
using sl::test::RunResult;

// Wall and nothing share the same black and differ in alpha alone.
const sl::Color kWall{0, 0, 0, 1}, kMoney{1, 0, 1, 1}, kNothing{0, 0, 0, 0};

// Writes the picture to a temporary file whose name holds the process id, so that parallel runs
// stay apart. The caller removes the file. A failed write is reported, but the path is still
// returned.
fs::path writeMap(const std::string& name, const sl::Picture& p, SL_CALLER) {
    SL_TRACE_CALLER;
    fs::path file = fs::temp_directory_path() / ("sightline-usermap-" + std::to_string(::getpid()) + "-" + name);
    std::vector<std::uint8_t> rgba = p.rgba();
    EXPECT_TRUE(sl::writePng(file.string(), p.width(), p.height(), rgba.data()));
    return file;
}

// 30 x 30 cells walled round; hero at (5, 5), exit at (15, 25), two guards, three coins.
sl::Picture playable() {
    sl::Picture p(30, 30, kNothing);
    for (int k = 0; k < 30; ++k) {
        p.setPixel(k, 0, kWall), p.setPixel(k, 29, kWall), p.setPixel(0, k, kWall), p.setPixel(29, k, kWall);
    }
    // Pixels count from the bottom left, and a cell is half a metre wide once built: the hero's
    // (5, 5) is played at x 2.5, z 2.5 and the guard at (10, 20) stands at x 5, z 10. The tests
    // below rely on these places.
    p.setPixel(5, 5, usermap::kHeroStart);
    p.setPixel(15, 25, usermap::kExit);
    p.setPixel(10, 20, usermap::kGuard);
    p.setPixel(20, 20, usermap::kGuard);
    for (int k = 0; k < 3; ++k) p.setPixel(8 + k, 8, kMoney);
    return p;
}

// One way to break a playable map. spoil changes the picture in place, and says is a part of the
// expected message, not the whole of it.
struct BadMap {
    const char* name;
    std::function<void(sl::Picture&)> spoil;
    const char* says;
};

void PrintTo(const BadMap& c, std::ostream* os) { *os << c.name; }

class UserMapRefused : public ::testing::TestWithParam<BadMap> {};

// Each case starts from a fresh playable() and changes it in one respect, so the message looked
// for belongs to that change. The path is looked for exactly as it was handed to check().
TEST_P(UserMapRefused, NamesTheFileAndWhatIsWrong) {
    sl::Picture p = playable();
    GetParam().spoil(p);
    const fs::path file = writeMap(std::string(GetParam().name) + ".png", p);
    const usermap::Check c = usermap::check(file.string());
    EXPECT_FALSE(c.ok);
    EXPECT_NE(c.message.find(file.string()), std::string::npos) << c.message;
    EXPECT_NE(c.message.find(GetParam().says), std::string::npos) << c.message;
    fs::remove(file);
}

// Messages count rows from the top, the pictures here from the bottom. In a map 30 high, pixel y
// is reported as 29 - y, so the exit at (15, 25) is named as (15, 4) and the hero at (5, 5) as (5,
// 24). In "crowd" the loop draws 13 guards, which with the two of playable() makes 15.
INSTANTIATE_TEST_SUITE_P(Maps, UserMapRefused, ::testing::Values(
    BadMap{"no_hero", [](sl::Picture& p) { p.setPixel(5, 5, kNothing); }, "no hero start"},
    BadMap{"two_heroes", [](sl::Picture& p) { p.setPixel(6, 5, usermap::kHeroStart); }, "2 hero starts"},
    BadMap{"no_exit", [](sl::Picture& p) { p.setPixel(15, 25, kNothing); }, "no exit"},
    BadMap{"crowd", [](sl::Picture& p) { for (int x = 2; x < 15; ++x) p.setPixel(x, 15, usermap::kGuard); },
           "15 guards"},
    BadMap{"too_wide", [](sl::Picture& p) {
               // One pixel over the limit of 512. The playable map is copied into the corner, so
               // the hero, exit and guards are still there and the width is what gets refused.
               sl::Picture wide(513, 30, kNothing);
               for (int x = 0; x < 30; ++x)
                   for (int y = 0; y < 30; ++y) wide.setPixel(x, y, p.getPixel(x, y));
               p = wide;
           }, "513 x 30 pixels; a map may be at most 512 x 512"},
    BadMap{"too_many_pieces", [](sl::Picture& p) {
               // 300 x 60 is within the size limit, so this map is refused for its number of
               // pieces alone.
               sl::Picture many(300, 60, kNothing);
               for (int x = 0; x < 30; ++x)
                   for (int y = 0; y < 30; ++y) many.setPixel(x, y, p.getPixel(x, y));
               // A checkerboard has no two wall pixels side by side, so none can be joined into a
               // longer piece. Half of 300 x 30 cells makes 4500 walls, above the 4000 allowed.
               for (int x = 0; x < 300; ++x)
                   for (int y = 30; y < 60; ++y)
                       if ((x + y) % 2 == 0) many.setPixel(x, y, kWall);
               p = many;
           }, "pieces; at most 4000"},
    BadMap{"exit_walled_off", [](sl::Picture& p) { for (int x = 0; x < 30; ++x) p.setPixel(x, 22, kWall); },
           "the exit cannot be reached from the hero's start at pixel (15, 4) from the top left"},
    BadMap{"guard_inside_a_wall", [](sl::Picture& p) {
               // The 3 x 3 block also paints over the guard at (20, 20), so the guard has to be
               // drawn again after it.
               for (int x = 19; x <= 21; ++x)
                   for (int y = 19; y <= 21; ++y) p.setPixel(x, y, kWall);
               p.setPixel(20, 20, usermap::kGuard);
           }, "a guard is drawn inside a wall at pixel (20, 9) from the top left"},
    BadMap{"hero_boxed_in", [](sl::Picture& p) { p.setPixel(6, 5, kWall); },
           "the hero starts in a wall (a cell from a wall, two from a laser) at pixel (5, 24)"},
    BadMap{"follower_out_of_reach", [](sl::Picture& p) {
               // A solid 7 x 7 block with the follower in its middle cell, drawn last so that the
               // wall does not cover it.
               for (int x = 22; x <= 28; ++x)
                   for (int y = 2; y <= 8; ++y) p.setPixel(x, y, kWall);
               p.setPixel(25, 5, usermap::kFollower);
           }, "a follower cannot be reached at pixel (25, 24) from the top left"},
    BadMap{"half_transparent_hero", [](sl::Picture& p) { p.setPixel(5, 5, {1, 1, 1, 128.0f / 255}); },
           "no hero start (a white pixel, 255 255 255, fully opaque) in the map; pixel (5, 24) from the top left is "
           "255 255 255 at alpha 128: only exact, fully opaque legend colours count"},
    BadMap{"too_many_followers", [](sl::Picture& p) { for (int x = 4; x < 9; ++x) p.setPixel(x, 12, usermap::kFollower); },
           "5 followers (0 153 255 pixels); at most 4"},
    BadMap{"near_miss_exit", [](sl::Picture& p) { p.setPixel(15, 25, {0, 250.0f / 255, 0, 1}); },
           "pixel (15, 4) from the top left is 0 250 0 at alpha 255: only exact, fully opaque legend colours count"}),
    [](const auto& i) { return std::string(i.param.name); });

// The shipped levels passed the authoring tool's reachability rule; played
// as user maps they pass the game's port of it.
TEST(UserMap, EveryShippedMapPassesTheCheck) {
    int maps = 0;
    for (const auto& entry : fs::directory_iterator(fs::path(SIGHTLINE_ASSET_DIR) / "maps")) {
        if (entry.path().extension() != ".png") continue;
        ++maps;
        const usermap::Check c = usermap::check(entry.path().string());
        EXPECT_TRUE(c.ok) << c.message;
    }
    // Without this the test would pass on a folder holding no maps.
    EXPECT_GT(maps, 0);
}

TEST(UserMap, AFileThatIsNoPictureOrIsMissingIsRefused) {
    const fs::path junk = fs::temp_directory_path() / ("sightline-usermap-junk-" + std::to_string(::getpid()) + ".png");
    std::ofstream(junk) << "not a picture";
    // The second path is in the same folder but is not created, so one loop covers both an
    // unreadable file and a missing one.
    for (const fs::path& file : {junk, junk.parent_path() / "sightline-no-such-map.png"}) {
        const usermap::Check c = usermap::check(file.string());
        EXPECT_FALSE(c.ok);
        EXPECT_NE(c.message.find(file.string()), std::string::npos) << c.message;
    }
    fs::remove(junk);
}

// Runs the whole program, not just check(): the refusal has to reach the exit status and the error
// output.
TEST(UserMap, TheGameRefusesABadMapWithANonZeroStatus) {
    sl::Picture p = playable();
    p.setPixel(15, 25, kNothing);
    const fs::path file = writeMap("cli_no_exit.png", p);
    RunResult r = sl::test::runScenario(R"({"steps": [{"frames": 1}]})", "--map '" + file.string() + "'");
    EXPECT_NE(r.status, 0);
    EXPECT_NE(r.stderrText.find("no exit"), std::string::npos) << r.stderrText;
    fs::remove(file);
}

TEST(UserMap, OneWiderThanTheLimitIsRefusedFromItsHeaderBeforeAnythingIsBuilt) {
    // 2010 pixels each way: a few kilobytes of PNG that would stand 1005 m
    // wide. Refused with the limit from the header, before it is decoded.
    const int side = 2010;
    // Zero bytes are transparent black, so the map starts out empty and only the four pixels set
    // below are drawn.
    std::vector<std::uint8_t> rgba(size_t(side) * side * 4, 0);
    // Takes y from the bottom as the other maps do, while this raw buffer starts with the top row:
    // y = 0 goes into row 2009. Each pixel set is fully opaque.
    auto set = [&](int x, int y, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
        std::uint8_t* p = &rgba[(size_t(side - 1 - y) * side + x) * 4];  // rows top first in the file
        p[0] = r, p[1] = g, p[2] = b, p[3] = 255;
    };
    set(0, 0, 0, 0, 0);
    set(side - 1, side - 1, 0, 0, 0);
    set(10, 10, 255, 255, 255);
    set(20, 40, 0, 255, 0);
    const fs::path file = fs::temp_directory_path() / ("sightline-usermap-" + std::to_string(::getpid()) + "-wide.png");
    ASSERT_TRUE(sl::writePng(file.string(), side, side, rgba.data()));
    RunResult r = sl::test::runScenario(R"({"steps": [{"seconds": 2.0}, {"dump": "end"}]})",
                                        "--map '" + file.string() + "'");
    fs::remove(file);
    // Exactly 1, so that a crash or a kill by a signal does not pass for a refusal.
    EXPECT_EQ(r.status, 1) << r.stderrText;
    EXPECT_NE(r.stderrText.find("2010 x 2010 pixels; a map may be at most 512 x 512"), std::string::npos)
        << r.stderrText;
}

// A map that is almost all wall: the wall pixels are a few stretched pieces,
// not one piece per pixel (64 x 64 of them cost 125 MB when each was one).
TEST(UserMap, AMapOfSolidWallBuildsAFewStretchedPiecesThatCoverItsCells) {
    sl::Picture p(64, 64, kWall);
    // Clears a room of 10 x 10 cells, x and y from 2 to 11, and leaves the rest of the 64 x 64 map
    // as wall.
    for (int x = 2; x < 12; ++x)
        for (int y = 2; y < 12; ++y) p.setPixel(x, y, kNothing);
    p.setPixel(4, 4, usermap::kHeroStart);
    p.setPixel(8, 8, usermap::kExit);
    const fs::path file = writeMap("solid.png", p);
    RunResult r = sl::test::runScenario(R"({"steps": [{"seconds": 1.0}, {"dump": "built"}]})",
                                        "--map '" + file.string() + "'");
    fs::remove(file);
    ASSERT_EQ(r.status, 0) << r.stderrText;
    const auto& s = r.snapshot("built");
    int pieces = 0;
    for (const auto& o : s["objects"]) {
        const std::string path = o["path"];
        const std::string prefix = "SahneLeveli/usermap/Layout/WallMap/";
        // Counts direct children of WallMap only. A further slash after the prefix means an object
        // inside a piece, which must not be counted again.
        if (path.starts_with(prefix) && path.find('/', prefix.size()) == std::string::npos) ++pieces;
    }
    EXPECT_GE(pieces, 3);
    // The hero's pixel (4, 4) is 2.0 m along both axes.
    EXPECT_LE(pieces, 4) << "the columns beside the room, the room's columns below and above it";
    // The hero stays in the room: the stretched walls stop it all round.
    const auto& hero = RunResult::object(s, "FixedObjects/Player")["position"];
    // After a second of play the hero must still be within 5 cm of his start.
    EXPECT_NEAR(hero[0].get<double>(), 2.0, 0.05);
    EXPECT_NEAR(hero[2].get<double>(), 2.0, 0.05);
}

TEST(UserMap, ShowsItsFileNameAsTheTitleAndStandsItsFollowersOnTheirPixels) {
    sl::Picture p = playable();
    // At half a metre per cell these two pixels are x 4, z 6 and x 11, z 3, the places expected of
    // Follower0 and Follower1 below.
    p.setPixel(8, 12, usermap::kFollower);
    p.setPixel(22, 6, usermap::kFollower);
    const fs::path file = writeMap("with_followers.png", p);
    RunResult r = sl::test::runScenario(R"({"steps": [{"seconds": 1.0}, {"dump": "play"}]})",
                                        "--map '" + file.string() + "'");
    fs::remove(file);
    ASSERT_EQ(r.status, 0) << r.stderrText;
    const auto& s = r.snapshot("play");
    const std::string title = RunResult::field(s, "FixedObjects/HUDCanvas/Display/LevelText/Label",
                                               "TextMeshProUGUI", "text");
    EXPECT_EQ(title, usermap::title(file.string())) << "not \"LEVEL 0\"";
    // Checks the start of the title on its own, so that two equally wrong titles do not pass. The
    // prefix has 18 characters and survives the cut, which keeps 21.
    EXPECT_TRUE(title.starts_with("sightline-usermap-")) << title;
    const std::string followers = "SahneLeveli/usermap/AllAgents/Followers/";
    // The tolerance of 0.5 is one cell.
    for (const auto& [name, x, z] : {std::tuple{"Follower0", 4.0, 6.0}, std::tuple{"Follower1", 11.0, 3.0}}) {
        const auto& f = RunResult::object(s, followers + name);
        ASSERT_TRUE(f.is_object()) << name;
        EXPECT_EQ(f["active"], true) << name;
        EXPECT_NEAR(f["position"][0].get<double>(), x, 0.5) << name;
        EXPECT_NEAR(f["position"][2].get<double>(), z, 0.5) << name;
    }
    // The object for a third follower is there but switched off, since the map draws only two.
    EXPECT_EQ(RunResult::object(s, followers + "Follower2")["active"], false);
}

// Such a pixel is no reason to refuse the map: ok stays true, and the count comes in note instead
// of message.
TEST(UserMap, SpecialEnemyPixelsAreSaidToDoNothingThere) {
    sl::Picture p = playable();
    p.setPixel(12, 12, LevelGenerator::kGrey);
    const fs::path file = writeMap("special.png", p);
    const usermap::Check c = usermap::check(file.string());
    fs::remove(file);
    EXPECT_TRUE(c.ok) << c.message;
    EXPECT_NE(c.note.find("1 special-enemy pixel(s) (102 102 102) do nothing in a player's map"), std::string::npos)
        << c.note;
}

TEST(UserMap, ALongFileNameIsCutForTheTitle) {
    EXPECT_EQ(usermap::title("/maps/my_level.png"), "my_level.png");
    // Keeps the first 21 characters and adds three dots, 24 in all. The extension is cut off with
    // the rest.
    EXPECT_EQ(usermap::title("/maps/a_very_long_name_for_a_map_of_mine.png"), "a_very_long_name_for_...");
    EXPECT_LE(usermap::title("/m/" + std::string(40, 'x')).size(), usermap::kMaxTitle);
}

// A small picture and the rectangles expected from it. A Rect holds its first and last cell, both
// included, as x0, y0, x1, y1 with y counted from the bottom, so {0, 0, 2, 1} covers three columns
// and two rows.
struct RunsCase {
    const char* name;
    std::vector<const char*> rows;  // top row first, '#' is the colour
    std::vector<LevelGenerator::Rect> rects;
};

void PrintTo(const RunsCase& c, std::ostream* os) { *os << c.name; }

class WallRuns : public ::testing::TestWithParam<RunsCase> {};

// Rectangles are compared by index, so the order in which runsOf() returns them is part of what is
// tested.
TEST_P(WallRuns, JoinEqualRunsOfNeighbouringColumns) {
    const auto& rows = GetParam().rows;
    sl::Picture p(int(std::string(rows[0]).size()), int(rows.size()), kNothing);
    for (int y = 0; y < p.height(); ++y)
        for (int x = 0; x < p.width(); ++x)
            if (rows[size_t(p.height() - 1 - y)][x] == '#') p.setPixel(x, y, kWall);
    const auto got = LevelGenerator::runsOf(p, kWall);
    // Must stop the test on a mismatch, because the loop below indexes the expected list by the
    // size of the result.
    ASSERT_EQ(got.size(), GetParam().rects.size());
    for (size_t k = 0; k < got.size(); ++k) {
        const auto &a = got[k], &b = GetParam().rects[k];
        EXPECT_TRUE(a.x0 == b.x0 && a.y0 == b.y0 && a.x1 == b.x1 && a.y1 == b.y1)
            << k << ": " << a.x0 << "," << a.y0 << " - " << a.x1 << "," << a.y1;
    }
}

// Runs are taken up each column and joined sideways only when they start and end at the same
// height. In "ell" column 0 runs from y 0 to 2 but columns 1 and 2 only cover y 0, so the corner
// stays with the first column and the other two make {1, 0, 2, 0}. In "checker" the top left '#'
// is y = 1, and the cells touch only at a corner, so they stay apart.
INSTANTIATE_TEST_SUITE_P(Maps, WallRuns, ::testing::Values(
    RunsCase{"solid", {"###", "###"}, {{0, 0, 2, 1}}},
    RunsCase{"empty", {"...", "..."}, {}},
    RunsCase{"ell", {"#..", "#..", "###"}, {{0, 0, 0, 2}, {1, 0, 2, 0}}},
    RunsCase{"two_runs_in_a_column", {"##", "..", "##"}, {{0, 0, 1, 0}, {0, 2, 1, 2}}},
    RunsCase{"checker", {"#.", ".#"}, {{0, 1, 0, 1}, {1, 0, 1, 0}}},
    RunsCase{"gap_between_columns", {"#.#"}, {{0, 0, 0, 0}, {2, 0, 2, 0}}}),
    [](const auto& i) { return std::string(i.param.name); });

TEST(UserMap, IsPlayedWithItsHeroStartGuardsCoinsAndExit) {
    const fs::path file = writeMap("play.png", playable());
    RunResult r = sl::test::runScenario(R"({"steps": [{"seconds": 1.0}, {"dump": "play"}]})",
                                        "--map '" + file.string() + "'");
    ASSERT_EQ(r.status, 0) << r.stderrText;
    const auto& s = r.snapshot("play");
    const auto& hero = RunResult::object(s, "FixedObjects/Player")["position"];
    EXPECT_NEAR(hero[0].get<double>(), 2.5, 0.05);
    EXPECT_NEAR(hero[2].get<double>(), 2.5, 0.05);
    EXPECT_EQ(RunResult::field(s, "FixedObjects", "FixedObjects", "enemycounts"), 2) << "one guard per yellow pixel";
    const std::string guards = "SahneLeveli/usermap/AllAgents/Guards/";
    // The guards' positions are compared as whole JSON arrays, without tolerance: after a second
    // of play they must be exactly on their pixels. Integers and floating-point numbers compare by
    // value here.
    EXPECT_EQ(RunResult::object(s, guards + "Guard0")["position"], nlohmann::json::parse("[5, 0, 10]"));
    EXPECT_EQ(RunResult::object(s, guards + "Guard1")["position"], nlohmann::json::parse("[10, 0, 10]"));
    // The map has two guards, numbered from 0, so the third object must be switched off. The coins
    // below are numbered from 1, which makes Pickup4 the first unused one.
    EXPECT_EQ(RunResult::object(s, guards + "Guard2")["active"], false);
    for (const char* coin : {"Pickup1", "Pickup2", "Pickup3"})
        EXPECT_EQ(RunResult::object(s, std::string("SahneLeveli/usermap/Money/") + coin)["active"], true) << coin;
    EXPECT_EQ(RunResult::object(s, "SahneLeveli/usermap/Money/Pickup4")["active"], false);
    bool exitFound = false;
    // Searches by the start and end of the path, as the part between them is not fixed by the
    // test: some piece under PieceMap whose name begins with "duvar" must hold an ExitTrigger.
    for (const auto& o : s["objects"])
        if (o["path"].get<std::string>().find("/Layout/PieceMap/duvar") != std::string::npos &&
            o["path"].get<std::string>().ends_with("/ExitTrigger"))
            exitFound = true;
    EXPECT_TRUE(exitFound) << "the green pixel placed the exit";
    fs::remove(file);
}

}  // namespace
}  // namespace game
