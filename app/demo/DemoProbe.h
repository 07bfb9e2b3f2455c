// A small component for the example scene: counts its ticks, runs a timed
// routine and a delayed call, and follows a target. Scenario scripts read its
// fields through the dump to check the frame loop end to end.
#pragma once

#include "platform/scene/Component.h"

namespace sl::demo {

class DemoProbe : public Component {
    SL_COMPONENT(DemoProbe)
public:
    // Authored.
    float spinSpeed = 90.0f;  // degrees per second about y
    float timerSeconds = 0.5f;
    Ref<GameObject> target;
    // Run-time.
    int frames = 0;
    int fixedTicks = 0;
    int bumps = 0;
    bool timerDone = false;
    bool started = false;
    std::string targetName;

    static inline int liveCount = 0;

    void awake() override { ++liveCount; }
    void onDestroy() override { --liveCount; }
    void start() override;
    void update() override;
    void fixedUpdate() override { ++fixedTicks; }
    void Bump() { ++bumps; }
    void BumpBy(int n) { bumps += n; }
    Routine Timer();
};

}  // namespace sl::demo
