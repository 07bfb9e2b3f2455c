// The test binary's main: registers every class once, then gives each test a
// fresh engine context (clock, input, screen, random source, physics settings,
// overlay) and an empty data folder of its own, so tests pass in any order and
// in one process (--gtest_shuffle --gtest_repeat=N) and never read or write
// the player's real saves.
#include <memory>

#include <gtest/gtest.h>

#include "app/Boot.h"
#include "support/TempDir.h"
#include "platform/engine/EngineContext.h"
#include "platform/scene/Assets.h"
#include "platform/scene/SceneManager.h"
#include "platform/system/Locale.h"

namespace {

class FreshEngine : public testing::EmptyTestEventListener {
public:
    void OnTestStart(const testing::TestInfo&) override {
        context_ = std::make_unique<sl::EngineContext>();
        use_ = std::make_unique<sl::UseEngine>(*context_);
        sl::Assets::setRoot(SIGHTLINE_ASSET_DIR);
        sl::Locale::setOverride("");
        data_ = std::make_unique<sl::test::TempDir>();
    }
    void OnTestEnd(const testing::TestInfo&) override {
        // A scene left running belongs to this test's context.
        sl::SceneManager::shutdown();
        data_.reset();
        use_.reset();
        context_.reset();
    }

private:
    std::unique_ptr<sl::test::TempDir> data_;
    std::unique_ptr<sl::EngineContext> context_;
    std::unique_ptr<sl::UseEngine> use_;
};

}  // namespace

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    sl::app::registerEverything();
    testing::UnitTest::GetInstance()->listeners().Append(new FreshEngine);
    return RUN_ALL_TESTS();
}
