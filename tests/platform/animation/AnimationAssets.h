// A throw-away asset folder for animation tests: clips and controllers are
// written as files, so the Animator loads them the way the game does.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/animation/AnimationClip.h"
#include "platform/animation/AnimatorController.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/scene/Assets.h"

namespace sl::test {

class AnimationAssets : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The process id too: another checkout's run of the same case may share the folder.
        std::string name = std::string("sl-anim-") + info->test_suite_name() + "-" + info->name() + "-" +
                           std::to_string(::getpid());
        for (char& ch : name)
            if (ch == '/') ch = '_';
        root_ = std::filesystem::temp_directory_path() / name;
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(root_ / "anim");
        Assets::setRoot(root_);
        AnimationClip::clearCache();
        AnimatorController::clearCache();
        Time::reset();
        maximumDeltaTime_ = Time::maximumDeltaTime();
        log::setSink([this](log::Level level, const std::string& m) {
            if (level != log::Level::Info) logged.push_back(m);
        });
    }
    void TearDown() override {
        log::setSink(nullptr);
        Time::reset();
        Time::maximumDeltaTime() = maximumDeltaTime_;
        AnimationClip::clearCache();
        AnimatorController::clearCache();
        Assets::setRoot(SIGHTLINE_ASSET_DIR);
        std::filesystem::remove_all(root_);
    }
    void write(const std::string& relative, const std::string& text) {
        std::filesystem::create_directories((root_ / relative).parent_path());
        std::ofstream(root_ / relative) << text;
    }

    std::vector<std::string> logged;

private:
    std::filesystem::path root_;
    float maximumDeltaTime_ = 0.1f;
};

}  // namespace sl::test
