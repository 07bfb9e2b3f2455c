// A template-authored screen driven the way the headless script runner taps.
#include <gtest/gtest.h>

#include "app/demo/DemoProbe.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Template.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace sl {
namespace {

// The button finds its target through the id "counter", not through the object's name. Progress is
// authored with a value above its maximum on purpose of the clamping check below, and the button
// leaves interactable out so that its default can be read.
const char* kScreen = R"({
  "objects": [
    {"id": "counter", "name": "Counter", "components": [{"type": "DemoProbe"}]},
    {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
      {"name": "3", "components": [
        {"type": "RectTransform", "fields": {"anchorMin": [0.5, 0], "anchorMax": [0.5, 0],
                                             "anchoredPosition": [0, 200], "sizeDelta": [400, 160]}},
        {"type": "Image", "fields": {"sprite": "rounded", "color": [0.2, 0.5, 0.9, 1]}},
        {"type": "Button", "fields": {"target": {"ref": "counter"}, "operation": "BumpBy", "argument": "2"}}
      ], "children": [
        {"name": "Label", "components": [
          {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}},
          {"type": "Text", "fields": {"text": "BAŞLA", "fontSize": 64, "alignment": "Center"}}
        ]}
      ]},
      {"name": "Progress", "components": [
        {"type": "Slider", "fields": {"maxValue": 0.9, "value": 1}}
      ]}
    ]}
  ]
})";

// Builds the scene from the template text alone, so loading, layout, input and the bound operation
// are exercised together.
class ScenarioTest : public ::testing::Test {
protected:
    void SetUp() override {
        Time::reset();
        Input::reset();
        Screen::width() = 540;
        Screen::height() = 960;
        std::vector<std::string> errors;
        auto t = Template::fromJson(nlohmann::json::parse(kScreen), "test/screen.json", errors);
        // A template that fails to load stops the test here, before t is dereferenced, and shows
        // the first error.
        ASSERT_TRUE(t) << (errors.empty() ? "" : errors.front());
        t->instantiateAll(scene);
        frame();
    }
    void TearDown() override { Input::reset(); }
    // Input has to be fed before this call, so that runFrame() sees it before beginFrame() moves
    // on to the next frame.
    void frame() {
        scene.runFrame(0.025f);
        Input::beginFrame();
    }
    // What the script runner's {"tap": ...} step does.
    bool tap(GameObject& o) {
        // Returns false without feeding anything when the object has no point to tap. True means
        // only that the pointer went down and up there in two separate frames, not that a click
        // followed.
        auto at = Input::screenPointOf()(o);
        if (!at) return false;
        Input::feedPointer(true, *at);
        frame();
        Input::feedPointer(false, *at);
        frame();
        return true;
    }
    Scene scene{"scenario"};
};

TEST_F(ScenarioTest, TappingTheAuthoredButtonBumpsTheCounter) {
    GameObject* button = scene.findByPath("Canvas/3");
    ASSERT_TRUE(button);
    auto* probe = scene.find("Counter")->getComponent<demo::DemoProbe>();
    // The bottom centre anchor plus 200 units up is (540, 200) in the 1080 x 1920 layout, and half
    // of that in this 540 x 960 window.
    EXPECT_EQ(*Input::screenPointOf()(*button), Vec2(270, 100));

    ASSERT_TRUE(tap(*button));
    ASSERT_TRUE(tap(*button));
    // Two taps, each calling BumpBy with 2.
    EXPECT_EQ(probe->bumps, 4);
    EXPECT_EQ(EventSystem::currentSelectedGameObject->name, "3");

    button->getComponent<Button>()->interactable = false;
    // A button that is not interactable still has a screen point, so the tap goes through but the
    // counter stays at 4. Once inactive it has none, and tap() fails.
    ASSERT_TRUE(tap(*button));
    EXPECT_EQ(probe->bumps, 4);
    button->setActive(false);
    EXPECT_FALSE(tap(*button));
}

TEST_F(ScenarioTest, AuthoredValuesReadBackAsFields) {
    // Reads a field by name through the component's class information, as a JSON value. The path,
    // type and field must exist, since the lookups are used unchecked.
    auto field = [&](const char* path, const char* type, const char* name) {
        Component* c = scene.findByPath(path)->getComponent(type);
        return c->classInfo().field(name)->get(*c);
    };
    EXPECT_EQ(field("Canvas/3/Label", "Text", "text"), "BAŞLA");
    EXPECT_EQ(field("Canvas/3/Label", "Text", "alignment"), "Center");
    // Authored as 1 and clamped to the maximum of 0.9.
    EXPECT_FLOAT_EQ(field("Canvas/Progress", "Slider", "value").get<float>(), 0.9f);
    EXPECT_EQ(field("Canvas/3", "Button", "interactable"), true);
}

}  // namespace
}  // namespace sl
