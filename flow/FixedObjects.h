// The hub of the game scene: everything that exists once per scene and that a
// level's objects need (the hero, the joystick, HUD texts, shared sounds and
// music, the selection screens, the enemy list). Kept inactive by the level
// loader until the level is ready.
//
// First frame: counts the level's enemies and lists them (EnemyList: guards,
// then the kept special enemy; SpecialEnemyList: every special enemy
// candidate) for the level's colour map, shows "LEVEL n", starts the music.
// Every frame: joystick to movement vector, enemy counters, the exit's
// opening, the stand-off zone's camera switch.
#pragma once

#include <string>
#include <vector>

#include "ads/bannerreklamSO.h"
#include "platform/scene/Component.h"
#include "progression/CharacterManager.h"

namespace sl {
class AudioSource;
class FloatingJoystick;
}  // namespace sl

namespace game {

class FixedObjects : public sl::Component {
    SL_COMPONENT(FixedObjects)
public:
    static inline sl::Ref<FixedObjects> instance;
    static inline int currentlevel = 0;

    // Fades a track out over FadeTime seconds of game time, then stops it and
    // restores its volume for the next play.
    struct AudioFadeOut {
        static sl::Routine FadeOut(sl::Ref<sl::AudioSource> audioSource, float FadeTime);
    };

    // Authored.
    sl::Ref<sl::GameObject> characterselectscreenbuttons;
    sl::Ref<sl::GameObject> gunselectscreenbuttons;
    sl::Ref<sl::GameObject> itembuttons;
    sl::Ref<sl::GameObject> finishitembuttons;  // the new-gun offer of the level-complete panel
    sl::Ref<sl::GameObject> characterbuttons;
    sl::Ref<sl::GameObject> Goldanimobject;
    sl::Ref<sl::GameObject> joystickcanvasfloatingjoystick;
    sl::Ref<sl::FloatingJoystick> variableJoystick;
    sl::Ref<sl::AudioSource> sound0, sound1, sound2, sound3, sound4;
    sl::Ref<sl::AudioSource> music1, music2;
    sl::Ref<sl::GameObject> levels;
    sl::Ref<sl::GameObject> slider;
    sl::Ref<sl::GameObject> enemycount;
    sl::Ref<sl::GameObject> enemycountokey;
    sl::Ref<sl::GameObject> enemycounttextholder;
    sl::Ref<sl::Transform> texttransform3d;
    std::vector<sl::Ref<sl::Transform>> EnemyList;
    std::vector<sl::Ref<sl::Transform>> SpecialEnemyList;
    sl::Ref<sl::GameObject> shootbutton;
    sl::Ref<sl::GameObject> Player;
    sl::Ref<sl::GameObject> Display, Display2;
    // The banner data asset the hub keeps (authored by address); nothing calls it.
    std::string bannerAsset = "settings/banner_ad";
    std::shared_ptr<game::bannerreklamSO> bannerreklamSO;

    // Run-time.
    sl::Vec3 move{0};
    sl::Vec2 targetmove{0};
    int enemycounts = 0;
    int specialenemycounts = 0;
    sl::Ref<sl::GameObject> enemies, specialenemies;
    int random = 0;
    std::string names;

    void awake() override;
    void start() override { Starting(); }
    void update() override;

    void Starting();
    void DisplayEnemyCount(int incrementBy);
    void NewEnemyCount(int incrementBy);
    sl::Routine textreset();
    void fadeout();
    // Enables or disables the joystick's canvas (it then reads 0).
    void setJoystickCanvas(bool enabled);

    // Selection forwarding from the buttons of the selection screens (named by index).
    void characterselectscreenbutton() { forward(&CharacterManager::sendbutton); }
    void gunselectscreenbutton() { forward(&CharacterManager::sendgunselectscreen); }
    void itembutton() { forward(&CharacterManager::senditembutton); }
    void itembuttonfinishgame() { forward(&CharacterManager::senditembuttonfinishgame); }
    void characterbutton() { forward(&CharacterManager::sendcharacterbutton); }

private:
    // Calls `operation` of the catalogue with the index the tapped button is named by.
    void forward(void (CharacterManager::*operation)(int));
};

}  // namespace game
