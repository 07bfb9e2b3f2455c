// Asynchronous loading of object templates by address.
//
// loadAsync returns at once; the frame loop advances the operation (pump, at
// the start of every frame) and delivers the completion notice on the main
// loop, so a script run gives the same frames on every machine: the file is
// found in the first frame after the request (progress 0.5) and parsed and
// validated in the second (progress 1, done, notice).
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Math.h"

namespace sl {

class GameObject;
class Scene;
class Template;
class Transform;

class AssetOperation {
public:
    std::string address;
    float progress = 0.0f;
    bool isDone = false;
    bool succeeded = false;
    std::vector<std::string> errors;
    std::shared_ptr<Template> result;
    // Called once, on the main loop, when the operation is done (success or failure).
    std::function<void(AssetOperation&)> completed;

    // Instantiates the loaded template; nullptr when it failed or is not done.
    GameObject* instantiate(Scene& scene, Transform* parent, std::optional<Vec3> position = {},
                            std::optional<Quat> rotation = {}) const;

private:
    friend struct AssetLoaderAccess;
    int stage_ = 0;
    bool notified_ = false;
};

namespace AssetLoader {

std::shared_ptr<AssetOperation> loadAsync(const std::string& address);
// Advances pending operations and delivers completion notices. Called by the frame loop.
void pump();
// Releases a loaded template (drops that address from the cache; other cached
// templates and the instances stay).
void release(const std::shared_ptr<AssetOperation>& operation);
// Destroys an instance made from a loaded template.
void releaseInstance(GameObject* instance);
size_t pendingCount();
// Drops every pending operation (scene reload).
void reset();

}  // namespace AssetLoader
}  // namespace sl
