// The hero's animation controller: the poses behind the parameters the hero
// sets, and the clip events that shoot, swing, end the level and end the game.
#include <map>
#include <set>

#include <gtest/gtest.h>

#include "platform/animation/Animator.h"
#include "platform/core/Time.h"
#include "platform/scene/Assets.h"
#include "platform/scene/Template.h"
#include "support/SceneFixture.h"

namespace game {

// Counts the hero operations the clips call by name.
class HeroEventLog : public sl::Component {
    SL_COMPONENT(HeroEventLog)
public:
    // Keyed by operation name. Reading a name that was never called through operator[] adds it
    // with 0, so the tests can compare counts directly.
    std::map<std::string, int> calls;
    void AttackPlayer() { ++calls["AttackPlayer"]; }
    void istriggertrue() { ++calls["istriggertrue"]; }
    void istriggerfalse() { ++calls["istriggerfalse"]; }
    void dieevent() { ++calls["dieevent"]; }
    void dans() { ++calls["dans"]; }
};

// Clip events carry the function as a string, so these names must match the "function" entries in
// the clip files exactly; the asset test below checks those entries.
SL_REGISTER(HeroEventLog) {
    c.op("AttackPlayer", &HeroEventLog::AttackPlayer);
    c.op("istriggertrue", &HeroEventLog::istriggertrue);
    c.op("istriggerfalse", &HeroEventLog::istriggerfalse);
    c.op("dieevent", &HeroEventLog::dieevent);
    c.op("dans", &HeroEventLog::dans);
}

namespace {

using nlohmann::json;

// Also the list that set() clears. A parameter the controller uses but that is left out here would
// stay raised from one pose to the next.
const char* const kParameters[] = {"isIdle", "isWalking", "isShoot", "isrunshoot", "attack", "hurt", "isDie",
                                   "stand",  "isFinish",  "wall",    "slowwalking", "waitidle", "pickup"};

TEST(HeroControllerAsset, NamesEveryParameterAndTheEventsOfItsClips) {
    sl::Assets::setRoot(SIGHTLINE_ASSET_DIR);
    auto text = sl::Assets::readText("anim/hero_controller.json");
    ASSERT_TRUE(text);
    const json doc = json::parse(*text);
    std::set<std::string> parameters;
    // A parameter is either a plain string or an object with a "name".
    for (const json& p : doc["parameters"]) parameters.insert(p.is_string() ? p.get<std::string>() : p["name"].get<std::string>());
    for (const char* p : kParameters) EXPECT_TRUE(parameters.count(p)) << p;

    std::map<std::string, json> clipOf;
    for (const json& s : doc["states"]) {
        // A state names its clip as an asset path without the extension.
        auto clip = sl::Assets::readText(s["clip"].get<std::string>() + ".json");
        ASSERT_TRUE(clip) << s["clip"];
        clipOf[s["name"]] = json::parse(*clip);
    }
    for (const char* state : {"idle", "walk", "shoot", "runshoot", "attack", "hurt", "die", "stand", "finish"})
        EXPECT_TRUE(clipOf.count(state)) << state;

    auto events = [&](const std::string& state) {
        std::vector<std::pair<std::string, double>> out;
        // A clip without an "events" entry counts as having none.
        for (const json& e : clipOf[state].value("events", json::array())) out.emplace_back(e["function"], e["time"]);
        return out;
    };
    for (const char* shooting : {"shoot", "runshoot"}) {
        auto e = events(shooting);
        ASSERT_EQ(e.size(), 1u) << shooting;
        EXPECT_EQ(e[0].first, "AttackPlayer");
        // One shot per pass, each pass just longer than the one-second cooldown.
        const double length = clipOf[shooting]["duration"];
        EXPECT_GT(length, 1.0) << shooting;
        EXPECT_LT(length, 1.2) << shooting;
    }
    auto swing = events("attack");
    ASSERT_EQ(swing.size(), 2u);
    EXPECT_EQ(swing[0].first, "istriggertrue");
    EXPECT_EQ(swing[1].first, "istriggerfalse");
    // Arming has to come before disarming, or the axe would stay armed after the swing.
    EXPECT_LT(swing[0].second, swing[1].second);
    auto death = events("die");
    ASSERT_EQ(death.size(), 1u);
    EXPECT_EQ(death[0].first, "dieevent");
    // The event sits on the clip's last moment, so the game ends only after the whole fall has
    // played.
    EXPECT_DOUBLE_EQ(death[0].second, clipOf["die"]["duration"].get<double>());
    auto finish = events("finish");
    ASSERT_EQ(finish.size(), 1u);
    EXPECT_EQ(finish[0].first, "dans");
}

class HeroControllerTest : public sl::test::SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        sl::Assets::setRoot(SIGHTLINE_ASSET_DIR);
        auto tpl = sl::Assets::loadTemplate("characters/Karakter0");
        ASSERT_TRUE(tpl);
        sl::GameObject* model = tpl->instantiate(*scene);
        // Only the bare model is loaded, and the log beside the animator receives the events in
        // place of the hero's own components.
        animator = &model->addComponent<sl::Animator>();
        animator->controller = "anim/hero_controller";
        log = &model->addComponent<HeroEventLog>();
    }
    void set(std::initializer_list<const char*> on) {
        // Everything is lowered first, so the listed parameters are the only ones raised. The
        // animator's current state is kept, and the next pose starts from there.
        for (const char* p : kParameters) animator->setBool(p, false);
        for (const char* p : on) animator->setBool(p, true);
    }
    // Assumes 40 frames per second. Adding 0.5 rounds to the nearest frame, so 5.3 seconds gives
    // 212 even if the float product falls slightly short.
    void seconds(float s) { frames(int(s * 40 + 0.5f)); }

