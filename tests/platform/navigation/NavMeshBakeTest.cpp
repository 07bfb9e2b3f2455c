// Stored navigation bakes: a bake of the same geometry loads instead of a
// build, anything else (other geometry, a damaged or foreign file) builds.
#include <gtest/gtest.h>

#include <fstream>

#include "platform/core/Log.h"
#include "platform/navigation/NavMeshBake.h"
#include "platform/navigation/NavMeshQuery.h"
#include "platform/navigation/NavMeshSource.h"
#include "platform/navigation/NavigationWorld.h"
#include "platform/physics/BoxCollider.h"
#include "platform/scene/Scene.h"
#include "support/TempDir.h"

namespace sl {
namespace {

// Sets up a small level of a floor and one obstacle, a bake path in a temporary folder that starts
// without a file, and a record of the logged lines. Tests compare a stored bake with the geometry
// standing at build time and ask the world which of the two it used.
class NavMeshBakeTest : public ::testing::Test {
protected:
    void SetUp() override {
        log::setSink([this](log::Level, const std::string& line) { lines.push_back(line); });
        level = &scene.createObject("Level");
        // Centred at -0.5 with a height of 1, the floor has its top at y = 0 and reaches 10 units
        // from the origin each way.
        piece("Floor", {0, -0.5f, 0}, {20, 1, 20}, true);
        // The block stands on the floor and covers x from -3 to 3 and z from -1 to 1, so it cuts
        // the straight line between the two points used for the path.
        block = &piece("Block", {0, 1, 0}, {6, 2, 2}, false);
        file = dir.path() / "level.nav";
    }
    // The sink captures the fixture, so it must be gone before the fixture is destroyed.
    // GoogleTest runs this even after a failed ASSERT in the test.
    void TearDown() override { log::setSink(nullptr); }

