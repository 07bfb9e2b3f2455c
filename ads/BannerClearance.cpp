/*
 * Each late tick converts the banner room from pixels to canvas units and passes it to apply(),
 * which shifts every pinned child by the difference from its recorded share, so repeated ticks do
 * not add up.
 */
#include "ads/BannerClearance.h"

#include <algorithm>

#include "platform/services/Ads.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace game {

SL_REGISTER(BannerClearance) {
    c.field("applied", &BannerClearance::applied);
}

void BannerClearance::lateUpdate() {
    float pixels = sl::Ads::service().bottomBannerRoom();
    auto* canvas = gameObject().getComponent<sl::Canvas>();
    // Room of 120 pixels at a scale factor of 2 gives 60 units.
    const float scale = canvas ? canvas->scaleFactor() : 1.0f;
    apply(pixels > 0 && scale > 0 ? pixels / scale : 0.0f);
}

void BannerClearance::onDisable() { apply(0); }

void BannerClearance::apply(float height) {
    std::erase_if(moved_, [](const Moved& m) { return !m.rect; });
    for (sl::Transform* child : transform().children()) {
        auto* r = child->gameObject().getComponent<sl::RectTransform>();
        if (!r || r->anchorMin.y != 0 || r->anchorMax.y != 0) continue;
        auto it = std::find_if(moved_.begin(), moved_.end(), [r](const Moved& m) { return m.rect.get() == r; });
        if (it == moved_.end()) it = moved_.insert(moved_.end(), Moved{sl::Ref<sl::RectTransform>(r), 0.0f});
        // A child already raised by 50 moves 10 for a height of 60, and back by 50 for 0.
        r->anchoredPosition.y += height - it->by;
        it->by = height;
    }
    applied = height;
}

}  // namespace game