    sl::Animator* animator = nullptr;
    HeroEventLog* log = nullptr;
};

TEST_F(HeroControllerTest, ParametersTheHeroSetsPickThePose) {
    struct Case {
        std::initializer_list<const char*> on;
        const char* state;
    };
    // Several parameters at once: the overlay the hero means wins. The finish
    // is not left for the walking the finish run keeps setting.
    const Case cases[] = {{{"isIdle"}, "idle"},
                          {{"isWalking"}, "walk"},
                          {{"isShoot"}, "shoot"},
                          {{"isrunshoot"}, "runshoot"},
                          {{"isWalking", "attack"}, "attack"},
                          {{"isWalking", "hurt"}, "hurt"},
                          {{"stand"}, "stand"},
                          {{"isIdle", "stand"}, "stand"},
                          {{"isWalking", "isFinish"}, "finish"},
                          {{}, "finish"},
                          {{"isWalking", "isDie"}, "die"}};
    // One animator goes through all cases, so their order matters: the empty set expects "finish"
    // only because the case before it ended there, and the last case shows that dying still leaves
    // it.
    for (const Case& c : cases) {
        set(c.on);
        seconds(0.3f);
        EXPECT_EQ(animator->currentStateName(), c.state) << c.state;
    }
}

TEST_F(HeroControllerTest, ShootingPosesFireAboutOncePerSecond) {
    for (const char* pose : {"isShoot", "isrunshoot"}) {
        set({"isIdle"});
        // Going back to idle ends the previous pose, and clearing the log afterwards drops any
        // shot it fired.
        seconds(0.5f);
        log->calls.clear();
        set({pose});
        seconds(5.3f);
        EXPECT_EQ(log->calls["AttackPlayer"], 5) << pose;
    }
}

TEST_F(HeroControllerTest, SwingArmsAndDisarmsTheAxeEveryPass) {
    set({"attack"});
    // Long enough for two passes. Equal counts show that the second swing has been disarmed as
    // well.
    seconds(1.7f);
    EXPECT_EQ(log->calls["istriggertrue"], 2);
    EXPECT_EQ(log->calls["istriggerfalse"], 2);
}

TEST_F(HeroControllerTest, DeathEndsTheGameOnceAndFinishCompletesTheLevelOnce) {
    set({"isWalking", "isFinish"});
    seconds(6);
    // By now the finish clip has given way to "celebrate", and six seconds have not fired the
    // event again.
    EXPECT_EQ(log->calls["dans"], 1);
    // The walking the finish run keeps setting does not leave the dance.
    EXPECT_EQ(animator->currentStateName(), "celebrate");
    set({"isWalking", "isFinish", "isDie"});
    // Death is entered from the celebration, and the pose is held without repeating its event.
    seconds(4);
    EXPECT_EQ(animator->currentStateName(), "die");
    EXPECT_EQ(log->calls["dieevent"], 1);
}

}  // namespace
}  // namespace game
