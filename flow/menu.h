// The game's panels and coarse state: drag hint, pause, game over, level
// complete, game complete, credits and privacy, hero and gun screens, the
// sound and music switches, quitting. The only code that sets the time scale:
// every frame tick derives 0 or 1 from its flags, so the rest of the game
// stops simply because game time stops.
#pragma once

#include <string>

#include <memory>

#include "levelbuild/WallColorsSO.h"
#include "platform/scene/Component.h"
#include "progression/SaveFiles.h"

namespace sl {
class Animator;
}

namespace game {

class menu : public sl::Component {
    SL_COMPONENT(menu)
public:
    static inline sl::Ref<menu> instance;
    static inline std::string Sound;  // stored switch values, "1" or "0"
    static inline std::string Music;

    bool isGameStarted = false;
    bool gameOver = false;
    bool GamePaused = false;
    bool reklamtimescale = false;
    int LevelId = 0;
    bool quitbuttons = false;

    // Switches: objects with an image whose sprite is one of the two faces.
    sl::Ref<sl::GameObject> Button, Button2;
    std::string OnSprite = "sound_on", OffSprite = "sound_off";
    std::string musicOnSprite = "music_on", musicOffSprite = "music_off";
    SoundData soundData;
    MusicData musicData;
    PlayerData playerData;
    UnlockData unlockData;  // "UnlockData" in the registry
    sl::Ref<sl::Animator> animator;
    std::string wallColors = "settings/wall_colors";  // the wall-colour settings file
    std::shared_ptr<WallColorsSO> wallColorsSo;

    // Panels and buttons.
    sl::Ref<sl::GameObject> PauseScreen, PauseButton, gameOverPanel, LevelPanel, finish, dragtext, text, canvas,
        scrool, privacy, pausequitbutton, Levels, Levelbutton, Heroesbutton, Characterselectscreen,
        Gunsselectscreen, displaylevels;
    // The new-hero and new-gun offers: shown before the first drag (the hero's
    // also on the level-complete panel), hidden while the player moves (they
    // would cover the level).
    sl::Ref<sl::GameObject> heroOffers, itemOffers;
    // The button that opens the gun screen: shown with the new-gun offer, so
    // that no menu button stays over the level in play.
    sl::Ref<sl::GameObject> Gunsbutton;

    void awake() override;
    void start() override;
    void update() override;

    void Starting();
    void tap();
    void drag();
    void PauseGame();
    void ResumeGame();
    void RestartGame();
    void Nextlevel();
    void newleveltrue();
    void gameover() { gameOver = true; }
    void Finishgame();
    void Credits() { sl::showIfPresent(scrool, true); }
    void Creditskapat() { sl::showIfPresent(scrool, false); }
    void Privacy() { sl::showIfPresent(privacy, true); }
    void Privacykapat() { sl::showIfPresent(privacy, false); }
    void Levelsopen() { sl::showIfPresent(Levels, true); }
    void Levelsclose() { sl::showIfPresent(Levels, false); }
    void Heroesselectbutton();
    void Heroesselectbuttonclose() { sl::showIfPresent(Characterselectscreen, false); }
    void Gunsselectbutton();
    void Gunsselectbuttonclose() { sl::showIfPresent(Gunsselectscreen, false); }
    void soundonoff();
    void musiconoff();
    void taptoshoot();
    void Quit();

    // Records a purchase: appends it to the hero or gun purchase file
    // ("char" or "items"), takes the price off the live score (no lower limit
    // here; the purchase screens refuse what the score does not cover) and
    // saves the score at once. Refused, with nothing written, before the score
    // is loaded, for an id outside the kind's catalogue, a price outside
    // 0..kScoreLimit, a name longer than kMaxItemName bytes, or when the owned
    // list would grow past what its reader takes.
    static constexpr int kMaxItemName = 256;
    sl::Refusal save(const std::string& Ordersavename, int characterid, const std::string& charactername, int price);
    // Why save() would refuse these arguments now (empty: it would not).
    sl::Refusal purchaseRefusal(const std::string& kind, int id, const std::string& name, int price) const;
    // Writes the score file, then the purchase file of that kind.
    void WriteJson(const std::string& Ordersavename);

    // Settings files.
    void ReadFromJson();
    void ReadFromJsonMusic();
    void WriteSoundFile();
    void WriteMusicFile();
    bool checkDirectory(const std::string& folder) { return saves::folderExists(folder); }
    bool checkDirectorysave(const std::string& folder) { return saves::folderExists(folder); }
    void createDirectorysave(const std::string& folder) { saves::createFolder(folder); }
    void createDirectory(const std::string& folder) { saves::createFolder(folder); }
    void createDirectorymusic(const std::string& folder) { saves::createFolder(folder); }

private:
    static bool shown(const sl::Ref<sl::GameObject>& o) { return o && o->activeSelf(); }
    // Draws the screens anew when one opens: purchases of earlier scenes show as owned.
    void refreshScreens();
    void applySound();
    void applyMusic();
    std::string spriteOf(const sl::Ref<sl::GameObject>& o) const;
    void setSprite(const sl::Ref<sl::GameObject>& o, const std::string& sprite);
};

}  // namespace game
