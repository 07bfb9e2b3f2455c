/*
 * Checks how materials, textures and mesh assets are read from JSON and how a renderer combines
 * them with its own colour. The fixture's tests load small good and bad files from a temporary
 * folder and search the captured log to see that a failure names its file. The asset root, the
 * material cache and the log sink are shared by the whole process, so the fixture replaces them
 * before each test and restores or empties them afterwards. The last test reads the game's own
 * materials instead.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/core/Log.h"
#include "platform/render/Picture.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Primitives.h"
#include "platform/scene/Assets.h"
#include "platform/scene/Scene.h"

namespace sl {
namespace {

namespace fs = std::filesystem;

// A throw-away asset folder with a few material files, and the log captured.
class MaterialFiles : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = fs::temp_directory_path() / ("sl-materials-" + std::to_string(::getpid()));
        fs::create_directories(root_ / "Materials");
        write("Materials/teal.json", R"({"shader": "unlit", "color": [0, 0.5, 0.5, 0.25]})");
        // Cut off in the middle of the array, so parsing itself fails; the next file parses but
        // has an array at the top, and the one after has the right form with unusable values.
        write("Materials/broken.json", R"({"shader": "lit", "color": [1, 0)");
        write("Materials/list.json", R"([1, 2, 3])");
        write("Materials/badcolor.json", R"({"shader": "glossy", "color": "red"})");
        write("Materials/tiled.json", R"({"texture": "tiles.png"})");
        write("Materials/untextured.json", R"({"texture": "nothing.png"})");
        Picture tiles(4, 2, {0, 0, 1, 1});
        writePng((root_ / "tiles.png").string(), 4, 2, tiles.rgba().data());
        fs::create_directories(root_ / "meshes");
        write("meshes/ramp.json", R"({"vertices": [[0,0,0], [0,1,1], [1,0,0]], "indices": [0, 1, 2]})");
        // Its one vertex has index 0, so indices 1 and 2 point past the end.
        write("meshes/outofrange.json", R"({"vertices": [[0,0,0]], "indices": [0, 1, 2]})");
        Assets::setRoot(root_);
        // Without this, a material cached by an earlier test could be returned instead of the file
        // in this folder.
        Materials::clearCache();
        log::setSink([this](log::Level, const std::string& line) { lines_ += line + "\n"; });
    }
    void TearDown() override {
        // The sink holds a pointer to this fixture, so it has to go before the fixture does.
        log::setSink(nullptr);
        Assets::setRoot(SIGHTLINE_ASSET_DIR);
        Materials::clearCache();
        fs::remove_all(root_);
    }
    // The temporary stream closes at the end of the statement, so the text is on disk before
    // anything loads it. The folder must already exist.
    void write(const std::string& rel, const std::string& text) { std::ofstream(root_ / rel) << text; }

    fs::path root_;
    std::string lines_;
};

TEST_F(MaterialFiles, GoodFileLoadsOnceAndIsShared) {
    auto m = Materials::load("Materials/teal");
    ASSERT_TRUE(m);
    EXPECT_EQ(m->shader, Material::Shader::Unlit);
    EXPECT_EQ(m->getColor("_Color"), (Color{0, 0.5f, 0.5f, 0.25f}));
    // Compares pointers: the second load must give back the same object, not an equal copy.
    EXPECT_EQ(Materials::load("Materials/teal"), m);
    EXPECT_TRUE(lines_.empty()) << lines_;
}

TEST_F(MaterialFiles, UnreadableFilesLoadNothingAndNameTheFile) {
    struct Bad {
        const char* path;
        const char* why;
    };
    for (Bad b : {Bad{"Materials/missing", "cannot read"}, Bad{"Materials/broken", "not valid JSON"},
                  Bad{"Materials/list", "must be a JSON object"}}) {
        // Emptied for each path, so a match cannot come from the file before.
        lines_.clear();
        EXPECT_EQ(Materials::load(b.path), nullptr) << b.path;
        EXPECT_NE(lines_.find((root_ / (std::string(b.path) + ".json")).string()), std::string::npos) << lines_;
        EXPECT_NE(lines_.find(b.why), std::string::npos) << lines_;
    }
}

TEST_F(MaterialFiles, BadValuesInAGoodFileKeepTheirDefaults) {
    // Unlike a file that cannot be parsed, a bad value costs only itself: the material still
    // loads, and each rejected key is logged by name.
    auto m = Materials::load("Materials/badcolor");
    ASSERT_TRUE(m);
    EXPECT_EQ(m->shader, Material::Shader::Lit);
    EXPECT_EQ(m->color, (Color{1, 1, 1, 1}));
    EXPECT_NE(lines_.find("badcolor.json: \"shader\""), std::string::npos) << lines_;
    EXPECT_NE(lines_.find("badcolor.json: \"color\""), std::string::npos) << lines_;
}

TEST_F(MaterialFiles, RendererColourMultipliesTheSharedMaterialAndInstancesAreCopies) {
    Scene scene;
    auto& a = scene.createObject("A").addComponent<MeshRenderer>();
    auto& b = scene.createObject("B").addComponent<MeshRenderer>();
    a.material = b.material = "Materials/teal";
    a.color = {1, 1, 0.5f, 2};
    // Multiplied channel by channel: (0, 0.5, 0.5, 0.25) times (1, 1, 0.5, 2) gives (0, 0.25 for
    // blue after 0.5 for green, 0.5 for alpha), so a factor above 1 can raise alpha.
    EXPECT_EQ(a.finalColor(), (Color{0, 0.5f, 0.25f, 0.5f}));

    // The walls' case: the shared material recolours every renderer using it.
    Materials::load("Materials/teal")->setColor("_Color", {1, 0, 0, 1});
    // This renderer's own colour was left white, so it shows the material's new colour unchanged.
    EXPECT_EQ(b.finalColor(), (Color{1, 0, 0, 1}));

    // A private copy changes one renderer only.
    b.materialInstance().setColor("_Color", {0, 1, 0, 1});
    EXPECT_EQ(b.finalColor(), (Color{0, 1, 0, 1}));
    EXPECT_EQ(Materials::load("Materials/teal")->color, (Color{1, 0, 0, 1}));
}

TEST_F(MaterialFiles, AnUnloadablePathLeavesTheRendererOnTheDefaultMaterial) {
    Scene scene;
    auto& r = scene.createObject("Wall").addComponent<MeshRenderer>();
    // A failed load returns false and leaves no shared material set, so drawing falls back to the
    // default one.
    EXPECT_FALSE(r.setMaterial("Materials/missing"));
    EXPECT_EQ(r.sharedMaterial, nullptr);
    EXPECT_EQ(&r.resolvedMaterial(), Materials::defaultMaterial().get());
    EXPECT_EQ(r.finalColor(), (Color{1, 1, 1, 1}));
}

TEST_F(MaterialFiles, TexturesLoadWithTheMaterialAndAMissingOneIsReported) {
    auto tiled = Materials::load("Materials/tiled");
    ASSERT_TRUE(tiled && tiled->texture);
    EXPECT_EQ(tiled->texture->width, 4);
    EXPECT_EQ(tiled->texture->height, 2);
    auto plain = Materials::load("Materials/untextured");
    ASSERT_TRUE(plain);
    // A missing texture does not fail the material; it loads without one, and the log names the
    // picture.
    EXPECT_EQ(plain->texture, nullptr);
    EXPECT_NE(lines_.find("nothing.png"), std::string::npos) << lines_;
}

TEST_F(MaterialFiles, MeshAssetsLoadByPathAndBadOnesDrawNothing) {
    Scene scene;
    auto& r = scene.createObject("Ramp").addComponent<MeshRenderer>();
    r.mesh = "meshes/ramp";
    ASSERT_TRUE(r.resolvedMesh());
    EXPECT_EQ(r.resolvedMesh()->indices.size(), 3u);
    EXPECT_EQ(r.resolvedMesh()->normals.size(), 3u) << "normals are computed when the file has none";
    for (const char* bad : {"meshes/outofrange", "meshes/none"}) {
        lines_.clear();
        // Assigning a new name is enough to make the next lookup resolve again, even after an
        // earlier mesh loaded well.
        r.mesh = bad;
        EXPECT_EQ(r.resolvedMesh(), nullptr) << bad;
        EXPECT_NE(lines_.find(std::string(bad) + ".json"), std::string::npos) << lines_;
    }
    // A built-in name gives the one shared primitive, and the renderer recovers after two failed
    // paths.
    r.mesh = "sphere";
    EXPECT_EQ(r.resolvedMesh(), Primitives::sphere());
}

// The game loads these by path; each must exist and be opaque and lit.
TEST(MaterialPalette, WallColoursLoadFromTheGamesAssets) {
    Materials::clearCache();
    for (const char* name : {"laciverttext", "kiraztext", "yesiltext", "redtext", "graytext", "mavitext"}) {
        auto m = Materials::load(std::string("Materials/") + name);
        ASSERT_TRUE(m) << name;
        EXPECT_EQ(m->shader, Material::Shader::Lit) << name;
        EXPECT_EQ(m->color.a, 1.0f) << name;
    }
    auto cone = Materials::load("Materials/viewcone");
    ASSERT_TRUE(cone);
    // The view cone is the exception to the opaque rule above: it has to be see-through.
    EXPECT_LT(cone->color.a, 1.0f);
}

}  // namespace
}  // namespace sl
