/*
 * Keeps one pointer to the installed context; the free accessors at the end read it through
 * current() on each call, so a reference they return belongs to the context installed at that
 * moment. UseEngine guards swap the pointer and put it back, so nested guards must end in reverse
 * order of creation. Physics settings and text layouts are built on first request.
 */
#include "platform/engine/EngineContext.h"

#include "platform/physics/PhysicsSettings.h"
#include "platform/ui/TextLayoutCache.h"
#include "platform/ui/WorldProjection.h"

namespace sl {

namespace {
EngineContext* gInstalled = nullptr;
std::uint64_t gLastId = 0;

// A function-local static, so it is already constructed when another file's static initialiser
// makes a context.
OverlayBuilder& defaultOverlay() {
    static OverlayBuilder builder;
    return builder;
}
}  // namespace

// Ids start at 1, and each context copies the default builder as it is at this moment.
EngineContext::EngineContext() : id(++gLastId), overlay(defaultOverlay()) { Random::seed(random, 1); }
EngineContext::~EngineContext() = default;

EngineContext& EngineContext::current() {
    if (gInstalled) return *gInstalled;
    static EngineContext fallback;
    return fallback;
}

PhysicsSettings& EngineContext::physics() {
    if (!physics_) {
        physics_ = std::make_unique<PhysicsSettings>();
        physics_->resetToDefaults();
        physics_->load(PhysicsSettings::defaultPath());
    }
    return *physics_;
}

ui::TextLayoutCache& EngineContext::textLayouts() {
    if (!textLayouts_) textLayouts_ = std::make_unique<ui::TextLayoutCache>();
    return *textLayouts_;
}

UseEngine::UseEngine(EngineContext& context) : previous_(gInstalled) { gInstalled = &context; }
UseEngine::~UseEngine() { gInstalled = previous_; }

void setDefaultOverlayBuilder(OverlayBuilder builder) { defaultOverlay() = std::move(builder); }

TimeState& timeState() { return EngineContext::current().time; }
ApplicationState& applicationState() { return EngineContext::current().application; }
ScreenState& screenState() { return EngineContext::current().screen; }
InputState& inputState() { return EngineContext::current().input; }
RandomState& randomState() { return EngineContext::current().random; }
ui::WorldToScreen& ui::WorldProjection::worldToScreen() { return EngineContext::current().worldToScreen; }

}  // namespace sl
