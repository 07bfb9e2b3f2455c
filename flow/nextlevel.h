// The level's exit. Its trigger volume wins the level: the score is saved, the
// win is reported, the celebration and the music fade start, and the hero
// runs the finish route (child 3 of the exit's parent holds its points) with
// the camera aimed past the exit. `Next` ends the scene and loads the next one,
// both after a win and to retry after a loss.
#pragma once

#include <vector>

#include "platform/scene/Component.h"
#include "progression/SaveFiles.h"

namespace sl {
class ParticleSystem;
}

namespace game {

class nextlevel : public sl::Component {
    SL_COMPONENT(nextlevel)
public:
    static inline sl::Ref<nextlevel> instance;

    int thislevel = 0;
    int nextlevelload = 1;
    PlayerData playerData;
    bool one = false;
    sl::Ref<sl::GameObject> partiopen;  // the celebration effect
    sl::Ref<sl::ParticleSystem> ps;
    std::vector<sl::Ref<sl::Transform>> waypoints;  // the finish route, read by the hero
    sl::Vec3 Playerpos{-5, 0, -72.03f};
    sl::Vec3 campos{0.5f, 16.8f, -82};
    sl::Quat camrot = sl::math::euler(52.2f, 0, 0);
    int camforward = 30;

    void awake() override;
    void start() override;
    void onTriggerEnter(sl::Collider& other) override;

    void Next(bool newlevelbool, int selectlevel);
    void WriteFile();
    bool checkDirectory(const std::string& folder) { return saves::folderExists(folder); }
    void createDirectory(const std::string& folder) { saves::createFolder(folder); }
};

}  // namespace game
