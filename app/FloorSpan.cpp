/*
 * Walks the transform tree and widens one lo..hi range over the floors it meets.
 */
#include "app/FloorSpan.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"

namespace sl::app {

namespace {

void widen(const Transform& t, float& lo, float& hi) {
    // Returning here skips the whole subtree, since nothing below an inactive object is active.
    if (!t.gameObject().activeInHierarchy()) return;
    if (t.gameObject().tag == "walk") {
        const float half = 0.5f * std::abs(t.lossyScale().x);
        // A floor at x = 5 with scale 4 has half = 2 and covers 3 to 7.
        lo = std::min(lo, t.position().x - half);
        hi = std::max(hi, t.position().x + half);
    }
    for (const Transform* child : t.children()) widen(*child, lo, hi);
}

}  // namespace

bool floorSpan(Scene& scene, float& lo, float& hi) {
    // The range starts inverted, so the first floor sets both ends and lo > hi afterwards means
    // none was found.
    lo = 1e9f, hi = -1e9f;
    for (Transform* root : scene.roots()) widen(*root, lo, hi);
    if (lo <= hi) return true;
    lo = 0.0f, hi = 20.0f;
    return false;
}

}  // namespace sl::app
