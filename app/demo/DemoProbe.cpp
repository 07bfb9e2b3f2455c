/*
 * Gives a scene state that can be watched from outside. start raises a flag and sets two things
 * going with the same delay, a routine that ends by setting timerDone and a call of Bump by name,
 * while update counts, spins and copies the target's name.
 */
#include "app/demo/DemoProbe.h"

#include "platform/core/Time.h"

namespace sl::demo {

SL_REGISTER(DemoProbe) {
    c.field("spinSpeed", &DemoProbe::spinSpeed);
    c.field("timerSeconds", &DemoProbe::timerSeconds);
    c.field("target", &DemoProbe::target);
    c.field("frames", &DemoProbe::frames);
    c.field("fixedTicks", &DemoProbe::fixedTicks);
    c.field("bumps", &DemoProbe::bumps);
    c.field("timerDone", &DemoProbe::timerDone);
    c.field("started", &DemoProbe::started);
    c.field("targetName", &DemoProbe::targetName);
    c.staticField("liveCount", &DemoProbe::liveCount);
    c.op("Bump", &DemoProbe::Bump);
    c.op("BumpBy", &DemoProbe::BumpBy);
    c.op("Timer", &DemoProbe::Timer);
}

void DemoProbe::start() {
    started = true;
    startRoutine(Timer());
    invoke("Bump", timerSeconds);
}

void DemoProbe::update() {
    ++frames;
    // Scaled by the frame time, so 90 degrees per second turns 2.25 degrees in a 1/40 s frame.
    transform().rotate({0, spinSpeed * Time::deltaTime(), 0});
    targetName = target ? target->name : "";
}

Routine DemoProbe::Timer() {
    co_await wait(timerSeconds);
    timerDone = true;
}

}  // namespace sl::demo
