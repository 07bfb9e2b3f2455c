// Scenes by build index, loaded whole.
//
// The build list is assets/scenes/build.json (["scenes/loading", "scenes/game"]).
// loadScene replaces every object of the running scene at the end of the
// current frame with a fresh Scene (fresh physics world; static fields survive).
// loadSceneAsync advances over the following frames (progress 0.3, 0.6, 0.9)
// and, while allowSceneActivation is false, holds at 0.9; once allowed, the
// switch happens at the end of that frame and progress reads 1.
//
// The outer loop: SceneManager::frame runs the active scene's frame
// (Scene::runFrame) and then performs a due scene switch.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace sl {

class Scene;

struct SceneLoadOperation {
    int buildIndex = -1;
    float progress = 0.0f;
    bool isDone = false;
    bool allowSceneActivation = true;
    bool succeeded = false;           // set with isDone; on failure the running scene stays
    std::vector<std::string> errors;  // why it failed, naming the file
};

namespace SceneManager {

void setBuildList(std::vector<std::string> addresses);
const std::vector<std::string>& buildList();
int sceneCount();

Scene* activeScene();
int activeBuildIndex();
// Replaces the running scene at the end of the frame (at once when none runs).
// False for an index outside the build list.
bool loadScene(int buildIndex);
std::shared_ptr<SceneLoadOperation> loadSceneAsync(int buildIndex);
// Loads a scene template by address instead of a build index (tests, tools).
bool loadSceneByAddress(const std::string& address);

void frame(float frameSeconds, const std::function<void(Scene&)>& draw = {});
// Destroys the running scene and forgets pending loads.
void shutdown();

}  // namespace SceneManager
}  // namespace sl
