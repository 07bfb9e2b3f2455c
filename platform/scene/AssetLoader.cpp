/*
 * Keeps a list of requested loads and moves each one step per pump: first the file is looked up,
 * then the template is parsed through Assets. A failure at either step ends the operation with its
 * errors filled in. Finished operations are notified in the same pump and then leave the list,
 * while callers keep theirs through the shared pointer.
 */
#include "platform/scene/AssetLoader.h"

#include <filesystem>

#include "platform/core/Log.h"
#include "platform/core/Reasons.h"
#include "platform/scene/Assets.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Template.h"

namespace sl {

// Gives pump the operation's private progress state without making it public.
struct AssetLoaderAccess {
    static int& stage(AssetOperation& op) { return op.stage_; }
    static bool& notified(AssetOperation& op) { return op.notified_; }
};

GameObject* AssetOperation::instantiate(Scene& scene, Transform* parent, std::optional<Vec3> position,
                                        std::optional<Quat> rotation) const {
    if (!isDone || !succeeded || !result) return nullptr;
    return result->instantiate(scene, parent, position, rotation);
}

namespace AssetLoader {
namespace {
std::vector<std::shared_ptr<AssetOperation>>& pending() {
    static std::vector<std::shared_ptr<AssetOperation>> list;
    return list;
}
}  // namespace

std::shared_ptr<AssetOperation> loadAsync(const std::string& address) {
    auto op = std::make_shared<AssetOperation>();
    op->address = address;
    pending().push_back(op);
    return op;
}

void pump() {
    // The copy also shares ownership, so a notice that calls reset() can't free an operation still
    // being walked.
    auto list = pending();  // completion notices may start new loads
    for (auto& op : list) {
        int& stage = AssetLoaderAccess::stage(*op);
        if (stage == 0) {
            auto file = Assets::fileOf(op->address);
            std::error_code ec;
            if (!file || !std::filesystem::is_regular_file(*file, ec)) {
                op->errors.push_back("no asset at address '" + op->address + "'" +
                                     (file ? " (no file " + file->string() + ")" : ""));
                // Being done already, a missing file is reported in this same pump and never
                // reaches the parsing stage.
                op->isDone = true;
            } else {
                op->progress = 0.5f;
                stage = 1;
            }
        } else if (stage == 1) {
            op->result = Assets::loadTemplate(op->address, &op->errors);
            op->succeeded = op->result != nullptr;
            op->isDone = true;
        }
        if (op->isDone && !AssetLoaderAccess::notified(*op)) {
            op->progress = 1.0f;
            // Set before the callback runs, so a pump called from inside the notice doesn't
            // deliver it again.
            AssetLoaderAccess::notified(*op) = true;
            if (!op->succeeded) log::error("loading '" + op->address + "' failed: " + summary(op->errors));
            if (op->completed) op->completed(*op);
        }
    }
    // Works on the live list, not the copy: loads requested by a notice aren't done yet and stay
    // for the next pump.
    std::erase_if(pending(), [](const std::shared_ptr<AssetOperation>& op) { return op->isDone; });
}

void release(const std::shared_ptr<AssetOperation>& operation) {
    if (!operation) return;
    // Drops only this operation's share; the template lives on while anything else holds it.
    operation->result.reset();
    // Only this template goes: the game scene and the shared templates stay
    // parsed for the next level.
    Assets::dropFromCache(operation->address);
}

void releaseInstance(GameObject* instance) { GameObject::destroy(instance); }
size_t pendingCount() { return pending().size(); }
void reset() { pending().clear(); }

}  // namespace AssetLoader
}  // namespace sl
