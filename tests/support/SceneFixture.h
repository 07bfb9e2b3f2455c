// A fresh scene with a clean clock for engine tests, stepped at 1/40 s frames.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/scene/Scene.h"

namespace sl::test {

class SceneFixture : public ::testing::Test {
protected:
    void SetUp() override {
        Time::reset();
        Input::reset();
        scene = std::make_unique<Scene>("test");
        scene->makeCurrent();
    }
    // The scene goes first, so whatever its destruction runs still sees the test's clock and not a
    // reset one.
    void TearDown() override {
        scene.reset();
        Time::reset();
    }
    // Input::beginFrame follows the frame, so input set before the call is still there for the
    // first frame. With the default step, frames(40) is one second.
    void frames(int n, float dt = 1.0f / 40.0f) {
        for (int i = 0; i < n; ++i) {
            scene->runFrame(dt);
            Input::beginFrame();
        }
    }
    GameObject& object(const std::string& name, Transform* parent = nullptr) {
        return scene->createObject(name, parent);
    }

    std::unique_ptr<Scene> scene;
};

}  // namespace sl::test
