// The engine's mutable state for one session: clock, frame pacing, screen,
// input, random source, physics settings, the overlay builder and the
// interface's projection hook.
//
// The executable (and the test main, once per test) creates one and installs
// it with UseEngine; every Scene keeps the context it was made in and runs its
// frames in it. The static facades (Time, Input, Screen, Random, ...) read the
// installed context, so game code keeps writing `Time::deltaTime()`.
// Registration tables (component classes, scene services) are not state: they
// are filled once by registerEngineServices() / registerGameComponents().
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "platform/core/Math.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/render/DrawList2D.h"

namespace sl {

class PhysicsSettings;
namespace ui {
struct ScreenPoint;
class TextLayoutCache;
}

class EngineContext {
public:
    EngineContext();
    ~EngineContext();
    EngineContext(const EngineContext&) = delete;
    EngineContext& operator=(const EngineContext&) = delete;

    // The installed context. Code that runs before any is installed (a tool, a
    // benchmark) gets a context of its own made on first use.
    static EngineContext& current();

    // Never the same for two contexts of one process, even when a new one
    // takes a freed one's address: a "once per frame" mark keyed by (id,
    // frameCount) stays sound across sessions and tests.
    const std::uint64_t id;

    TimeState time;
    ApplicationState application;
    ScreenState screen;
    InputState input;
    RandomState random;
    // Set from the registered default (registerEngineServices) at creation.
    OverlayBuilder overlay;
    std::function<std::optional<ui::ScreenPoint>(const Vec3& world)> worldToScreen;

    // Read on first use from the asset folder's settings/physics.json.
    PhysicsSettings& physics();
    // The interface's text layouts, kept between overlay builds.
    ui::TextLayoutCache& textLayouts();

private:
    std::unique_ptr<PhysicsSettings> physics_;
    std::unique_ptr<ui::TextLayoutCache> textLayouts_;
};

// Installs a context for the lifetime of the guard, then puts back the one
// installed before.
class UseEngine {
public:
    explicit UseEngine(EngineContext& context);
    ~UseEngine();
    UseEngine(const UseEngine&) = delete;
    UseEngine& operator=(const UseEngine&) = delete;

private:
    EngineContext* previous_;
};

// The overlay builder every new context starts with (the interface's).
void setDefaultOverlayBuilder(OverlayBuilder builder);

}  // namespace sl
