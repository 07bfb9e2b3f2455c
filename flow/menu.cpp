/*
 * Runs the game scene's menu: panels, pause and game over, sound and music switches, level changes
 * and purchases. Button handlers mostly set flags and show or hide panels, and update turns those
 * flags into the visible offers and the time scale on every frame. Settings are read and applied
 * in Starting, and written back by the two toggles. A purchase goes through save, which checks it,
 * rebuilds the owned list, takes the price and hands everything to WriteJson. Level changes go to
 * nextlevel when the level has an exit, otherwise to SahneLeveli, which reloads the scene.
 */
#include "flow/menu.h"

#include "flow/SahneLeveli.h"
#include "flow/Score.h"
#include "flow/nextlevel.h"
#include "platform/animation/Animator.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioMixer.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/scene/Instance.h"
#include "platform/scene/Scene.h"
#include "platform/storage/Files.h"
#include "platform/ui/Image.h"
#include "player/movement.h"
#include "progression/CharacterManager.h"
#include "progression/buttoncontrol.h"
#include "progression/StoredValues.h"

namespace game {

SL_REGISTER(menu) {
    c.staticField("Sound", &menu::Sound);
    c.staticField("Music", &menu::Music);
    c.field("isGameStarted", &menu::isGameStarted);
    c.field("gameOver", &menu::gameOver);
    c.field("GamePaused", &menu::GamePaused);
    c.field("reklamtimescale", &menu::reklamtimescale);
    c.field("LevelId", &menu::LevelId);
    c.field("quitbuttons", &menu::quitbuttons);
    c.field("Button", &menu::Button);
    c.field("Button2", &menu::Button2);
    c.field("OnSprite", &menu::OnSprite);
    c.field("OffSprite", &menu::OffSprite);
    c.field("musicOnSprite", &menu::musicOnSprite);
    c.field("musicOffSprite", &menu::musicOffSprite);
    // The value is optional, so it is tested before it is dereferenced; an absent one is reported
    // as a default Json.
    c.property("soundData", "string", [](const menu& m) { return m.soundData.Sound ? sl::Json(*m.soundData.Sound) : sl::Json(); });
    c.property("musicData", "string", [](const menu& m) { return m.musicData.Music ? sl::Json(*m.musicData.Music) : sl::Json(); });
    c.field("animator", &menu::animator);
    c.field("wallColors", &menu::wallColors);
    c.field("PauseScreen", &menu::PauseScreen);
    c.field("PauseButton", &menu::PauseButton);
    c.field("gameOverPanel", &menu::gameOverPanel);
    c.field("LevelPanel", &menu::LevelPanel);
    c.field("finish", &menu::finish);
    c.field("dragtext", &menu::dragtext);
    c.field("text", &menu::text);
    c.field("canvas", &menu::canvas);
    c.field("scrool", &menu::scrool);
    c.field("privacy", &menu::privacy);
    c.field("pausequitbutton", &menu::pausequitbutton);
    c.field("Levels", &menu::Levels);
    c.field("Levelbutton", &menu::Levelbutton);
    c.field("Heroesbutton", &menu::Heroesbutton);
    c.field("Characterselectscreen", &menu::Characterselectscreen);
    c.field("Gunsselectscreen", &menu::Gunsselectscreen);
    c.field("displaylevels", &menu::displaylevels);
    c.field("heroOffers", &menu::heroOffers);
    c.field("itemOffers", &menu::itemOffers);
    c.field("Gunsbutton", &menu::Gunsbutton);
    c.op("tap", &menu::tap);
    c.op("drag", &menu::drag);
    c.op("PauseGame", &menu::PauseGame);
    c.op("ResumeGame", &menu::ResumeGame);
    c.op("RestartGame", &menu::RestartGame);
    c.op("Nextlevel", &menu::Nextlevel);
    c.op("newleveltrue", &menu::newleveltrue);
    c.op("gameover", &menu::gameover);
    c.op("Finishgame", &menu::Finishgame);
    c.op("Credits", &menu::Credits);
    c.op("Creditskapat", &menu::Creditskapat);
    c.op("Privacy", &menu::Privacy);
    c.op("Privacykapat", &menu::Privacykapat);
    c.op("Levelsopen", &menu::Levelsopen);
    c.op("Levelsclose", &menu::Levelsclose);
    c.op("Heroesselectbutton", &menu::Heroesselectbutton);
    c.op("Heroesselectbuttonclose", &menu::Heroesselectbuttonclose);
    c.op("Gunsselectbutton", &menu::Gunsselectbutton);
    c.op("Gunsselectbuttonclose", &menu::Gunsselectbuttonclose);
    c.op("soundonoff", &menu::soundonoff);
    c.op("musiconoff", &menu::musiconoff);
    c.op("taptoshoot", &menu::taptoshoot);
    c.op("Quit", &menu::Quit);
    c.op("ReadFromJson", &menu::ReadFromJson);
    c.op("ReadFromJsonMusic", &menu::ReadFromJsonMusic);
    c.op("save", &menu::save);
    c.op("WriteJson", &menu::WriteJson);
}

void menu::awake() {
    sl::registerInstance(instance, this);
    wallColorsSo = WallColorsSO::load(wallColors);
}

void menu::start() {
    // The object tagged "drag" replaces the authored animator. If that object has no Animator the
    // reference ends up null, and tap and drag then skip the animation.
    if (sl::GameObject* hint = gameObject().scene().findWithTag("drag")) animator = hint->getComponent<sl::Animator>();
    Starting();
}

void menu::Starting() {
    playerData = PlayerData{};
    unlockData = UnlockData{};
    // Each read has to come before its apply, because applySound and applyMusic act on the static
    // strings that the reads fill in.
    ReadFromJson();
    applySound();
    ReadFromJsonMusic();
    applyMusic();
    sl::showIfPresent(Characterselectscreen, false);
    sl::showIfPresent(Levelbutton, false);
    sl::showIfPresent(Levels, false);
    sl::showIfPresent(canvas, true);
    sl::showIfPresent(displaylevels, true);
    sl::showIfPresent(gameOverPanel, false);
    sl::showIfPresent(PauseScreen, false);
    sl::showIfPresent(dragtext, true);
    sl::showIfPresent(LevelPanel, false);
    sl::showIfPresent(scrool, false);
    sl::showIfPresent(privacy, false);
    sl::showIfPresent(finish, false);
    // SahneLeveli checks this flag when its load completes and does not instantiate the level
    // while it is true, so a scene has to start with it cleared.
    reklamtimescale = false;
    sl::showIfPresent(pausequitbutton, quitbuttons);
    // LevelId keeps the number read here. When newleveltrue stores the next number, LevelId stays
    // on the level being played, and it is also the number a purchase saves.
    LevelId = SahneLeveli::Level();
}

// A missing object, or one without an Image, yields an empty name, so the toggles can compare the
// result without null checks of their own.
std::string menu::spriteOf(const sl::Ref<sl::GameObject>& o) const {
    if (!o) return {};
    auto* image = o->getComponent<sl::Image>();
    return image ? image->sprite : std::string();
}

void menu::setSprite(const sl::Ref<sl::GameObject>& o, const std::string& sprite) {
    if (!o) return;
    if (auto* image = o->getComponent<sl::Image>()) image->sprite = sprite;
}

// With no data to read, the sound defaults to "1", which is on. Data that lacks the value gives an
// empty string instead, and applySound then changes nothing.
void menu::ReadFromJson() {
    if (auto data = saves::readSoundData()) {
        soundData = *data;
        Sound = data->Sound.value_or("");
    } else {
        soundData = SoundData{"1"};
        Sound = "1";
    }
}

void menu::ReadFromJsonMusic() {
    if (auto data = saves::readMusicData()) {
        musicData = *data;
        Music = data->Music.value_or("");
    } else {
        musicData = MusicData{"1"};
        Music = "1";
    }
}

void menu::applySound() {
    // Any other stored value leaves the switch face and the volume as authored.
    if (Sound == "1") {
        setSprite(Button, OnSprite);
        sl::AudioListener::volume = 1;
    } else if (Sound == "0") {
        setSprite(Button, OffSprite);
        sl::AudioListener::volume = 0;
    }
}

void menu::applyMusic() {
    if (Music == "1") {
        setSprite(Button2, musicOnSprite);
        // The mixer value is in decibels: 0 leaves the music at its normal level and -80 makes it
        // practically silent. The listener volume in applySound is a plain factor from 0 to 1.
        sl::AudioMixer::main().setFloat("Music", 0);
    } else if (Music == "0") {
        setSprite(Button2, musicOffSprite);
        sl::AudioMixer::main().setFloat("Music", -80);
    }
}

// The face now on the button decides the new state, not the Sound string. Sound picks up the
// choice the next time ReadFromJson reads the file.
void menu::soundonoff() {
    std::string taken;
    if (spriteOf(Button) == OnSprite) {
        setSprite(Button, OffSprite);
        sl::AudioListener::volume = 0;
        taken = "0";
    } else {
        setSprite(Button, OnSprite);
        sl::AudioListener::volume = 1;
        taken = "1";
    }
    soundData = SoundData{taken};
    WriteSoundFile();
}

// Works like soundonoff, with the button face as the current state. Turning the music off sets -80
// and saves "0"; at the next start ReadFromJsonMusic reads "0" and applyMusic sets -80 again.
void menu::musiconoff() {
    std::string taken;
    float db;
    if (spriteOf(Button2) == musicOnSprite) {
        setSprite(Button2, musicOffSprite);
        taken = "0";
        db = -80;
    } else {
        setSprite(Button2, musicOnSprite);
        taken = "1";
        db = 0;
    }
    sl::AudioMixer::main().setFloat("Music", db);
    musicData = MusicData{taken};
    WriteMusicFile();
}

// The settings files are replaced atomically instead of being deleted first, so
// a crash between the two steps cannot lose the setting.
void menu::WriteSoundFile() {
    createDirectory("sound");
    saves::writeSoundData(soundData);
}

void menu::WriteMusicFile() {
    createDirectorymusic("music");
    saves::writeMusicData(musicData);
}

// Panels and time scale are worked out afresh each frame, so a handler only has to change a flag
// or a panel. A time scale set directly elsewhere lasts only until the next run of this method; to
// hold the game still, one of the flags tested here must stay set.
void menu::update() {
    // Before the first drag and on the level-complete panel (which has room above
    // its title and carries its own new-gun offer); the pause and game-over
    // panels have none to spare.
    const bool won = shown(LevelPanel);
    const bool covered = GamePaused || shown(PauseScreen) || shown(scrool) || shown(privacy) || shown(finish);
    // Before the first tap, with nothing covering the screen, all three offers show. After the tap
    // they all go, and when LevelPanel appears only heroOffers comes back, even if another panel
    // is open.
    sl::showIfPresent(heroOffers, (!isGameStarted && !covered) || won);
    sl::showIfPresent(itemOffers, !isGameStarted && !covered && !won);
    sl::showIfPresent(Gunsbutton, !isGameStarted && !covered && !won);
    // Escape on a keyboard stands for the phone's back button: pause and resume.
    if (sl::Input::keyDown(sl::Key::Escape) && isGameStarted && !gameOver) {
        // Both calls change GamePaused before the time scale is chosen below, so the pause or
        // resume takes effect in this same frame.
        if (GamePaused) ResumeGame();
        else PauseGame();
    }
    if (isGameStarted && gameOver) {
        sl::showIfPresent(gameOverPanel, true);
        sl::Time::timeScale() = 0;
        // Leaving here keeps the time scale at 0; the last lines of the method would otherwise set
        // it back to 1 whenever no pause flag is set.
        return;
    }
    // Takes the panel away again once gameOver has been cleared without a scene reload.
    if (isGameStarted) sl::showIfPresent(gameOverPanel, false);
    if (GamePaused || shown(Characterselectscreen) || reklamtimescale) sl::Time::timeScale() = 0;
    else sl::Time::timeScale() = 1;
}

void menu::tap() {
    // Until this is true, update ignores both Escape and gameOver, and the offers stay on screen.
    isGameStarted = true;
    sl::showIfPresent(PauseButton, true);
    sl::showIfPresent(dragtext, true);
    if (animator) animator->setBool("drag", true);
}

void menu::drag() {
    sl::showIfPresent(dragtext, false);
    if (animator) animator->setBool("drag", false);
}

// Only the flag and the panels change here; update stops time when it sees GamePaused.
void menu::PauseGame() {
    GamePaused = true;
    sl::showIfPresent(PauseScreen, true);
    sl::showIfPresent(PauseButton, false);
}

void menu::ResumeGame() {
    GamePaused = false;
    sl::showIfPresent(PauseScreen, false);
    sl::showIfPresent(PauseButton, true);
}

void menu::RestartGame() {
    // While set, this flag makes update hold the time scale at 0. For an even LevelId such as 4 it
    // is cleared again at once and the level's object is hidden; for an odd one such as 5 it is
    // still set when Next is called.
    reklamtimescale = true;
    if (LevelId % 2 == 0) {
        if (SahneLeveli::instance) SahneLeveli::instance->Setfalse();
        reklamtimescale = false;
    }
    if (nextlevel::instance) {
        nextlevel::instance->Next(true, 0);
        return;
    }
    // A level without an exit: retry the same number in a fresh scene.
    gameOver = false;
    if (SahneLeveli::instance) {
        // The number has to be handed over before the reload, because the fresh scene takes its
        // level from the store.
        SahneLeveli::instance->SecilenLeveliYukle(LevelId);
        SahneLeveli::instance->SahneyiYenile();
    }
}

void menu::Nextlevel() {
    // At the last level the exit's Next shows the game-complete panel (the
    // button would otherwise do nothing after the final win).
    if (LevelId != SahneLeveli::totallevel - 1 && SahneLeveli::instance) SahneLeveli::instance->Setfalse();
    // With totallevel at 182 the last LevelId is 181. There the level is not hidden, and without
    // an exit nothing is reloaded. For another number such as 180 the level is hidden first, and
    // without an exit the scene reloads with the number newleveltrue stored.
    if (nextlevel::instance) nextlevel::instance->Next(true, 1);
    else if (SahneLeveli::instance && LevelId != SahneLeveli::totallevel - 1) SahneLeveli::instance->SahneyiYenile();
}

// The next number is stored as soon as the panel appears, not when the player presses on, so
// leaving the game at this panel keeps the progress. Winning level 7 stores 8 while LevelId
// remains 7.
void menu::newleveltrue() {
    sl::showIfPresent(LevelPanel, true);
    if (SahneLeveli::instance) SahneLeveli::instance->SonrakiLevelYukle(LevelId);
}

// With finish shown and LevelPanel hidden, update counts the screen as covered and not won, which
// hides all three offers.
void menu::Finishgame() {
    sl::showIfPresent(finish, true);
    sl::showIfPresent(LevelPanel, false);
}

// While this screen is visible update holds the time scale at 0; the guns screen has no part in
// that test.
void menu::Heroesselectbutton() {
    sl::showIfPresent(Characterselectscreen, true);
    refreshScreens();
}

void menu::Gunsselectbutton() {
    sl::showIfPresent(Gunsselectscreen, true);
    refreshScreens();
}

// Both screens are refreshed whichever one was opened, and a manager absent from the scene is
// skipped.
void menu::refreshScreens() {
    if (buttoncontrol::instance) buttoncontrol::instance->Starting();
    if (CharacterManager::instance) CharacterManager::instance->Characterlistread();
}

namespace {

// What the owned list's file takes at most when written, with room to spare:
// every byte of a name escaped (6 bytes) plus an entry's frame. The journal
// holds it beside the score, so half the reader's limit.
bool listFits(const std::vector<Unlockcharacterlist>& list) {
    // Ten entries with 20-byte names are estimated at 64 + 10 * (64 + 120) = 1904 bytes.
    std::size_t bytes = 64;
    for (const auto& e : list) bytes += 64 + 6 * e.name.size();
    return bytes <= sl::files::kMaxFileBytes / 2;
}

}  // namespace

// Changes nothing and returns an empty refusal when the purchase may go ahead. Whether the score
// covers the price is not tested, since purchases may take the score below zero.
sl::Refusal menu::purchaseRefusal(const std::string& kind, int id, const std::string& name, int price) const {
    const bool heroes = kind == "char";
    if (!heroes && kind != "items") return {"a purchase is of \"char\" or \"items\", not \"" + kind + "\""};
    const int count = heroes ? stored::kHeroCount : stored::kGunCount;
    // Ids count from 0, so an id equal to count is already outside. The kind is checked first
    // because it selects which count applies.
    if (id < 0 || id >= count)
        return {"id " + std::to_string(id) + " is outside the catalogue (0.." + std::to_string(count - 1) + ")"};
    // Both ends are allowed: a price of 0 and one of exactly kScoreLimit pass.
    if (price < 0 || price > stored::kScoreLimit)
        return {"price " + std::to_string(price) + " is outside 0.." + std::to_string(stored::kScoreLimit)};
    if (name.size() > std::size_t(kMaxItemName))
        return {"a name of " + std::to_string(name.size()) + " bytes; at most " + std::to_string(kMaxItemName)};
    // save takes the price from this instance, so a purchase without it would hand over the item
    // unpaid.
    if (!Score::instance) return {"the score is not loaded yet: nothing is bought before the level starts"};
    return {};
}

sl::Refusal menu::save(const std::string& Ordersavename, int characterid, const std::string& charactername, int price) {
    // All the request's own checks run before any list, score or file is touched.
    if (sl::Refusal refused = purchaseRefusal(Ordersavename, characterid, charactername, price)) {
        sl::log::error("purchase refused: " + refused.reason);
        return refused;
    }
    // Earlier purchases come from the file, so a purchase never drops one
    // made in an earlier scene.
    auto appendTo = [&](std::vector<Unlockcharacterlist>& list, const char* file, bool heroes) {
        // The list in memory is emptied and refilled from the file before the new entry is added,
        // so repeated purchases in one scene do not double the earlier entries.
        list.clear();
        if (saves::fileExists(file))
            if (auto stored = saves::readUnlockData(file))
                for (const auto& entry : heroes ? stored->Unlockcharacters : stored->Unlockitems)
                    list.push_back(entry);
        list.push_back({charactername, characterid});
    };
    if (Ordersavename == "char") appendTo(unlockData.Unlockcharacters, saves::kChar, true);
    if (Ordersavename == "items") appendTo(unlockData.Unlockitems, saves::kItems, false);
    // The size is checked with the new entry included but before the price is taken, so a refusal
    // here costs the player nothing and writes no file.
    if (!listFits(Ordersavename == "char" ? unlockData.Unlockcharacters : unlockData.Unlockitems)) {
        sl::Refusal full{"the owned list would grow past what its file may hold"};
        sl::log::error("purchase refused: " + full.reason);
        return full;
    }
    playerData.Level = std::to_string(LevelId);
    if (Score* score = Score::instance.get()) {
        // The price is widened before it is negated and goes in as a negative amount: 200 becomes
        // -200. The resulting total is then used for the score in memory, the saved data and the
        // display alike.
        score->scoreValue = stored::addScore(score->scoreValue, -static_cast<long long>(price));
        playerData.Score = std::to_string(score->scoreValue);
        score->DisplayScore(score->scoreValue);
    }
    WriteJson(Ordersavename);
    return {};
}

// Any other kind writes the player data alone. A call from save never takes that branch, because
// purchaseRefusal lets through only "char" and "items".
void menu::WriteJson(const std::string& Ordersavename) {
    createDirectorysave("save");
    // The money spent and the item bought land together or not at all.
    if (Ordersavename == "char") saves::writePurchase(playerData, saves::kChar, unlockData);
    else if (Ordersavename == "items") saves::writePurchase(playerData, saves::kItems, unlockData);
    else saves::writePlayerData(playerData);
}

// Only sets two flags on movement, which has to act on them itself; without an instance the tap is
// dropped.
void menu::taptoshoot() {
    if (!movement::instance) return;
    movement::instance->alreadyAttacked = false;
    movement::instance->already = true;
}

void menu::Quit() { sl::Application::quit(); }

}  // namespace game
