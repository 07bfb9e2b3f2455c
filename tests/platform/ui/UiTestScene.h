// A scene with one canvas and helpers to add widgets and drive the pointer
// the way the window backend and the script runner do.
#pragma once

#include <gtest/gtest.h>

#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"

namespace sl::test {

class UiTestScene : public ::testing::Test {
protected:
    void SetUp() override {
        Time::reset();
        Input::reset();
        Screen::width() = 1080;
        Screen::height() = 1920;
        EventSystem::currentSelectedGameObject.reset();
        canvasObject = &scene.createObject("Canvas");
        canvas = &canvasObject->addComponent<Canvas>();
    }
    void TearDown() override {
        Input::reset();
        Screen::width() = 540;
        Screen::height() = 960;
    }

    // A widget with the given layout (reference units) under `parent` (the canvas by default).
    GameObject& widget(const std::string& name, Vec2 anchorMin, Vec2 anchorMax, Vec2 position, Vec2 size,
                       GameObject* parent = nullptr) {
        GameObject& o = scene.createObject(name, &(parent ? parent : canvasObject)->transform());
        auto& rt = o.addComponent<RectTransform>();
        rt.anchorMin = anchorMin;
        rt.anchorMax = anchorMax;
        rt.anchoredPosition = position;
        rt.sizeDelta = size;
        return o;
    }
    // A widget pinned at the canvas centre, offset by `position`.
    GameObject& centred(const std::string& name, Vec2 position, Vec2 size, GameObject* parent = nullptr) {
        return widget(name, Vec2(0.5f), Vec2(0.5f), position, size, parent);
    }

    void frame() {
        scene.runFrame(0.025f);
        Input::beginFrame();
    }
    void press(Vec2 at) {
        Input::feedPointer(true, at);
        frame();
    }
    void move(Vec2 at) {
        Input::feedPointerMove(at);
        frame();
    }
    void release(Vec2 at) {
        Input::feedPointer(false, at);
        frame();
    }
    void tap(Vec2 at) {
        press(at);
        release(at);
    }

    Scene scene{"ui-test"};
    GameObject* canvasObject = nullptr;
    Canvas* canvas = nullptr;
};

}  // namespace sl::test
