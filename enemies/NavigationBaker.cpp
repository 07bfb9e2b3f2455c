/*
 * Switches the whole agent group off when the level starts and lets a routine switch it on again
 * after a short wait.
 */
#include "enemies/NavigationBaker.h"

#include "platform/scene/Instance.h"

namespace game {

SL_REGISTER(NavigationBaker) {
    c.field("surfaces", &NavigationBaker::surfaces);
    c.field("AllAgents", &NavigationBaker::AllAgents);
    c.op("mesh", &NavigationBaker::mesh);
}

void NavigationBaker::awake() { sl::registerInstance(instance, this); }

void NavigationBaker::start() {
    if (!AllAgents) return;
    AllAgents->setActive(false);
    startRoutine(releaseAgents());
}

sl::Routine NavigationBaker::releaseAgents() {
    co_await sl::wait(0.001f);
    // Tested again because the reference may have changed during the wait.
    if (AllAgents) AllAgents->setActive(true);
}

void NavigationBaker::mesh() {
    for (auto& s : surfaces) (void)s;
}

}  // namespace game
