// The level loader of the game scene.
//
// Turns the stored level number ("LevelId") into one of the 51 level
// addresses, loads that template while the loading canvas shows the progress,
// then switches the hub on and instantiates the level as its own child.
// Winning, retrying and restarting reload the whole game scene
// (SahneyiYenile), which loads whatever number is stored by then.
#pragma once

#include <memory>
#include <string>

#include "platform/scene/AssetLoader.h"
#include "platform/scene/Component.h"

namespace sl {
class Slider;
}

namespace game {

class SahneLeveli : public sl::Component {
    SL_COMPONENT(SahneLeveli)
public:
    static inline sl::Ref<SahneLeveli> instance;
    static inline int totallevel = 182;

    // The selected level number in memory. Writing a larger value than the
    // current one stores it in "LevelId" first, so the stored number only grows.
    static int SecilenLevelNo() { return secilenLevelNo_; }
    static void setSecilenLevelNo(int value);
    // Stores `value` as "LevelId" only when it exceeds the stored number.
    static void raiseStoredLevel(int value);

    // Authored.
    sl::Ref<sl::GameObject> Fixedobject;
    sl::Ref<sl::GameObject> cam;
    sl::Ref<sl::GameObject> canvas;
    sl::Ref<sl::Slider> progressbar;
    sl::Ref<sl::GameObject> currentLevel;
    sl::Ref<sl::GameObject> errorText;  // loading-canvas text shown when a level cannot be loaded
    int FpsLimit = 40;
    int levelcount1 = 72;
    int levelcount2 = 1;
    int zero = 0;
    int level5 = 5;
    int level6 = 6;
    float wait = 0.1f;

    // Run-time.
    int sceneload = 0;
    std::string address;
    std::shared_ptr<sl::AssetOperation> loadHandle;
    sl::Ref<sl::GameObject> levelInstance;

    void awake() override;
    void start() override;
    void update() override;

    void SecilenLeveliYukle(int levelNo) { setSecilenLevelNo(levelNo); }
    // The number after `levelNo`, held to the stored range (StoredValues.h):
    // past the last number the win replays it rather than store one the next
    // start would refuse.
    void SonrakiLevelYukle(int levelNo);
    static int Level();
    // The address rule: numbers wrap every 73; 0 is "0", multiples of 5 "boss",
    // other multiples of 6 "bonus", the rest their own decimal address.
    std::string LevelPath(int levelNo) const;
    static std::string levelPath(int levelNo, int period = 73, int boss = 5, int bonus = 6);
    // The loading screen's message for a level that failed to load, in the phone's language.
    static std::string loadFailedText(const std::string& address);
    sl::Routine level();
    void Handle_Completed(sl::AssetOperation& handle);
    void showLoadError(const std::string& why);
    // Releases the instantiated level and shows the loading screen's error.
    void takeDown(const std::string& why);
    void Setfalse();
    void Releaselevel();
    void SahneyiYenile();

private:
    static inline int secilenLevelNo_ = 0;
    // A colour-map level whose navigation build is still to come (see update).
    bool awaitingNavigation_ = false;
    int buildsBefore_ = 0;
};

}  // namespace game
