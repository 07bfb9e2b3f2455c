// Frame order, first frames, timed routines, delayed calls and the time scale.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/scene/Component.h"
#include "support/SceneFixture.h"

namespace sl {

// Records every call the engine makes, tagged with the frame number.
class Recorder : public Component {
    // Entries tied to a frame take the form "name@frame"; creation, enabling, disabling and
    // destruction are logged without a number because they can happen between frames.
    SL_COMPONENT(Recorder)
public:
    // Shared by all recorders and kept after they are gone, so the "destroy" entry can still be
    // read.
    static inline std::vector<std::string> log;
    // Tests set this before they start the routine that waits on it.
    float waitSeconds = 0.3f;
    bool routineDone = false;
    int delayedCalls = 0;

    void awake() override { log.push_back("awake"); }
    void onEnable() override { log.push_back("enable"); }
    void start() override { log.push_back("start@" + std::to_string(Time::frameCount())); }
    void fixedUpdate() override { log.push_back("physics@" + std::to_string(Time::frameCount())); }
    void update() override { log.push_back("frame@" + std::to_string(Time::frameCount())); }
    void lateUpdate() override { log.push_back("late@" + std::to_string(Time::frameCount())); }
    void onDisable() override { log.push_back("disable"); }
    void onDestroy() override { log.push_back("destroy"); }
    void Delayed() { ++delayedCalls; }

    // Never returns by itself. The wait comes first, so nothing is logged at the moment it is
    // started.
    Routine EveryFrame() {
        for (;;) {
            co_await nextFrame();
            log.push_back("routine@" + std::to_string(Time::frameCount()));
        }
    }
    // The flag is set only if the routine gets past its wait, which tells a finished routine from
    // a dropped one.
    Routine WaitThenFlag() {
        co_await wait(waitSeconds);
        routineDone = true;
    }
};

// Makes the two operations reachable by name, as invoke() and startRoutine() need when given a
// string. One returns nothing and the other a Routine, a difference the test of starting by name
// relies on.
SL_REGISTER(Recorder) {
    c.field("waitSeconds", &Recorder::waitSeconds);
    c.field("routineDone", &Recorder::routineDone);
    c.op("Delayed", &Recorder::Delayed);
    c.op("WaitThenFlag", &Recorder::WaitThenFlag);
}

namespace {

class Lifecycle : public test::SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        // The log is static and would otherwise still hold the entries of the previous test.
        Recorder::log.clear();
    }
    // Picks the entries of one frame in call order and strips their suffix. The "@" belongs to the
    // match, so frame 2 does not pick up "late@12", and entries without a number are left out.
    std::vector<std::string> entriesOfFrame(long frame) {
        std::vector<std::string> out;
        const std::string suffix = "@" + std::to_string(frame);
        for (auto& e : Recorder::log)
            if (e.size() > suffix.size() && e.compare(e.size() - suffix.size(), suffix.size(), suffix) == 0)
                out.push_back(e.substr(0, e.size() - suffix.size()));
        return out;
    }
};

TEST_F(Lifecycle, OneFrameRunsPhysicsThenFrameThenRoutinesThenLate) {
    auto& r = object("A").addComponent<Recorder>();
    frames(1);  // frame 1: start
    // Started after frame 1, so its first entry falls in frame 2, the frame being examined.
    r.startRoutine(r.EveryFrame());
    frames(1);  // frame 2: 0.05 s of game time holds two physics ticks... one new (0.04)
    EXPECT_EQ(entriesOfFrame(2), (std::vector<std::string>{"physics", "frame", "routine", "late"}));
}

TEST_F(Lifecycle, CreationEnableThenFirstFrameOnTheNextFrame) {
    object("A").addComponent<Recorder>();
    // Both calls run inside addComponent, before any frame.
    EXPECT_EQ(Recorder::log, (std::vector<std::string>{"awake", "enable"}));
    frames(1);
    // Index 2 is the first entry after creation, so start also comes before the first physics tick
    // and update.
    EXPECT_EQ(Recorder::log[2], "start@1");
}

