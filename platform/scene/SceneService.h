// A per-scene engine service (physics world, navigation crowd, audio...).
//
// Each Scene creates one instance of every registered service type when it is
// constructed, so a reloaded scene starts with a fresh physics world. The frame
// loop calls the hooks at fixed points of Scene::runFrame.
#pragma once

#include <functional>
#include <memory>
#include <vector>

namespace sl {

class Scene;

class SceneService {
public:
    virtual ~SceneService() = default;
    // After the components' physics ticks of one fixed step: step the world and report contacts.
    virtual void physicsStep(float /*dt*/) {}
    // Before the frame ticks (navigation agents move here, so game code may turn them after).
    virtual void beforeFrameTicks(float /*dt*/) {}
    // After the frame ticks, before timed routines.
    virtual void afterFrameTicks(float /*dt*/) {}
    // After destroyed objects are gone, at the very end of the frame.
    virtual void endOfFrame() {}
};

using ServiceFactory = std::function<std::unique_ptr<SceneService>(Scene&)>;

// Registers a service type for every scene created afterwards (the list is in
// registerEngineServices). `order` sorts the hooks.
void registerSceneService(int order, ServiceFactory factory);
const std::vector<std::pair<int, ServiceFactory>>& sceneServiceFactories();

}  // namespace sl
