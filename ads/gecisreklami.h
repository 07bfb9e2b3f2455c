// The two interstitials: a plain one (the game-over "Try Again" button shows
// it through GameOver()) and a video one (GameOverVideo(), every third level
// won). Both are requested on the first frame; a show attempt on one that has
// not finished loading requests it again instead. Showing one never pauses the
// game or grants anything.
//
// A video interstitial that fails to load is requested again after a delay on
// game time: 1 s after the first failure, doubling with every further failure
// up to 60 s, back to 1 s once one has loaded. (Asking again at once after
// every failure would, with no network, request ads in a tight loop.)
#pragma once

#include <memory>
#include <string>

#include "platform/scene/Component.h"
#include "platform/services/Ads.h"

namespace game {

class gecisreklami : public sl::Component {
    SL_COMPONENT(gecisreklami)
public:
    static inline sl::Ref<gecisreklami> instance;

    std::shared_ptr<sl::Ad> InterGecisReklami;       // plain
    std::shared_ptr<sl::Ad> InterGecisVideoReklami;  // video
    std::string AndroidBannerReklamKimligi;          // authored: the plain interstitial's unit
    std::string VideoAndroidBannerReklamKimligi;     // authored: the video interstitial's unit
    std::string İosBannerReklamKimligi, VideoİosBannerReklamKimligi;  // authored; not read
    std::string Reklamid, Reklamid2;                 // units of the last plain and video requests

    // The video interstitial's retry after a failed load (game seconds).
    float firstRetryDelay = 1.0f;
    float maxRetryDelay = 60.0f;
    float retryDelay = 1.0f;  // the wait before the next retry

    void awake() override;
    void start() override { Starting(); }

    void Starting();
    void RequestGecisVideo();
    void RequestGecis();
    void GameOver();
    void GameOverVideo();

    void yuklemedesorunvar();  // the video interstitial failed to load
    void yuklendimi() {}
    void acildi() {}
    void kapatildi() {}
    void arkaplanaatildimi() {}

private:
    void videoLoaded();
};

}  // namespace game
