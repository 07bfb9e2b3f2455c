/*
 * Plays small clips through an Animator and checks its state, the events it fires and the pose it
 * leaves on bones and widgets. AnimatorTest writes the clips and the controller, and makeCharacter
 * builds the object that plays them. Time moves in two ways: frames goes through the scene, where
 * time scale, the frame cap and the enabled flag apply, while a direct update steps the animator
 * by the seconds given. Clip events arrive at EventCounter by registered operation name. The
 * expected values follow from the clip numbers in SetUp, so changing a clip there means working
 * them out again.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "platform/animation/Animator.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "tests/platform/animation/AnimationAssets.h"

namespace sl {

// Receives clip events by name.
class EventCounter : public Component {
    SL_COMPONENT(EventCounter)
public:
    // Counts calls of all three operations, while lastValue changes only in HitWith.
    int hits = 0;
    int lastValue = 0;
    void Hit() { ++hits; }
    void HitWith(int value) {
        ++hits;
        lastValue = value;
    }
    // Turns its animator off from inside an event.
    void StopAnimator() {
        // Counted before the animator goes off, so the test can see that this event did arrive.
        // The object must carry an Animator.
        ++hits;
        gameObject().getComponent<Animator>()->setEnabled(false);
    }
};

// The strings are what the "function" entries of the clips refer to. Renaming a method is harmless
// as long as its string stays.
SL_REGISTER(EventCounter) {
    c.op("Hit", &EventCounter::Hit);
    c.op("HitWith", &EventCounter::HitWith);
    c.op("StopAnimator", &EventCounter::StopAnimator);
}

// Has none of the event operations.
class Bystander : public Component {
    SL_COMPONENT(Bystander)
};
SL_REGISTER(Bystander) {}

namespace {

using nlohmann::json;

// Shared set-up for the animator tests: one controller with four states, and a character whose arm
// and leg show which clip is posing it.
class AnimatorTest : public test::AnimationAssets {
protected:
    void SetUp() override {
        // Must come first: it creates the folder and makes it the asset root that the files below
        // are written to.
        AnimationAssets::SetUp();
        // The arm turns 90 degrees about z in one second, so its angle is 90 times the clip time.
        // The leg has no curve here, which lets tests see it return to rest.
        write("anim/idle.json", R"({"duration": 1.0, "loop": true,
            "bones": {"arm": {"rotation": [[0, 0, 0, 0], [1, 0, 0, 90]]}}})");
        // The single arm key holds 40 degrees throughout. The leg rises 2 units per second, and
        // the event sits in the middle of the half-second pass.
        write("anim/walk.json", R"({"duration": 0.5, "loop": true,
            "bones": {"arm": {"rotation": [[0, 0, 0, 40]]},
                      "leg": {"position": [[0, 0, 0, 0], [0.5, 0, 1, 0]]}},
            "events": [{"time": 0.25, "function": "Hit"}]})");
        // The event lies exactly on the end of the clip, the edge case for a clip that does not
        // loop.
        write("anim/die.json", R"({"duration": 0.4, "events": [{"time": 0.4, "function": "Hit"}]})");
        // The transitions cover the combinations: a condition from any state, a condition with an
        // exit time, a condition with a blend, and an exit time alone. The state "gone" has no
        // clip.
        write("anim/ctrl.json", R"({
            "parameters": ["isWalking", {"name": "isIdle", "default": true}, "isDie"],
            "defaultState": "idle",
            "states": [{"name": "idle", "clip": "anim/idle"}, {"name": "walk", "clip": "anim/walk"},
                       {"name": "die", "clip": "anim/die.json"}, {"name": "gone"}],
            "transitions": [
                {"from": "any", "to": "die", "conditions": [{"parameter": "isDie", "value": true}]},
                {"from": "idle", "to": "walk", "exitTime": 0.5,
                 "conditions": [{"parameter": "isWalking", "value": true}]},
                {"from": "walk", "to": "idle", "duration": 0.2,
                 "conditions": [{"parameter": "isWalking", "value": false}]},
                {"from": "die", "to": "gone", "exitTime": 1.0}]})");
    }

    // A character object with an animator, an event receiver and a bone tree.
    Animator& makeCharacter() {
        GameObject& root = scene.createObject("Hero");
        GameObject& model = scene.createObject("Model", &root.transform());
        // The arm hangs directly under the model and the leg one level deeper under the hips, so
        // finding bones by name has to search the whole tree.
        arm = &scene.createObject("arm", &model.transform()).transform();
        leg = &scene.createObject("leg", &scene.createObject("hips", &model.transform()).transform()).transform();
        // The rest pose, set before the animator first runs. The height 5 is beyond anything the
        // walk clip writes, so rest and walk cannot be confused.
        leg->setLocalPosition({0, 5, 0});
        counter = &root.addComponent<EventCounter>();
        Animator& a = root.addComponent<Animator>();
        // Setting the path is enough: the tests ask for the state right after this, without
        // running a frame.
        a.controller = "anim/ctrl";
        return a;
    }

    void frames(int n, float fps) {
        for (int i = 0; i < n; ++i) scene.runFrame(1.0f / fps);
    }

    Scene scene;
    // Pointers into the scene, which owns the objects. Each call of makeCharacter redirects them
    // to the newest character.
    Transform* arm = nullptr;
    Transform* leg = nullptr;
    EventCounter* counter = nullptr;
};

TEST_F(AnimatorTest, TransitionWaitsForExitTimeThenForItsCondition) {
    Animator& a = makeCharacter();
    EXPECT_EQ(a.currentStateName(), "idle");
    EXPECT_TRUE(a.getBool("isIdle"));  // authored default
    a.setBool("isWalking", true);
    frames(19, 40);  // 0.475 s of a 1 s clip: before the exit time of 0.5
    EXPECT_EQ(a.currentStateName(), "idle");
    frames(2, 40);  // checked in the first tick after the exit time was reached
    EXPECT_EQ(a.currentStateName(), "walk");

    a.setBool("isWalking", false);  // no exit time: taken in the next tick
    frames(1, 40);
    EXPECT_EQ(a.currentStateName(), "idle");
    // The state name switches to the target as soon as the transition starts, while the pose still
    // blends for 0.2 s.
    EXPECT_TRUE(a.isInTransition());
}

TEST_F(AnimatorTest, ConditionAloneDoesNotFireAnExitTimeTransition) {
    Animator& a = makeCharacter();
    frames(80, 40);  // two passes; the exit time is long past but isWalking is false
    EXPECT_EQ(a.currentStateName(), "idle");
}

TEST_F(AnimatorTest, AnyStateTransitionAndEndOfClipEventThenExitTime) {
    Animator& a = makeCharacter();
    frames(3, 40);
    a.setBool("isDie", true);
    // The tick that takes the transition also advances the new clip, so it is the first of the 16
    // ticks that make up 0.4 s.
    frames(1, 40);
    EXPECT_EQ(a.currentStateName(), "die");
    frames(14, 40);  // any-state does not restart the state it leads to
    EXPECT_EQ(counter->hits, 0);
    // Cleared before the clip ends; otherwise the any-state transition would lead from "gone" back
    // into "die".
    a.setBool("isDie", false);
    frames(1, 40);  // 16 ticks of 0.025 s: the event at the very end fires once
    EXPECT_EQ(counter->hits, 1);
    EXPECT_EQ(a.currentStateName(), "die");
    frames(1, 40);  // the exit time of one pass is checked in the next tick
    EXPECT_EQ(a.currentStateName(), "gone");
    frames(10, 40);
    EXPECT_EQ(counter->hits, 1);
}

struct EventRate {
    float fps;
};

// AnimatorTest is already a test fixture, so only the parameter interface is added. Inheriting
// from TestWithParam would bring in a second Test base.
class AnimatorEventRate : public AnimatorTest, public ::testing::WithParamInterface<EventRate> {};

// The cap of 0.25 s leaves room for a step of 1/7 s, about 0.143. The fixture's TearDown restores
// the old value.
TEST_P(AnimatorEventRate, LoopEventFiresOncePerPass) {
    // Slow frames are not capped here, so a 7 fps frame really steps 1/7 s.
    Time::maximumDeltaTime() = 0.25f;
    Animator& a = makeCharacter();
    // Keeps the walk going: with the parameter false the controller would leave for idle in the
    // next tick.
    a.setBool("isWalking", true);
    ASSERT_TRUE(a.play("walk"));
    const float dt = 1.0f / GetParam().fps;
    double t = 0;
    for (int i = 0; i < int(GetParam().fps * 3); ++i) {
        scene.runFrame(dt);
        // Adds up the step the scene really used, not the one asked for, so the expected count
        // follows the animator's own clock.
        t += double(Time::deltaTime());
        // Passes over 0.25 + 0.5 k so far.
        const int expected = t < 0.25 ? 0 : int(std::floor((t - 0.25) / 0.5)) + 1;
        // At 0.8 s the formula gives floor(1.1) + 1 = 2, for the events at 0.25 and 0.75. Checking
        // in each frame catches an event that comes early or late, which the total alone would
        // miss.
        ASSERT_EQ(counter->hits, expected) << "frame " << i << " at " << t << " s";
    }
    EXPECT_EQ(counter->hits, 6);
}

void PrintTo(const EventRate& r, std::ostream* os) { *os << r.fps << " fps"; }

INSTANTIATE_TEST_SUITE_P(FrameRates, AnimatorEventRate, ::testing::Values(EventRate{40}, EventRate{7}),
                         [](const auto& i) { return std::to_string(int(i.param.fps)) + "fps"; });

TEST_F(AnimatorTest, OneLongStepFiresEveryPassItCrosses) {
    Animator& a = makeCharacter();
    a.setBool("isWalking", true);
    a.play("walk");
    // 1.6 s is three passes of 0.5 s and 0.1 s of a fourth, which stops short of the event at
    // 1.75.
    a.update(1.6f);  // passes 0.25, 0.75, 1.25
    EXPECT_EQ(counter->hits, 3);
}

TEST_F(AnimatorTest, NothingAdvancesWhileDisabledOrTimeIsFrozen) {
    for (bool disable : {true, false}) {
        SCOPED_TRACE(disable ? "disabled" : "time scale 0");
        Animator& a = makeCharacter();
        a.setBool("isWalking", true);
        a.play("walk");
        // One tick of 0.025 s gets the clip moving but stays well before the event at 0.25.
        frames(1, 40);
        const float before = a.normalizedTime();
        if (disable) a.setEnabled(false);
        else Time::timeScale() = 0;
        // One second of frames, enough for two events if the clip were still running.
        frames(40, 40);
        EXPECT_EQ(counter->hits, 0);
        EXPECT_FLOAT_EQ(a.normalizedTime(), before);
        Time::timeScale() = 1;
        // The next round builds its own character with a new counter, so the old one is taken away
        // first. The time scale is back at 1 by then.
        GameObject::destroy(&a.gameObject());
        frames(1, 40);
    }
}

TEST_F(AnimatorTest, ManualAdvanceWhileDisabledPosesWithoutEvents) {
    Animator& a = makeCharacter();
    a.setBool("isWalking", true);
    a.play("walk");
    a.setEnabled(false);
    // The step crosses the event at 0.25 but sends nothing. The pose still follows: 0.3 s at 2
    // units per second puts the leg at 0.6.
    a.update(0.3f);
    EXPECT_EQ(counter->hits, 0);
    EXPECT_NEAR(leg->localPosition().y, 0.6f, 1e-4f);
}

TEST_F(AnimatorTest, EventsReachEveryComponentWithTheOperation) {
    Animator& a = makeCharacter();
    auto& second = a.gameObject().addComponent<EventCounter>();
    a.gameObject().addComponent<Bystander>();
    a.setBool("isWalking", true);
    a.play("walk");
    // 12 ticks make 0.3 s, so the event is crossed once and each counter must receive it.
    frames(12, 40);
    EXPECT_EQ(counter->hits, 1);
    EXPECT_EQ(second.hits, 1);
    // The Bystander lacks the operation, which is no cause for a warning while other components on
    // the object have it.
    EXPECT_TRUE(logged.empty());
}

TEST_F(AnimatorTest, EventsCarryArgumentsAndStopWhenTheAnimatorIsDisabled) {
    write("anim/pair.json", R"({"duration": 1.0, "events": [{"time": 0.1, "function": "StopAnimator"},
                                                           {"time": 0.2, "function": "HitWith", "args": [7]}]})");
    // With no default state named, the only state is the one that plays.
    write("anim/pairctrl.json", R"({"states": [{"name": "a", "clip": "anim/pair"}]})");
    GameObject& o = scene.createObject("O");
    auto& c = o.addComponent<EventCounter>();
    Animator& a = o.addComponent<Animator>();
    a.controller = "anim/pairctrl";
    // The second event is dropped, not kept for later, although the same step had already passed
    // its time.
    a.update(0.5f);  // both are due; the first disables the animator
    EXPECT_EQ(c.hits, 1);
    a.setEnabled(true);
    // Starting at 0.15 puts the clip between the two events, so the next 0.1 s crosses only the
    // one at 0.2.
    a.play("a", 0.15f);
    a.update(0.1f);
    EXPECT_EQ(c.hits, 2);
    EXPECT_EQ(c.lastValue, 7);
}

TEST_F(AnimatorTest, EventWithoutReceiverWarnsOnce) {
    GameObject& o = scene.createObject("Lonely");
    Animator& a = o.addComponent<Animator>();
    a.controller = "anim/ctrl";
    a.setBool("isWalking", true);
    a.play("walk");
    // Two seconds cross the event four times, yet one line is logged. The absent arm and leg add
    // no line either.
    a.update(2.0f);
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_NE(logged[0].find("'Hit'"), std::string::npos);
}

TEST_F(AnimatorTest, UnknownNamesWarnOnceAndChangeNothing) {
    Animator& a = makeCharacter();
    a.setBool("isFlying", true);
    a.setBool("isFlying", true);
    EXPECT_FALSE(a.getBool("isFlying"));
    EXPECT_FALSE(a.play("fly"));
    EXPECT_EQ(a.currentStateName(), "idle");
    // Two lines in all: one for the parameter, however often it is used, and one for the state.
    EXPECT_EQ(logged.size(), 2u);
}

TEST_F(AnimatorTest, PosesBonesByNameAndCrossFades) {
    Animator& a = makeCharacter();
    a.update(0.5f);  // idle: arm halfway from 0 to 90 degrees about z
    EXPECT_NEAR(math::angle(arm->localRotation(), math::euler(0, 0, 45)), 0.0f, 0.1f);
    EXPECT_EQ(leg->localPosition(), Vec3(0, 5, 0));  // idle leaves the leg at rest

    a.setBool("isWalking", true);
    a.play("walk");  // arm held at 40, leg moving up from 0
    // A quarter second at 2 units per second lifts the leg to 0.5.
    a.update(0.25f);
    EXPECT_NEAR(leg->localPosition().y, 0.5f, 1e-4f);
    a.setBool("isWalking", false);  // back to idle over 0.2 s
    a.update(0.1f);
    EXPECT_TRUE(a.isInTransition());
    // Halfway between walk's 40 and idle's 9 degrees (0.1 s into idle).
    EXPECT_NEAR(math::angle(arm->localRotation(), math::euler(0, 0, 24.5f)), 0.0f, 0.2f);
    // The blend has now had 0.3 s, more than its 0.2, so idle alone sets the pose. Idle has no leg
    // curve, hence the return to the rest height.
    a.update(0.2f);
    EXPECT_FALSE(a.isInTransition());
    EXPECT_NEAR(leg->localPosition().y, 5.0f, 1e-4f);  // back at rest
}

// A widget's clip moves its anchored position, scales it and colours its
// picture; channels no clip animates stay with whatever code set.
TEST_F(AnimatorTest, WidgetsFollowPositionScaleAndColourCurves) {
    write("anim/pulse.json", R"({"duration": 1.0, "loop": true, "bones": {
        "face": {"position": [[0, 0, 0, 0], [1, 0, 20, 0]], "scale": [[0, 1, 1, 1], [1, 2, 3, 1]],
                 "color": [[0, 1, 1, 1, 1], [1, 1, 0, 0, 0.5]]},
        "badge": {"rotation": [[0, 0, 0, 0]]}}})");
    write("anim/pulse_ctrl.json", R"({"parameters": ["on"], "defaultState": "rest",
        "states": [{"name": "rest"}, {"name": "pulse", "clip": "anim/pulse"}],
        "transitions": [{"from": "any", "to": "pulse", "conditions": [{"parameter": "on", "value": true}]},
                        {"from": "pulse", "to": "rest", "conditions": [{"parameter": "on", "value": false}]}]})");
    GameObject& icon = scene.createObject("Icon");
    GameObject& face = scene.createObject("face", &icon.transform());
    auto& rect = face.addComponent<RectTransform>();
    // The rest values of the face differ from what the clip writes at the time tested, so both the
    // animation and the return to rest can be seen.
    rect.anchoredPosition = {5, 7};
    auto& picture = face.addComponent<Image>();
    picture.color = {0.5f, 1, 1, 1};
    GameObject& badge = scene.createObject("badge", &icon.transform());
    badge.addComponent<RectTransform>().anchoredPosition = {1, 2};
    badge.addComponent<Image>();
    Animator& a = icon.addComponent<Animator>();
    a.controller = "anim/pulse_ctrl";

    a.setBool("on", true);
    a.update(0.001f);  // enters the pulse
    // Together with the entering step this makes 0.5 s, halfway through the clip: y 10, scale 1.5
    // by 2, green 0.5 and alpha 0.75.
    a.update(0.499f);
    EXPECT_NEAR(rect.anchoredPosition.x, 0, 1e-4f);
    EXPECT_NEAR(rect.anchoredPosition.y, 10, 1e-3f);
    EXPECT_NEAR(face.transform().localScale().x, 1.5f, 1e-3f);
    EXPECT_NEAR(face.transform().localScale().y, 2.0f, 1e-3f);
    EXPECT_NEAR(picture.color.g, 0.5f, 1e-3f);
    EXPECT_NEAR(picture.color.a, 0.75f, 1e-3f);
    EXPECT_EQ(face.transform().localPosition(), Vec3(0)) << "a widget's position curve is its anchored position";

    // The badge's clip has no position, scale or colour: code keeps them.
    badge.transform().setLocalScale({3, 3, 1});
    badge.getComponent<Image>()->color = {0, 1, 0, 1};
    // The animator writes the face again in this step. Resetting the badge to its rest pose as
    // well would undo what was just set.
    a.update(0.25f);
    EXPECT_EQ(badge.getComponent<RectTransform>()->anchoredPosition, Vec2(1, 2));
    EXPECT_EQ(badge.transform().localScale(), Vec3(3, 3, 1));
    EXPECT_EQ(badge.getComponent<Image>()->color, (Color{0, 1, 0, 1}));

    a.setBool("on", false);  // a state without a clip: the face is back at rest
    // This transition has no blend time, so one short step is enough to reach the rest state.
    a.update(0.01f);
    EXPECT_EQ(rect.anchoredPosition, Vec2(5, 7));
    EXPECT_EQ(face.transform().localScale(), Vec3(1));
    EXPECT_EQ(picture.color, (Color{0.5f, 1, 1, 1}));
}

TEST_F(AnimatorTest, RebindFindsTheNewModelAndRestarts) {
    Animator& a = makeCharacter();
    a.setBool("isWalking", true);
    a.play("walk");
    a.update(0.25f);
    GameObject::destroy(&arm->gameObject());
    // Lets the destruction take effect before another bone named arm appears.
    frames(1, 40);
    Transform& newArm = scene.createObject("arm", &a.transform()).transform();
    a.rebind();
    EXPECT_EQ(a.currentStateName(), "idle");
    // A third of a second gives 30 degrees and stays before idle's exit time of 0.5, so isWalking
    // cannot start the walk here.
    a.update(1.0f / 3);
    EXPECT_NEAR(math::angle(newArm.localRotation(), math::euler(0, 0, 30)), 0.0f, 0.1f);

    // Back at time 0, where idle's first key holds the arm unturned.
    a.evaluateAtZero();
    EXPECT_NEAR(math::angle(newArm.localRotation(), Quat(1, 0, 0, 0)), 0.0f, 0.01f);
}

TEST_F(AnimatorTest, RegistryShowsStateAndParameters) {
    Animator& a = makeCharacter();
    a.setBool("isWalking", true);
    const ClassInfo& info = a.classInfo();
    EXPECT_EQ(info.field("state")->get(a), "idle");
    EXPECT_EQ(info.field("parameters")->get(a), (json{{"isWalking", true}, {"isIdle", true}, {"isDie", false}}));
    std::string err;
    // Names only one parameter, so a partial set is accepted.
    EXPECT_TRUE(info.field("parameters")->set(a, json{{"isDie", true}}, RefContext{}, err));
    EXPECT_TRUE(a.getBool("isDie"));
    // The state can be read through the registry but not written; changing it takes play or a
    // transition.
    EXPECT_FALSE(info.field("state")->set(a, "walk", RefContext{}, err));
    EXPECT_TRUE(a.call("SetBool", json::array({"isIdle", false})));
    EXPECT_FALSE(a.getBool("isIdle"));
}

TEST_F(AnimatorTest, ParametersSetBeforeTheControllerLoadsAreKept) {
    GameObject& o = scene.createObject("Early");
    Animator& a = o.addComponent<Animator>();
    a.setBool("isWalking", true);
    a.controller = "anim/ctrl";
    // The value was set while no parameter list was known, and must still be there once the
    // controller has been loaded.
    EXPECT_TRUE(a.getBool("isWalking"));
}

TEST_F(AnimatorTest, MissingControllerIsReportedAndHarmless) {
    GameObject& o = scene.createObject("Broken");
    Animator& a = o.addComponent<Animator>();
    a.controller = "anim/nothing";
    frames(3, 40);
    a.update(1);
    EXPECT_EQ(a.currentStateName(), "");
    // Three frames and a direct update still log one line, so the failed load is not reported
    // again at each tick.
    EXPECT_EQ(logged.size(), 1u);
}

}  // namespace
}  // namespace sl
