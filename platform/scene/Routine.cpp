/*
 * Records on a suspending routine's promise when it may go on; Scene::runRoutines reads these
 * marks each frame to decide whether to resume it.
 */
#include "platform/scene/Routine.h"

#include "platform/core/Time.h"

namespace sl {

void WaitSeconds::await_suspend(Routine::Handle h) const noexcept {
    auto& p = h.promise();
    p.waitingTime = true;
    p.resumeAt = Time::time() + double(seconds);
    p.suspendedFrame = Time::frameCount();
}

void NextFrame::await_suspend(Routine::Handle h) const noexcept {
    auto& p = h.promise();
    p.waitingTime = false;
    p.suspendedFrame = Time::frameCount();
}

}  // namespace sl
