/*
 * Carries a component's enabled state and forwards its routines, delayed calls and destruction to
 * the scene of its owner, which does the scheduling. Operations called by name are looked up in
 * the class's registered information instead and run at once on this component.
 */
#include "platform/scene/Component.h"

#include "platform/core/Log.h"
#include "platform/scene/Scene.h"

namespace sl {

Component::~Component() = default;

void Component::setEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // Queued before the checks below, so a component enabled under an inactive owner is still a
    // candidate for starting.
    if (enabled && owner_ && !started_) owner_->scene().startCandidates_.push_back(this);
    if (!owner_ || !owner_->activeInHierarchy() || !awoken_) return;
    if (enabled && !enableSent_) {
        // The flag changes before the callback runs, so if onEnable() disables the component
        // again, the nested call sees it set and sends the matching onDisable().
        enableSent_ = true;
        onEnable();
    } else if (!enabled && enableSent_) {
        enableSent_ = false;
        onDisable();
    }
}

void Component::startRoutine(Routine routine) {
    if (!routine.valid()) return;
    if (!owner_ || !owner_->activeInHierarchy()) {
        log::warning("routine not started: '" + owner_->path() + "' is inactive");
        return;
    }
    owner_->scene().addRoutine(*this, routine.release());
}

// Refuses operations not registered as routines. The error text is dropped here, whereas call()
// logs it.
bool Component::startRoutine(const std::string& name) {
    const OperationInfo* op = classInfo().operation(name);
    if (!op || !op->isRoutine) return false;
    std::string err;
    return op->call(*this, Json::array(), err);
}

void Component::stopAllRoutines() { owner_->scene().stopRoutines(*this); }

void Component::invoke(const std::string& name, float delaySeconds) {
    owner_->scene().addDelayedCall(*this, name, delaySeconds);
}
void Component::cancelInvoke(const std::string& name) { owner_->scene().cancelDelayedCalls(*this, &name); }
void Component::cancelInvoke() { owner_->scene().cancelDelayedCalls(*this, nullptr); }
bool Component::isInvoking(const std::string& name) const { return owner_->scene().hasDelayedCall(*this, name); }

bool Component::call(const std::string& operation) {
    static const Json kNoArguments = Json::array();
    return call(operation, kNoArguments);
}

// An unknown operation returns false without a log entry; a known one that fails also logs a
// warning.
bool Component::call(const std::string& operation, const Json& args) {
    const OperationInfo* op = classInfo().operation(operation);
    if (!op) return false;
    std::string err;
    if (!op->call(*this, args, err)) {
        log::warning(classInfo().name + "." + operation + " on '" + owner_->path() + "': " + err);
        return false;
    }
    return true;
}

void Component::destroy(Component* component) {
    if (component && component->owner_) component->owner_->scene().queueDestroy(*component);
}

}  // namespace sl
