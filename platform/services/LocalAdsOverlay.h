// Puts the local ads stand-in on screen in the running scene.
//
// Once per frame, before the interface takes its input, it advances the
// stand-in (real time) and keeps its widgets in step: the object "AdStandIn"
// (the template ui/ad_standin, a canvas over every other one) is made the
// first time an ad has something to show, and from then on shows the banner
// card while a banner is up and the full-screen card while an interstitial or
// rewarded ad is. The full-screen card takes every press (the game under it
// runs on), and its close button closes the ad once the countdown is over.
// It does nothing when another ads backend is active.
#pragma once

#include <string>

#include "platform/scene/Ref.h"
#include "platform/scene/SceneService.h"

namespace sl {

class GameObject;
class LocalAds;

class LocalAdsOverlay : public SceneService {
public:
    explicit LocalAdsOverlay(Scene& scene) : scene_(scene) {}
    void beforeFrameTicks(float dt) override;

    static inline std::string templateAddress = "ui/ad_standin";

private:
    void sync(LocalAds& ads);
    bool build();

    Scene& scene_;
    Ref<GameObject> root_;
    bool failed_ = false;  // the template did not load: reported once
};

}  // namespace sl