    GameObject& piece(const std::string& name, const Vec3& pos, const Vec3& size, bool walkable) {
        // Pieces are made children of the level because bake and build are handed the level object
        // as the root of the geometry.
        GameObject& o = scene.createObject(name, &level->transform());
        o.transform().setPosition(pos);
        o.addComponent<BoxCollider>().size = size;
        o.addComponent<NavMeshSource>().walkable = walkable;
        return o;
    }
    // Binary mode keeps the bytes unchanged on platforms that translate line ends. The temporary
    // stream closes at the end of the statement, so a build that follows sees the whole file.
    void overwrite(const std::string& bytes) { std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes; }
    std::string contents() const {
        std::ifstream in(file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }

    test::TempDir dir;
    Scene scene{"bake"};
    GameObject* level = nullptr;
    GameObject* block = nullptr;
    std::filesystem::path file;
    std::vector<std::string> lines;
};

TEST_F(NavMeshBakeTest, MatchingBakeLoadsAndGivesTheSameMesh) {
    ASSERT_TRUE(NavigationWorld::bake(*level, file));
    NavigationWorld& world = NavigationWorld::of(scene);
    ASSERT_TRUE(world.build(*level, {}, file));
    EXPECT_TRUE(world.lastBuildLoadedBake());
    // The block stands in the way: a path from one side to the other goes round it.
    NavMeshPath path;
    ASSERT_TRUE(world.navMesh()->calculatePath({0, 0, -5}, {0, 0, 5}, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::Complete);
    // The straight distance is 10. Around the block's corners it is at least 5 + 2 + 5 = 12, from
    // (0, -5) to (3, -1) to (3, 1) to (0, 5), so 10.5 separates a detour from a path through the
    // block.
    EXPECT_GT(path.length(), 10.5f);
}

TEST_F(NavMeshBakeTest, BakingTwiceWritesTheSameBytes) {
    ASSERT_TRUE(NavigationWorld::bake(*level, file));
    const std::string first = contents();
    ASSERT_TRUE(NavigationWorld::bake(*level, file));
    // Equal bytes mean that baking unchanged geometry again leaves a stored file unchanged.
    EXPECT_EQ(contents(), first);
}

TEST_F(NavMeshBakeTest, MovedGeometryIsBuiltAtLoad) {
    ASSERT_TRUE(NavigationWorld::bake(*level, file));
    // Moving one piece by 3 units is enough for the stored bake to be passed over, although the
    // file itself is intact.
    block->transform().setPosition({3, 1, 0});
    NavigationWorld& world = NavigationWorld::of(scene);
    ASSERT_TRUE(world.build(*level, {}, file));
    EXPECT_FALSE(world.lastBuildLoadedBake());
}

TEST_F(NavMeshBakeTest, MissingBakeBuildsQuietly) {
    NavigationWorld& world = NavigationWorld::of(scene);
    ASSERT_TRUE(world.build(*level, {}, file));
    EXPECT_FALSE(world.lastBuildLoadedBake());
    // Having no bake is a normal state, unlike a damaged one, so nothing may be logged.
    EXPECT_TRUE(lines.empty());
}

// The bytes are either the literal file contents or one of two keywords, truncated and scrambled
// data. Those two are derived from a good bake, which exists only once the test is running.
struct DamagedBake {
    const char* name;
    std::string bytes;
};

void PrintTo(const DamagedBake& c, std::ostream* os) { *os << c.name; }

class DamagedBakes : public NavMeshBakeTest, public ::testing::WithParamInterface<DamagedBake> {};

TEST_P(DamagedBakes, AreReportedAndTheMeshIsBuilt) {
    ASSERT_TRUE(NavigationWorld::bake(*level, file));
    const std::string good = contents();
    std::string bad = GetParam().bytes;
    if (bad == "truncated") bad = good.substr(0, good.size() / 2);
    if (bad == "scrambled data") {
        bad = good;
        // The first 32 bytes and the file's length stay as baked, so the damage shows only in what
        // follows them.
        for (size_t i = 32; i < bad.size(); ++i) bad[i] = char(0x5a);
    }
    overwrite(bad);
    NavigationWorld& world = NavigationWorld::of(scene);
    // A damaged bake must not make the build fail; the mesh then comes from the geometry.
    ASSERT_TRUE(world.build(*level, {}, file));
    EXPECT_FALSE(world.lastBuildLoadedBake());
    ASSERT_FALSE(lines.empty());
    // The last logged line has to name the file, so that a reader of the log can tell which bake
    // to replace.
    EXPECT_NE(lines.back().find(file.string()), std::string::npos) << lines.back();
}

// Test names may not contain spaces, so each case carries a name separate from its bytes.
INSTANTIATE_TEST_SUITE_P(Files, DamagedBakes,
                         ::testing::Values(DamagedBake{"empty", ""}, DamagedBake{"not_a_bake", "{\"json\": 1}"},
                                           DamagedBake{"truncated", "truncated"},
                                           DamagedBake{"scrambled_data", "scrambled data"}),
                         [](const auto& i) { return std::string(i.param.name); });

// A level laid out on its first frame asks for its mesh; it is built (or its
// bake loaded) at the start of the next frame, from the geometry standing then.
TEST_F(NavMeshBakeTest, ARequestedBuildWaitsForTheNextFrameAndTakesTheGeometryThen) {
    ASSERT_TRUE(NavigationWorld::bake(*level, file));
    NavigationWorld& world = NavigationWorld::of(scene);
    block->transform().setPosition({5, 1, 5});  // as requested: stale
    world.requestBuild(*level, {}, file);
    EXPECT_TRUE(world.buildPending());
    block->transform().setPosition({0, 1, 0});  // the pieces stand where the bake saw them
    scene.runFrame(1.0f / 40.0f);
    EXPECT_FALSE(world.buildPending());
    // The bake matches only the block's place at (0, 1, 0). Had the geometry been read at the
    // request, with the block at (5, 1, 5), the bake would not have been loaded.
    EXPECT_TRUE(world.lastBuildLoadedBake());
    EXPECT_NE(world.navMesh(), nullptr);
}

}  // namespace
}  // namespace sl
