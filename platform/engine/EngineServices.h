// Registers the engine's component classes (colliders, renderers, widgets...)
// and its per-scene services (physics, navigation, interface, tweens, audio)
// with the interface's overlay builder. The executable and the test main call
// it once at start-up, before registerGameComponents(); calling it again does
// nothing.
#pragma once

#include <memory>

namespace sl {

class Scene;
class SceneService;

void registerEngineServices();

// Factories of services whose classes live in their source files.
std::unique_ptr<SceneService> makeTweenRunner(Scene& scene);
std::unique_ptr<SceneService> makeAudioService(Scene& scene);

}  // namespace sl
