// The game's reachability rule for colour maps and the authoring tool's
// (tools/levels/reach.py) give the same problems, at the same pixels, on the
// same maps.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "levelbuild/Reachability.h"
#include "platform/render/Picture.h"

namespace game {
namespace {

namespace fs = std::filesystem;

// One legend colour per character of the drawn rows.
sl::Color colourOf(char c) {
    // Legend colours are given in 0 to 255 steps and divided down to the 0 to 1 range of
    // sl::Color, so 153 becomes 0.6.
    auto rgb = [](int r, int g, int b) { return sl::Color{float(r) / 255, float(g) / 255, float(b) / 255, 1}; };
    switch (c) {
        case '#': return rgb(0, 0, 0);
        case 'c': return rgb(0, 0, 255);
        case 'k': return rgb(153, 102, 51);
        case 'L': return rgb(255, 0, 0);
        case 'b': return rgb(153, 51, 0);
        case 's': return rgb(153, 0, 255);
        case 'd': return rgb(102, 51, 0);
        case 'B': return rgb(255, 153, 0);
        case 'f': return rgb(0, 153, 255);
        case 'E': return rgb(0, 255, 0);
        case 'H': return rgb(255, 255, 255);
        case '$': return rgb(255, 0, 255);
        case 'g': return rgb(255, 255, 0);
        // The '.' of the drawn rows ends up here. It has the same red, green and blue as the '#'
        // wall, so alpha alone tells empty floor from wall.
        default: return {0, 0, 0, 0};
    }
}

// One drawn map and the verdict expected for it. winnable defaults to false, so a case that leaves
// it out must give at least one problem.
struct DrawnMap {
    const char* name;
    std::vector<std::string> rows;  // top row first
    bool winnable = false;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in failures
// instead of its raw bytes.
void PrintTo(const DrawnMap& c, std::ostream* os) { *os << c.name; }

// The width comes from the first row and each row is indexed up to it, so all rows of a map must
// be equally long.
sl::Picture draw(const std::vector<std::string>& rows) {
    sl::Picture p(int(rows[0].size()), int(rows.size()));
    // Pixel row 0 is the bottom one while the strings start at the top, hence the flip. In
    // open_room, nine rows high, the 'H' in string 6 lands at y = 9 - 1 - 6 = 2.
    for (int y = 0; y < p.height(); ++y)
        for (int x = 0; x < p.width(); ++x) p.setPixel(x, y, colourOf(rows[size_t(p.height() - 1 - y)][size_t(x)]));
    return p;
}

// Puts the problems into the text form in which the tool prints them, one line each. The test
// compares whole strings, so wording, order and pixel numbers must all agree. A map without
// problems gives an empty string.
std::string cppLines(const sl::Picture& p) {
    std::string out;
    for (const auto& problem : reach::problems(p))
        out += problem.what + " at " + std::to_string(problem.x) + " " + std::to_string(problem.y) + "\n";
    return out;
}

// The tool's answer, or nullopt-like "<no python>" when python3 cannot run it.
std::string toolLines(const fs::path& png) {
    const fs::path tool = fs::path(SIGHTLINE_TEST_DIR) / ".." / "tools" / "levels" / "reach.py";
    // The quotes keep paths with spaces in one piece. Error output is dropped, so only what the
    // script prints on standard output is compared.
    const std::string cmd = "python3 '" + tool.string() + "' '" + png.string() + "' 2>/dev/null";
    // pclose is the deleter, so the pipe is closed and the child process waited for on return; a
    // null pipe is not passed to it.
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(cmd.c_str(), "r"), pclose);
    if (!pipe) return "<no python>";
    std::string out;
    // A line longer than 511 characters arrives in several reads, and appending joins them again.
    char buf[512];
    while (std::fgets(buf, sizeof buf, pipe.get())) out += buf;
    return out;
}

// Tries a real import, so a Python that lacks zlib counts as absent too. Both tests ask this first
// and are skipped, not failed, without it.
bool havePython() { return std::system("python3 -c 'import zlib' >/dev/null 2>&1") == 0; }

class RuleAgreement : public ::testing::TestWithParam<DrawnMap> {};

TEST_P(RuleAgreement, TheGameAndTheAuthoringToolFindTheSameProblems) {
    if (!havePython()) GTEST_SKIP() << "python3 is not available";
    const sl::Picture p = draw(GetParam().rows);
    // The process id and the map's name keep test processes that run side by side from writing to
    // each other's picture.
    const fs::path png = fs::temp_directory_path() /
                         ("sightline-reach-" + std::to_string(::getpid()) + "-" + GetParam().name + ".png");
    ASSERT_TRUE(sl::writePng(png.string(), p.width(), p.height(), p.rgba().data()));
    const std::string game = cppLines(p), tool = toolLines(png);
    // Both answers are already held as strings, so the picture can go before the checks, and a
    // failing check leaves no file behind.
    fs::remove(png);
    EXPECT_EQ(game, tool);
    // Agreement alone would also hold if both sides missed the same problem, so the verdict is
    // checked against the one written with the map.
    EXPECT_EQ(game.empty(), GetParam().winnable) << game;
}

// Only open_room and mixed_solids are winnable. The others each break the rule in one spot:
// gap_too_narrow leaves a single open cell in its wall, and hero_against_a_wall starts the hero in
// the cell right beside the border.
INSTANTIATE_TEST_SUITE_P(Maps, RuleAgreement, ::testing::Values(
    DrawnMap{"open_room", {"##########", "#........#", "#...E....#", "#........#", "#..g..$..#", "#........#",
                           "#...H....#", "#........#", "##########"}, true},
    DrawnMap{"exit_behind_a_wall", {"##########", "#...E....#", "##########", "#..g.....#", "#...H....#", "##########"}},
    DrawnMap{"guard_walled_in", {"###########", "#....E....#", "#.......###", "#.......#g#", "#...H...###",
                                 "###########"}},
    DrawnMap{"gap_too_narrow", {"#########", "#...E...#", "####.####", "#.......#", "#...H...#", "#########"}},
    DrawnMap{"laser_keeps_two_cells", {"###########", "#....E....#", "#.........#", "#LLLL.LLLL#", "#.........#",
                                       "#....H....#", "###########"}},
    DrawnMap{"barrel_blocks_a_corridor", {"#######", "#..E..#", "#.....#", "#..b..#", "#.....#", "#..H..#", "#######"}},
    DrawnMap{"coin_beside_a_barrel", {"#########", "#...E...#", "#.......#", "#..$b...#", "#.......#", "#...H...#",
                                      "#########"}},
    DrawnMap{"follower_out_of_reach", {"###########", "#....E.#f.#", "#......####", "#.........#", "#...H.....#",
                                       "###########"}},
    DrawnMap{"hero_against_a_wall", {"#######", "#..E..#", "#.....#", "#H....#", "#######"}},
    DrawnMap{"mixed_solids", {"#############", "#...........#", "#.....E.....#", "#...........#", "#..cc...kk..#",
                              "#...........#", "#..s....g...#", "#...........#", "#.....H.....#", "#...........#",
                              "#############"}, true}),
    [](const auto& i) { return std::string(i.param.name); });

TEST(RuleAgreement, TheShippedMapsHaveNoProblemsForEither) {
    if (!havePython()) GTEST_SKIP() << "python3 is not available";
    for (const auto& entry : fs::directory_iterator(fs::path(SIGHTLINE_ASSET_DIR) / "maps")) {
        if (entry.path().extension() != ".png") continue;
        std::string error;
        auto p = sl::Picture::fromFile(entry.path().string(), error);
        // An unreadable picture ends the whole test here, because p is dereferenced just below.
        ASSERT_TRUE(p) << error;
        EXPECT_EQ(cppLines(*p), "") << entry.path();
        EXPECT_EQ(toolLines(entry.path()), "") << entry.path();
    }
}

}  // namespace
}  // namespace game
