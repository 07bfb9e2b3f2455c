// The asset folder is found from the program's own folder: beside it in a
// build, under share/games/sightline once installed, nowhere else.
#include <gtest/gtest.h>

#include <fstream>

#include "support/TempDir.h"

#include "platform/system/AssetRoot.h"

namespace sl::assetroot {
namespace {

namespace fs = std::filesystem;

// Describes a small folder tree and the answer expected for it. The paths are relative, so each
// case can be laid out in a fresh temporary folder.
struct AssetLayout {
    const char* name;
    std::vector<const char*> files;  // made below the temporary folder
    const char* program;             // the program's folder, below it
    const char* found;               // the asset folder expected, "" for none
};

// Lets GoogleTest print a case by its name and not as bytes.
void PrintTo(const AssetLayout& l, std::ostream* os) { *os << l.name; }

class AssetRootBeside : public ::testing::TestWithParam<AssetLayout> {};

TEST_P(AssetRootBeside, FindsTheFolderThatHoldsTheAddresses) {
    test::TempDir dir;
    for (const char* f : GetParam().files) {
        fs::create_directories((dir.path() / f).parent_path());
        // Each file gets the same "{}", so what sets the cases apart is where files stand, not
        // what they contain.
        std::ofstream(dir.path() / f) << "{}";
    }
    const fs::path program = dir.path() / GetParam().program;
    // Needed for cases such as "opt/game", where no listed file creates the program's folder.
    fs::create_directories(program);
    // Paths compare element by element without resolving "..", so usr/games/../share would differ
    // from usr/share. The expected path is normalised, and findBeside has to return a normalised
    // one too.
    const fs::path expected =
        *GetParam().found ? (dir.path() / GetParam().found).lexically_normal() : fs::path();
    EXPECT_EQ(findBeside(program), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, AssetRootBeside,
    ::testing::Values(
        AssetLayout{"Build", {"build/app/assets/addresses.json"}, "build/app", "build/app/assets"},
        AssetLayout{"Installed",
                    {"usr/share/games/sightline/assets/addresses.json"},
                    "usr/games",
                    "usr/share/games/sightline/assets"},
        AssetLayout{"BuildBeforeInstalled",
                    {"usr/games/assets/addresses.json", "usr/share/games/sightline/assets/addresses.json"},
                    "usr/games",
                    "usr/games/assets"},
        AssetLayout{"AFolderWithoutAddressesIsNoAssetFolder", {"usr/games/assets/levels/0.json"}, "usr/games", ""},
        AssetLayout{"NothingBesideTheProgram", {}, "opt/game", ""},
        AssetLayout{"AnotherGamesShareFolder", {"usr/share/games/other/assets/addresses.json"}, "usr/games", ""}),
    [](const auto& p) { return std::string(p.param.name); });

// Joined to an empty path, "assets" would be looked up in the working directory, so an empty
// folder must give an empty answer.
TEST(AssetRoot, NoProgramFolderFindsNothing) { EXPECT_EQ(findBeside({}), fs::path()); }

TEST(AssetRoot, TheTestProgramsFolderIsAbsoluteAndHoldsIt) {
    const fs::path folder = programFolder();
    // Stops here on an empty folder, since the checks below would then test a path relative to the
    // working directory.
    ASSERT_FALSE(folder.empty());
    EXPECT_TRUE(folder.is_absolute());
    // Ties the test to the executable's name: renaming the test program makes this fail.
    EXPECT_TRUE(fs::exists(folder / "sightline_tests")) << folder;
}

}  // namespace
}  // namespace sl::assetroot
