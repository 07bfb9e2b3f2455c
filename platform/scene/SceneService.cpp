/*
 * Keeps a process-wide list of service factories, sorted by order, for scenes to read.
 */
#include "platform/scene/SceneService.h"

#include <algorithm>

namespace sl {

namespace {
std::vector<std::pair<int, ServiceFactory>>& factories() {
    static std::vector<std::pair<int, ServiceFactory>> list;
    return list;
}
}  // namespace

void registerSceneService(int order, ServiceFactory factory) {
    auto& list = factories();
    list.emplace_back(order, std::move(factory));
    // Stable, so equal orders keep registration order: 20, 10, 20 becomes 10, first 20, second 20.
    std::stable_sort(list.begin(), list.end(), [](auto& a, auto& b) { return a.first < b.first; });
}

const std::vector<std::pair<int, ServiceFactory>>& sceneServiceFactories() { return factories(); }

}  // namespace sl
