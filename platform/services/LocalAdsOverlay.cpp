/*
 * Each frame the state of the local ads service is copied onto widgets made from a template.
 * beforeFrameTicks() first advances the service, at most once per frame across all scenes, and
 * then sync() shows, hides and fills the cards, calling build() when there is first something to
 * show. Control flows back only through the close button, which calls close() on the service. If
 * the template doesn't load, ads go on running without a picture.
 */
#include "platform/services/LocalAdsOverlay.h"

#include <cmath>
#include <cstdint>

#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/engine/EngineContext.h"
#include "platform/scene/Assets.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Template.h"
#include "platform/services/LocalAds.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/TextGraphic.h"

namespace sl {

namespace {

// Walks the path one name at a time: "Card/Close" finds Card, then Close below it. A null start or
// a missing step gives null, which setText() and setActive() accept.
GameObject* child(GameObject* from, const char* path) {
    Transform* t = from ? &from->transform() : nullptr;
    std::string rest = path;
    while (t && !rest.empty()) {
        const auto slash = rest.find('/');
        t = t->find(rest.substr(0, slash));
        rest = slash == std::string::npos ? std::string() : rest.substr(slash + 1);
    }
    return t ? &t->gameObject() : nullptr;
}

void setText(GameObject* o, const std::string& text) {
    if (!o) return;
    for (auto& c : o->components())
        if (auto* t = dynamic_cast<TextGraphic*>(c.get())) t->text = text;
}

void setActive(GameObject* o, bool active) {
    // sync() runs every frame, so the object is touched only when its state really changes.
    if (o && o->activeSelf() != active) o->setActive(active);
}

// The real clock may be advanced only once per frame, however many scenes
// exist; the context is part of the mark, as every session (and every test)
// counts its frames from 0.
struct FrameMark {
    std::uint64_t context = 0;
    // No counted frame is -1, so the first call always ticks.
    long frame = -1;
    bool operator==(const FrameMark&) const = default;
};
FrameMark lastTicked;

}  // namespace

void LocalAdsOverlay::beforeFrameTicks(float) {
    // Looked up anew each frame, as the active service can be replaced.
    auto* ads = dynamic_cast<LocalAds*>(&Ads::service());
    if (!ads) return;
    if (const FrameMark now{EngineContext::current().id, Time::frameCount()}; lastTicked != now) {
        lastTicked = now;
        ads->tick(Time::unscaledDeltaTime());
    }
    // Runs even when another scene's overlay did the tick, since each scene has its own widgets.
    sync(*ads);
}

bool LocalAdsOverlay::build() {
    if (root_) return true;
    // One failure is final for this overlay; otherwise the load and its error message would repeat
    // every frame.
    if (failed_) return false;
    auto t = Assets::loadTemplate(templateAddress);
    GameObject* root = t ? t->instantiate(scene_) : nullptr;
    if (!root) {
        failed_ = true;
        log::error("ads stand-in: template '" + templateAddress + "' did not load; ads load and show unseen");
        return false;
    }
    root_.reset(root);
    if (GameObject* close = child(root, "Card/Close"))
        if (auto* b = close->getComponent<Button>())
            b->addListener([] {
                // The service is looked up at the press, so the listener holds no pointer that
                // could outlive it. A press during the countdown has no effect, as close() checks
                // canClose().
                if (auto* a = dynamic_cast<LocalAds*>(&Ads::service())) a->close();
            });
    return true;
}

void LocalAdsOverlay::sync(LocalAds& ads) {
    const Ad* shown = ads.showing();
    const Ad* shownBanner = ads.shownBanner();
    const bool banner = shownBanner != nullptr;
    // Once the widgets exist this no longer returns early, because the cards must also be hidden
    // when their ads go.
    if (!root_ && !banner && !shown) return;
    if (!build()) return;
    GameObject* root = root_.get();

    GameObject* bannerCard = child(root, "Banner");
    setActive(bannerCard, banner);
    if (banner && bannerCard)
        if (auto* r = bannerCard->getComponent<RectTransform>()) {
            r->sizeDelta.y = ads.settings().bannerHeight;
            const float edge = shownBanner->position() == AdPosition::Top ? 1.0f : 0.0f;
            // Anchors and pivot share one edge, 1 for top and 0 for bottom, so the card grows
            // inwards from it and sizeDelta.y is its full height.
            r->anchorMin.y = r->anchorMax.y = r->pivot.y = edge;
        }

    GameObject* card = child(root, "Card");
    setActive(card, shown != nullptr);
    if (!shown) return;
    const bool rewarded = shown->format() == AdFormat::Rewarded;
    const float left = ads.secondsLeft();
    // Rounds up, so 4.2 s reads 5. The small subtraction absorbs float error: 3.00005 reads 3
    // instead of 4.
    const int whole = int(std::ceil(left - 1e-4f));
    setActive(child(card, "Countdown"), left > 0);
    setText(child(card, "Countdown/Value"), std::to_string(whole));
    // Becomes active in the same pass that hides the countdown, as both depend on the time left.
    setActive(child(card, "Close"), ads.canClose());
    // The stand-in grants nothing, so its card promises nothing either.
    setText(child(card, "Note"), left > 0 ? (rewarded ? "Video ends in " : "You can close this ad in ") +
                                                std::to_string(whole) + " s"
                                          : std::string("Tap X to close the ad"));
    setText(child(card, "Unit"), std::string(rewarded ? "Rewarded video" : "Interstitial") + " · " + shown->unitId());
    // The bar fills as time runs out: 2 s left of 5 gives 0.6. A duration of zero shows it full
    // and avoids the division.
    if (GameObject* bar = child(card, "Panel/Progress"))
        if (auto* s = bar->getComponent<Slider>())
            s->setValue(ads.showSeconds() > 0 ? 1.0f - left / ads.showSeconds() : 1.0f);
}

}  // namespace sl
