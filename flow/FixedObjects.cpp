/*
 * Sets up a level's counters, lists and music, then drives its shared state every frame. Starting
 * counts the active guards and the one special enemy it keeps into enemycounts, and each reported
 * death lowers that number through NewEnemyCount. Nothing reacts to the new number at once except
 * the texts: update reads it each frame to open or close the exit. The hero's area flag decides
 * where the joystick input goes and which camera shows, and update both reads and clears it, so
 * the order of its blocks matters.
 */
#include "flow/FixedObjects.h"
#include "flow/LevelKind.h"

#include "enemies/NavigationBaker.h"
#include "flow/SahneLeveli.h"
#include "flow/menu.h"
#include "levelbuild/UserMap.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Instance.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/FloatingJoystick.h"
#include "platform/ui/TextGraphic.h"
#include "player/CameraController.h"
#include "player/movement.h"
#include "progression/SaveFiles.h"

namespace game {

// The names are plain strings, so renaming a member in the class leaves its registered name as it
// was; change both sides knowingly.
SL_REGISTER(FixedObjects) {
    c.staticField("currentlevel", &FixedObjects::currentlevel);
    c.field("bannerAsset", &FixedObjects::bannerAsset);
    c.field("characterselectscreenbuttons", &FixedObjects::characterselectscreenbuttons);
    c.field("gunselectscreenbuttons", &FixedObjects::gunselectscreenbuttons);
    c.field("itembuttons", &FixedObjects::itembuttons);
    c.field("finishitembuttons", &FixedObjects::finishitembuttons);
    c.field("characterbuttons", &FixedObjects::characterbuttons);
    c.field("Goldanimobject", &FixedObjects::Goldanimobject);
    c.field("joystickcanvasfloatingjoystick", &FixedObjects::joystickcanvasfloatingjoystick);
    c.field("variableJoystick", &FixedObjects::variableJoystick);
    c.field("sound0", &FixedObjects::sound0);
    c.field("sound1", &FixedObjects::sound1);
    c.field("sound2", &FixedObjects::sound2);
    c.field("sound3", &FixedObjects::sound3);
    c.field("sound4", &FixedObjects::sound4);
    c.field("music1", &FixedObjects::music1);
    c.field("music2", &FixedObjects::music2);
    c.field("levels", &FixedObjects::levels);
    c.field("slider", &FixedObjects::slider);
    c.field("enemycount", &FixedObjects::enemycount);
    c.field("enemycountokey", &FixedObjects::enemycountokey);
    c.field("enemycounttextholder", &FixedObjects::enemycounttextholder);
    c.field("texttransform3d", &FixedObjects::texttransform3d);
    c.field("EnemyList", &FixedObjects::EnemyList);
    c.field("SpecialEnemyList", &FixedObjects::SpecialEnemyList);
    c.field("shootbutton", &FixedObjects::shootbutton);
    c.field("Player", &FixedObjects::Player);
    c.field("Display", &FixedObjects::Display);
    c.field("Display2", &FixedObjects::Display2);
    c.field("move", &FixedObjects::move);
    c.field("targetmove", &FixedObjects::targetmove);
    c.field("enemycounts", &FixedObjects::enemycounts);
    c.field("specialenemycounts", &FixedObjects::specialenemycounts);
    c.field("enemies", &FixedObjects::enemies);
    c.field("specialenemies", &FixedObjects::specialenemies);
    c.field("random", &FixedObjects::random);
    c.field("names", &FixedObjects::names);
    c.op("DisplayEnemyCount", &FixedObjects::DisplayEnemyCount);
    c.op("NewEnemyCount", &FixedObjects::NewEnemyCount);
    c.op("textreset", &FixedObjects::textreset);
    c.op("fadeout", &FixedObjects::fadeout);
    c.op("characterselectscreenbutton", &FixedObjects::characterselectscreenbutton);
    c.op("gunselectscreenbutton", &FixedObjects::gunselectscreenbutton);
    c.op("itembutton", &FixedObjects::itembutton);
    c.op("itembuttonfinishgame", &FixedObjects::itembuttonfinishgame);
    c.op("characterbutton", &FixedObjects::characterbutton);
}

namespace {
// A missing object or text component is skipped silently, so a scene may leave out any of these
// texts.
void setText(sl::GameObject* o, const std::string& text) {
    if (!o) return;
    if (auto* t = o->getComponent<sl::TextGraphic>()) t->text = text;
}
}  // namespace

// The instance is registered here rather than in Starting, so it can be found before the
// first-frame setup has run.
void FixedObjects::awake() {
    sl::registerInstance(instance, this);
    bannerreklamSO = game::bannerreklamSO::load(bannerAsset);
}

void FixedObjects::Starting() {
    if (menu::instance) sl::showIfPresent(menu::instance->text.get(), false);
    // Must come before the label and the music choice, which both read currentlevel.
    currentlevel = SahneLeveli::Level();
    // A loaded user map shows its title in place of the level number.
    if (levels && levels->transform().childCount() > 0)
        setText(&levels->transform().child(0)->gameObject(), usermap::file.empty()
                                                                  ? "LEVEL " + std::to_string(currentlevel)
                                                                  : usermap::title(usermap::file));

    // Even levels play music1 and odd ones music2, so level 4 gets music1. A track that is already
    // playing goes on without a restart or a volume change.
    sl::AudioSource* track = (currentlevel % 2 == 0) ? music1.get() : music2.get();
    if (track && !track->isPlaying()) {
        track->volume = 0.8f;
        track->play();
    }

    enemycounts = 0;
    specialenemycounts = 0;
    sl::GameObject* agents = NavigationBaker::instance ? NavigationBaker::instance->AllAgents.get() : nullptr;
    // The groups are found by position under AllAgents: child 0 holds the guards, child 1 the
    // special enemies. The second is used only in the boss level, so elsewhere specials stays null
    // and its loops are skipped.
    sl::Transform* guards = agents && agents->transform().childCount() > 0 ? agents->transform().child(0) : nullptr;
    enemies = guards ? &guards->gameObject() : nullptr;
    const bool boss = levelNamed(gameObject().scene(), "bosslevel");
    sl::Transform* specials = boss && agents && agents->transform().childCount() > 1 ? agents->transform().child(1) : nullptr;
    specialenemies = specials ? &specials->gameObject() : nullptr;

    // The list holds one slot per child position of the guard group plus the
    // special enemies, so no authored length can be overrun.
    const size_t slots = size_t(guards ? guards->childCount() : 0) + size_t(specials ? specials->childCount() : 0);
    // The list only grows; an authored list that is longer keeps its extra entries.
    if (EnemyList.size() < slots) EnemyList.resize(slots);

    if (guards)
        for (int i = 0; i < guards->childCount(); ++i) {
            sl::Transform* box = guards->children()[size_t(i)];
            // An inactive guard is not counted but still uses up its position: if the second of
            // three is off, the count is 2 and the third stays at index 2.
            if (!box->gameObject().activeSelf()) continue;
            ++enemycounts;
            // The list holds the first child of each box, not the box itself; a box without
            // children is counted but leaves its entry untouched.
            if (box->childCount() > 0) EnemyList[size_t(i)] = box->children()[0];
        }
    if (specials && specials->childCount() > 0) {
        // Every candidate, in child order, for the colour map's grey cells; the
        // ones hidden below keep their place in the list and move nowhere.
        if (SpecialEnemyList.size() < size_t(specials->childCount())) SpecialEnemyList.resize(size_t(specials->childCount()));
        for (int j = 0; j < specials->childCount(); ++j) {
            sl::Transform* box = specials->children()[size_t(j)];
            if (box->childCount() > 0) SpecialEnemyList[size_t(j)] = box->children()[0];
        }
        random = sl::Random::range(0, specials->childCount());
        // Only the child whose index equals random stays active. This must run before the next
        // loop, which counts whatever is active.
        for (int j = 0; j < specials->childCount(); ++j) specials->children()[size_t(j)]->gameObject().setActive(j == random);
        for (int j = 0; j < specials->childCount(); ++j) {
            sl::Transform* box = specials->children()[size_t(j)];
            if (!box->gameObject().activeSelf()) continue;
            size_t slot = size_t(enemycounts + specialenemycounts);
            if (slot >= EnemyList.size()) EnemyList.resize(slot + 1);
            if (box->childCount() > 0) EnemyList[slot] = box->children()[0];
            ++specialenemycounts;
        }
    }
    // Added only after the loop, because the slot calculation above sums the two counters itself
    // and would otherwise count the special enemies twice.
    enemycounts += specialenemycounts;

    setText(enemycount.get(), std::to_string(enemycounts));
    sl::showIfPresent(enemycount.get(), false);
    setText(enemycounttextholder.get(), std::to_string(enemycounts));
    sl::showIfPresent(enemycountokey.get(), false);
    startRoutine(textreset());
}

// Despite its name the argument is the total to show, not a step; NewEnemyCount passes the number
// already reduced.
void FixedObjects::DisplayEnemyCount(int incrementBy) {
    setText(enemycount.get(), std::to_string(incrementBy));
    setText(enemycounttextholder.get(), std::to_string(incrementBy));
    startRoutine(textreset());
}

// A positive argument lowers the count: with 3 left, passing 1 shows 2. Nothing stops it at 0, and
// update treats every value of 0 or below as cleared.
void FixedObjects::NewEnemyCount(int incrementBy) {
    enemycounts -= incrementBy;
    DisplayEnemyCount(enemycounts);
}

// Blinks the counter by switching off its renderer for 0.2 seconds. The object itself stays
// active, so its text can still be written meanwhile.
sl::Routine FixedObjects::textreset() {
    sl::Ref<sl::GameObject> holder = enemycounttextholder;
    auto renderer = [&holder]() -> sl::Component* {
        if (!holder) return nullptr;
        if (auto* r = holder->getComponent<sl::MeshRenderer>()) return r;
        return holder->getComponent<sl::TextGraphic>();
    };
    if (auto* r = renderer()) r->setEnabled(false);
    co_await sl::wait(0.2f);
    // The renderer is looked up afresh, since the holder may be gone after the wait.
    if (auto* r = renderer()) r->setEnabled(true);
}

// The fade is linear: from 0.8 over 7.5 seconds the volume loses about 0.107 per second. The
// source is tested again after every frame because it may vanish during the fade.
sl::Routine FixedObjects::AudioFadeOut::FadeOut(sl::Ref<sl::AudioSource> audioSource, float FadeTime) {
    if (!audioSource) co_return;
    const float startVolume = audioSource->volume;
    while (audioSource && audioSource->volume > 0) {
        audioSource->volume -= startVolume * sl::Time::deltaTime() / FadeTime;
        co_await sl::nextFrame();
    }
    if (!audioSource) co_return;
    audioSource->stop();
    // Restored only after the stop, so the old volume is not heard again.
    audioSource->volume = startVolume;
}

void FixedObjects::fadeout() {
    // At most one track is faded per call, with music1 checked first.
    if (music1 && music1->isPlaying()) startRoutine(AudioFadeOut::FadeOut(music1, 7.5f));
    else if (music2 && music2->isPlaying()) startRoutine(AudioFadeOut::FadeOut(music2, 7.5f));
}

void FixedObjects::setJoystickCanvas(bool enabled) {
    if (!joystickcanvasfloatingjoystick) return;
    if (auto* c = joystickcanvasfloatingjoystick->getComponent<sl::Canvas>()) c->setEnabled(enabled);
}

void FixedObjects::update() {
    movement* hero = movement::instance.get();
    const float h = variableJoystick ? variableJoystick->Horizontal() : 0.0f;
    const float v = variableJoystick ? variableJoystick->Vertical() : 0.0f;
    // In the stand-off zone the stick feeds targetmove and move is zeroed, so the same input
    // cannot also walk the hero. Outside it the stick's vertical axis becomes z, and targetmove
    // keeps its last value.
    if (hero && hero->area) {
        targetmove = {h, v};
        move = sl::Vec3(0);
    } else {
        move = {h, 0, v};
    }

    setText(enemycounttextholder.get(), std::to_string(enemycounts));
    sl::showIfPresent(enemycount.get(), true);
    sl::GameObject* counterFrame = enemycounttextholder && enemycounttextholder->transform().parent()
                                       ? &enemycounttextholder->transform().parent()->gameObject()
                                       : nullptr;
    // dooropen is rewritten every frame from the count, so a value set elsewhere lasts only until
    // the next update while a hero exists.
    if (enemycounts > 0) {
        sl::showIfPresent(counterFrame, true);
        if (hero) hero->dooropen = false;
    } else {
        sl::showIfPresent(enemycountokey.get(), true);
        if (hero) hero->dooropen = true;
        sl::showIfPresent(counterFrame, false);
        // Clearing area before the camera block below lets the view return to the main camera in
        // the same frame.
        if (hero) hero->area = false;
    }

    const sl::Scene& scene = gameObject().scene();
    const bool levelPresent = SahneLeveli::instance && SahneLeveli::instance->currentLevel;
    const bool bonus = levelNamed(scene, "bonus");
    // Bonus levels, and scenes without a current level, never have their cameras switched here.
    const bool switchCameras = levelPresent && !bonus;
    CameraController* rig = CameraController::instance.get();
    sl::GameObject* hint = menu::instance ? menu::instance->text.get() : nullptr;
    if (hero && hero->area) {
        if (switchCameras) {
            setJoystickCanvas(false);
            if (rig) {
                sl::showIfPresent(rig->maincam.get(), false);
                sl::showIfPresent(rig->zoomcam.get(), true);
                rig->frameCover(*hero);
            }
        }
        sl::showIfPresent(hint, true);
    } else {
        setJoystickCanvas(true);
        if (switchCameras && rig) {
            sl::showIfPresent(rig->maincam.get(), true);
            sl::showIfPresent(rig->zoomcam.get(), false);
        }
        sl::showIfPresent(hint, false);
    }

    // With no nearest enemy the hero leaves the zone, in a bonus level only once the count is down
    // to 0. This comes after the camera block, so the cameras follow in the next frame.
    if (hero && !hero->nearestEnemy && levelPresent) {
        if (!bonus) {
            hero->area = false;
        } else if (enemycounts <= 0) {
            hero->area = false;
            if (rig) {
                rig->point = false;
                rig->actionbool = false;
            }
        }
    }
}

// The selected object's name is the index: a button named "3" calls the operation with 3. A name
// that does not parse is still stored in names, but nothing is called.
void FixedObjects::forward(void (CharacterManager::*operation)(int)) {
    sl::GameObject* selected = sl::EventSystem::currentSelectedGameObject.get();
    if (!selected) return;
    names = selected->name;
    auto idx = saves::parseDecimal(names);
    if (!idx) return;
    if (CharacterManager* catalogue = CharacterManager::instance.get()) (catalogue->*operation)(*idx);
}

}  // namespace game