TEST_F(Lifecycle, InactiveObjectIsCreatedOnFirstActivationAndStartsTheFrameAfter) {
    auto& o = object("A");
    o.setActive(false);
    o.addComponent<Recorder>();
    frames(2);
    EXPECT_TRUE(Recorder::log.empty());
    // Wakes the component immediately; start waits for the next frame, which is the third.
    o.setActive(true);
    EXPECT_EQ(Recorder::log, (std::vector<std::string>{"awake", "enable"}));
    frames(1);
    EXPECT_EQ(Recorder::log[2], "start@3");
}

// Long-inactive parts of a level (pools, spare boss candidates) must start
// on the frame after their parent is activated, however many frames later,
// and so must one deactivated before its first frame.
TEST_F(Lifecycle, ComponentsUnderAnInactiveParentStartTheFrameAfterItIsActivated) {
    auto& pool = object("Pool");
    pool.setActive(false);
    object("Bullet", &pool.transform()).addComponent<Recorder>();
    auto& spare = object("Spare");
    object("Boss", &spare.transform()).addComponent<Recorder>();  // woken now
    spare.setActive(false);                                        // and put away before its first frame
    frames(5);
    // All three entries come from the boss. The bullet was added under an inactive parent, so it
    // has not even been woken.
    EXPECT_EQ(Recorder::log, (std::vector<std::string>{"awake", "enable", "disable"}));
    pool.setActive(true);
    spare.setActive(true);
    frames(1);
    // One start from each object, both in frame 6.
    EXPECT_EQ(std::count(Recorder::log.begin(), Recorder::log.end(), "start@6"), 2);
}

TEST_F(Lifecycle, DisabledComponentGetsNoTicksAndNoFirstFrame) {
    auto& r = object("A").addComponent<Recorder>();
    // Switched off before any frame, so start is still owed and comes only once the component is
    // enabled again.
    r.setEnabled(false);
    frames(3);
    EXPECT_EQ(Recorder::log, (std::vector<std::string>{"awake", "enable", "disable"}));
    r.setEnabled(true);
    frames(1);
    // Frame 4 ends at 0.1 s of game time: physics ticks at 0.08 and 0.10.
    EXPECT_EQ(entriesOfFrame(4), (std::vector<std::string>{"start", "physics", "physics", "frame", "late"}));
}

TEST_F(Lifecycle, PhysicsTicksFollowScaledTime) {
    auto& r = object("A").addComponent<Recorder>();
    // Keeps the first frame's tick out of the count. At 0.025 s a frame it covers the tick at
    // 0.02, and the next 40 frames reach 1.025 s, which holds ticks 2 to 51.
    frames(1);
    Recorder::log.clear();
    frames(40);  // one second of game time: 50 ticks of 0.02 s
    // Searching back from position 0 matches only at the start of the entry.
    auto ticks = std::count_if(Recorder::log.begin(), Recorder::log.end(),
                               [](const std::string& e) { return e.rfind("physics", 0) == 0; });
    EXPECT_EQ(ticks, 50);
    Time::timeScale() = 0;
    Recorder::log.clear();
    // Frames still run at scale zero but add no game time, so no tick falls due.
    frames(10);
    ticks = std::count_if(Recorder::log.begin(), Recorder::log.end(),
                          [](const std::string& e) { return e.rfind("physics", 0) == 0; });
    EXPECT_EQ(ticks, 0);
    (void)r;
}

TEST_F(Lifecycle, WaitEndsAfterItsGameTimeAndFreezesAtTimeScaleZero) {
    auto& r = object("A").addComponent<Recorder>();
    r.waitSeconds = 0.3f;
    r.startRoutine(r.WaitThenFlag());
    // 11 * 0.025 = 0.275 s, one frame short of the wait.
    frames(11);
    EXPECT_FALSE(r.routineDone);
    Time::timeScale() = 0;
    // Would be 2.5 s at normal speed, far beyond the 0.025 s that remain.
    frames(100);
    EXPECT_FALSE(r.routineDone) << "a wait must not advance while time is frozen";
    Time::timeScale() = 1;
    frames(1);
    EXPECT_TRUE(r.routineDone) << "12 frames of 1/40 s complete a 0.3 s wait";
}

