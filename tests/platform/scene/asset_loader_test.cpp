// Asynchronous template loads and scene loads with activation held back.
#include <unistd.h>

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/core/Log.h"
#include "platform/scene/AssetLoader.h"
#include "platform/scene/Assets.h"
#include "platform/scene/SceneManager.h"
#include "support/SceneFixture.h"

namespace sl {
namespace {

namespace fs = std::filesystem;

// Writes a small asset folder and points Assets and SceneManager at it. Both hold that setting
// globally, so TearDown has to put it back for whatever runs next in the process.
class AssetLoading : public test::SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        // One folder per process: ctest runs the cases of this suite side by side.
        root = fs::path(::testing::TempDir()) / ("sightline-assets-" + std::to_string(::getpid()));
        fs::create_directories(root / "scenes");
        // One child, which the instantiate test counts.
        std::ofstream(root / "crate.json") << R"({"root": {"name": "Crate", "children": [{"name": "Lid"}]}})";
        // Valid JSON that names an unregistered component type, so it fails after parsing, unlike
        // a file that is absent.
        std::ofstream(root / "broken.json") << R"({"root": {"components": [{"type": "NoSuchType"}]}})";
        std::ofstream(root / "scenes/a.json") << R"({"objects": [{"name": "SceneA"}]})";
        // The second object exists only in this scene and tells it apart from scene a.
        std::ofstream(root / "scenes/b.json") << R"({"objects": [{"name": "SceneB"}, {"name": "Second"}]})";
        std::ofstream(root / "scenes/build.json") << R"(["scenes/a", "scenes/b"])";
        // Maps the address "7" to a file, so a load can use a name that is not a path.
        std::ofstream(root / "addresses.json") << R"({"7": "crate.json"})";
        Assets::setRoot(root);
        SceneManager::setBuildList({"scenes/a", "scenes/b"});
        // Swallows log output; the failing loads are intended.
        log::setSink([](log::Level, const std::string&) {});
    }
    void TearDown() override {
        log::setSink(nullptr);
        SceneManager::shutdown();
        Assets::setRoot(SIGHTLINE_ASSET_DIR);
        SceneManager::setBuildList({});
        SceneFixture::TearDown();
        // The overload with an error code does not throw, so a failed cleanup cannot break a
        // passed test.
        std::error_code ec;
        fs::remove_all(root, ec);
    }
    fs::path root;
};

// Releasing a level must not make the next load parse every other template again.
TEST_F(AssetLoading, ReleaseDropsOnlyThatTemplate) {
    auto kept = Assets::loadTemplate("scenes/a");
    auto op = AssetLoader::loadAsync("crate");
    // Pumps the loader directly instead of running scene frames. The bound makes a load that never
    // finishes fail the assertion below rather than hang.
    for (int i = 0; i < 3 && !op->isDone; ++i) AssetLoader::pump();
    ASSERT_TRUE(op->succeeded);
    const auto crate = op->result;
    AssetLoader::release(op);
    EXPECT_EQ(Assets::loadTemplate("scenes/a"), kept);   // still the parsed one
    EXPECT_NE(Assets::loadTemplate("crate"), crate);     // read again
}

TEST_F(AssetLoading, ProgressAdvancesOverFramesAndNoticeArrivesOnce) {
    auto op = AssetLoader::loadAsync("7");  // mapped address
    int notices = 0;
    // Attaching the callback after the call is early enough, because the load does not finish
    // inside loadAsync: progress is still 0 here.
    op->completed = [&](AssetOperation&) { ++notices; };
    EXPECT_FLOAT_EQ(op->progress, 0.0f);
    frames(1);
    // The load takes two frames, with half of the progress reported after the first.
    EXPECT_FLOAT_EQ(op->progress, 0.5f);
    EXPECT_FALSE(op->isDone);
    frames(1);
    EXPECT_TRUE(op->isDone);
    EXPECT_TRUE(op->succeeded);
    EXPECT_FLOAT_EQ(op->progress, 1.0f);
    // Extra frames would expose a notice sent again after completion.
    frames(3);
    EXPECT_EQ(notices, 1);
    GameObject* crate = op->instantiate(*scene, nullptr);
    ASSERT_NE(crate, nullptr);
    EXPECT_EQ(crate->transform().childCount(), 1);
}

TEST_F(AssetLoading, FailuresAreDoneWithoutSuccessAndStillNotify) {
    // In turn: no such file, a file with an unknown component type, and a path that leads out of
    // the asset root.
    for (const char* address : {"missing", "broken", "../etc/passwd"}) {
        auto op = AssetLoader::loadAsync(address);
        bool notified = false;
        // Reads the state inside the callback, so isDone and succeeded must hold their final
        // values before the notice goes out.
        op->completed = [&](AssetOperation& o) { notified = o.isDone && !o.succeeded; };
        frames(2);
        EXPECT_TRUE(notified) << address;
        EXPECT_FALSE(op->errors.empty()) << address;
        // A failed operation yields null rather than a partly built object.
        EXPECT_EQ(op->instantiate(*scene, nullptr), nullptr);
    }
}

TEST_F(AssetLoading, AsyncSceneLoadHoldsAtNinetyPercentUntilAllowed) {
    // This first load is visible at once, without a frame; replacing a loaded scene waits for a
    // frame, as the reload test shows.
    ASSERT_TRUE(SceneManager::loadScene(0));
    ASSERT_NE(SceneManager::activeScene()->findByPath("SceneA"), nullptr);
    auto op = SceneManager::loadSceneAsync(1);
    // Has to be cleared before the first frame runs, or the scene could switch during the loop.
    op->allowSceneActivation = false;
    // Far more frames than the load needs, so progress stops at 0.9 because activation is held,
    // not because loading is slow.
    for (int i = 0; i < 10; ++i) SceneManager::frame(1.0f / 40);
    EXPECT_NEAR(op->progress, 0.9f, 1e-5f);
    EXPECT_FALSE(op->isDone);
    EXPECT_NE(SceneManager::activeScene()->findByPath("SceneA"), nullptr);
    op->allowSceneActivation = true;
    // A single frame after permission completes the switch.
    SceneManager::frame(1.0f / 40);
    EXPECT_TRUE(op->isDone);
    EXPECT_EQ(SceneManager::activeBuildIndex(), 1);
    EXPECT_EQ(SceneManager::activeScene()->findByPath("SceneA"), nullptr);
    EXPECT_NE(SceneManager::activeScene()->findByPath("Second"), nullptr);
}

TEST_F(AssetLoading, SceneReloadReplacesEveryObjectAndKeepsStatics) {
    ASSERT_TRUE(SceneManager::loadScene(0));
    Scene* first = SceneManager::activeScene();
    // The Ref turns false once its object is destroyed, which lets the test watch the old scene go
    // without touching a dangling pointer.
    Ref<GameObject> old(first->findByPath("SceneA"));
    SceneManager::loadScene(0);
    EXPECT_TRUE(old) << "a synchronous load takes effect at the end of the frame";
    SceneManager::frame(1.0f / 40);
    EXPECT_FALSE(old);
    EXPECT_NE(SceneManager::activeScene()->findByPath("SceneA"), nullptr);
    // The build list has two entries, so index 5 is refused.
    EXPECT_FALSE(SceneManager::loadScene(5));
}

}  // namespace
}  // namespace sl
