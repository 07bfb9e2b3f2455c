#include "platform/render/RenderQueue.h"

#include <algorithm>
#include <tuple>

namespace sl {

void RenderQueue::clear() {
    opaque_.clear();
    translucent_.clear();
    ordered_.clear();
    batches_.clear();
    opaqueBatches_ = 0;
}

void RenderQueue::add(const DrawItem& item) {
    auto& list = item.color.a < 1.0f ? translucent_ : opaque_;
    list.push_back(item);
    list.back().order = std::uint32_t(list.size());
}

// The sorts break ties by arrival, which keeps them stable without the
// buffer std::stable_sort asks for on every call.
void RenderQueue::finish() {
    auto key = [](const DrawItem& d) { return std::make_tuple(int(d.shader), d.texture, d.mesh); };
    // Within a batch near to far by each item's farthest point, so the depth
    // test rejects hidden pixels early, and a floor that shares its mesh with
    // the crates on it comes after them.
    std::sort(opaque_.begin(), opaque_.end(), [&](const DrawItem& a, const DrawItem& b) {
        auto ka = key(a), kb = key(b);
        if (ka != kb) return ka < kb;
        const float fa = a.viewDistance + a.radius, fb = b.viewDistance + b.radius;
        return fa != fb ? fa < fb : a.order < b.order;
    });
    std::sort(translucent_.begin(), translucent_.end(), [](const DrawItem& a, const DrawItem& b) {
        return a.viewDistance != b.viewDistance ? a.viewDistance > b.viewDistance : a.order < b.order;
    });
    ordered_ = opaque_;
    for (size_t i = 0; i < ordered_.size();) {
        size_t j = i + 1;
        while (j < ordered_.size() && key(ordered_[j]) == key(ordered_[i])) ++j;
        float radius = 0;
        for (size_t k = i; k < j; ++k) radius = std::max(radius, ordered_[k].radius);
        batches_.push_back({ordered_[i].mesh, ordered_[i].shader, ordered_[i].texture, std::uint32_t(i),
                            std::uint32_t(j - i), false, radius});
        i = j;
    }
    // Ties keep the batches' order (first indexes grow with it).
    std::sort(batches_.begin(), batches_.end(), [](const DrawBatch& a, const DrawBatch& b) {
        return a.radius != b.radius ? a.radius < b.radius : a.first < b.first;
    });
    opaqueBatches_ = batches_.size();
    for (const auto& t : translucent_) {
        batches_.push_back({t.mesh, t.shader, t.texture, std::uint32_t(ordered_.size()), 1, true, t.radius});
        ordered_.push_back(t);
    }
}

}  // namespace sl
