// A world-space bar follows its slider: full, part-way and empty, left end fixed.
#include <gtest/gtest.h>

#include "platform/core/Time.h"
#include "platform/scene/Scene.h"
#include "platform/ui/BarFill.h"
#include "platform/ui/Slider.h"

namespace sl {
namespace {

// Sets a slider, runs one frame and checks that BarFill scales the fill to fullWidth times value
// over maximum: 0.6 of 0.9 is two thirds, and so 0.8 of 1.2.
TEST(BarFill, ScalesToTheSlidersFractionKeepingItsLeftEnd) {
    Time::reset();
    Scene scene("bar");
    GameObject& bar = scene.createObject("Bar");
    auto& slider = bar.addComponent<Slider>();
    slider.setMaxValue(0.9f);
    GameObject& fill = scene.createObject("Fill", &bar.transform());
    auto& f = fill.addComponent<BarFill>();
    f.slider = &slider;
    f.fullWidth = 1.2f;
    struct Case {
        float value, width;
    };
    for (const Case& c : {Case{0.9f, 1.2f}, Case{0.6f, 0.8f}, Case{0.0f, 0.0f}}) {
        slider.setValue(c.value);
        scene.runFrame(1.0f / 40);
        EXPECT_NEAR(fill.transform().localScale().x, c.width, 1e-3f) << c.value;
        // The position is the fill's centre, so the left end lies half a width before it. At width
        // 0.8 the centre must move to -0.2 to keep that end at -0.6.
        const float left = fill.transform().localPosition().x - fill.transform().localScale().x / 2;
        EXPECT_NEAR(left, -0.6f, 1e-3f) << c.value;
    }
}

}  // namespace
}  // namespace sl