TEST_F(Lifecycle, DelayedCallRunsOnceAfterItsDelayAndFreezesAtTimeScaleZero) {
    auto& r = object("A").addComponent<Recorder>();
    r.invoke("Delayed", 0.5f);
    EXPECT_TRUE(r.isInvoking("Delayed"));
    // Half of the delay: 10 * 0.025 = 0.25 s. The 50 frozen frames add nothing, and the 10 after
    // them complete the 0.5 s.
    frames(10);
    Time::timeScale() = 0;
    frames(50);
    EXPECT_EQ(r.delayedCalls, 0);
    Time::timeScale() = 1;
    frames(10);
    EXPECT_EQ(r.delayedCalls, 1);
    // Another second, twice the delay, would reveal a call that repeats.
    frames(40);
    EXPECT_EQ(r.delayedCalls, 1);
    EXPECT_FALSE(r.isInvoking("Delayed"));
}

TEST_F(Lifecycle, RoutinesEndWhenTheObjectBecomesInactiveButNotOnDisable) {
    auto& parent = object("Parent");
    auto& r = object("Child", &parent.transform()).addComponent<Recorder>();
    // Four frames of 0.025 s; the five run below leave one to spare.
    r.waitSeconds = 0.1f;
    r.startRoutine(r.WaitThenFlag());
    r.setEnabled(false);
    frames(5);
    EXPECT_TRUE(r.routineDone) << "disabling a component keeps its routines";

    // Resets the flag that the first half of the test set, so only the second routine could set it
    // again.
    r.routineDone = false;
    r.setEnabled(true);
    r.startRoutine(r.WaitThenFlag());
    parent.setActive(false);  // deactivating an ancestor ends the child's routines
    parent.setActive(true);
    // Long enough for the wait to finish had the routine merely been paused; reactivating does not
    // bring it back.
    frames(10);
    EXPECT_FALSE(r.routineDone);
    // The routine is removed from the scene, not left stalled in it.
    EXPECT_EQ(scene->routineCount(), 0u);
}

TEST_F(Lifecycle, RoutineStartedByNameThroughTheRegistry) {
    auto& r = object("A").addComponent<Recorder>();
    r.waitSeconds = 0.05f;
    EXPECT_TRUE(r.startRoutine("WaitThenFlag"));
    // Registered, but it returns no Routine, so it is refused just like an unknown name.
    EXPECT_FALSE(r.startRoutine("Delayed")) << "an operation that is not a routine";
    EXPECT_FALSE(r.startRoutine("Missing"));
    frames(3);
    EXPECT_TRUE(r.routineDone);
}

TEST_F(Lifecycle, DestroyTakesEffectAtTheEndOfTheFrame) {
    auto& parent = object("Parent");
    auto& child = object("Child", &parent.transform());
    auto& r = child.addComponent<Recorder>();
    Ref<GameObject> refParent(&parent), refChild(&child);
    Ref<Recorder> refComponent(&r);
    // Names only the parent; its child and the child's component go with it.
    GameObject::destroy(&parent);
    EXPECT_TRUE(refParent) << "still there until the frame ends";
    frames(1);
    EXPECT_FALSE(refParent);
    EXPECT_FALSE(refChild);
    EXPECT_FALSE(refComponent);
    // A Ref to a destroyed component hands out null, not the old address.
    EXPECT_EQ(refComponent.get(), nullptr);
    // Destruction is the last thing logged, after the frame's own calls.
    EXPECT_EQ(Recorder::log.back(), "destroy");
    EXPECT_EQ(scene->objectCount(), 0u);
}

TEST_F(Lifecycle, DelayedDestroyWaitsGameTime) {
    auto& o = object("A");
    Ref<GameObject> ref(&o);
    GameObject::destroy(&o, 2.5f);
    // 2.5 s is 100 frames of 0.025 s, so after 99 the object must remain, and the next one removes
    // it.
    frames(99);
    EXPECT_TRUE(ref);
    frames(1);
    EXPECT_FALSE(ref);
}

TEST_F(Lifecycle, DestroyingOneComponentKeepsItsObject) {
    auto& o = object("A");
    auto& r = o.addComponent<Recorder>();
    Ref<Recorder> ref(&r);
    // Takes the component alone, so the reference to its object can still be used after the frame.
    Component::destroy(&r);
    frames(1);
    EXPECT_FALSE(ref);
    EXPECT_EQ(o.getComponent<Recorder>(), nullptr);
    EXPECT_EQ(o.name, "A");
}

}  // namespace
}  // namespace sl
