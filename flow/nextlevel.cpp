/*
 * Carries a level's exit from set-up, through the win, to the next load. start() settles the level
 * number, the number that follows it and the finish route. The first touch by an object tagged
 * "Player" then saves the win through WriteFile() and sets off the finish, and Next() puts hero,
 * camera and panels back before handing over to SahneLeveli. start() clears `one` and the trigger
 * sets it, so a win counts once. playerData is filled in two places, Level in start() and Score in
 * the trigger, so WriteFile() relies on both having run.
 */
#include "flow/nextlevel.h"

#include "flow/FixedObjects.h"
#include "flow/SahneLeveli.h"
#include "flow/Score.h"
#include "flow/menu.h"
#include "levelbuild/WallColorsSO.h"
#include "platform/physics/Collider.h"
#include "platform/render/ParticleSystem.h"
#include "platform/scene/Instance.h"
#include "platform/services/Analytics.h"
#include "player/CameraController.h"
#include "player/movement.h"
#include "progression/CharacterManager.h"
#include "progression/StoredValues.h"

namespace game {

// start() overwrites thislevel, nextlevelload and one, so authored values for these do not last.
// Playerpos, campos, camrot and camforward are used as authored.
SL_REGISTER(nextlevel) {
    c.field("thislevel", &nextlevel::thislevel);
    c.field("nextlevelload", &nextlevel::nextlevelload);
    c.field("one", &nextlevel::one);
    c.field("partiopen", &nextlevel::partiopen);
    c.field("ps", &nextlevel::ps);
    c.field("waypoints", &nextlevel::waypoints);
    c.field("Playerpos", &nextlevel::Playerpos);
    c.field("campos", &nextlevel::campos);
    c.field("camrot", &nextlevel::camrot);
    c.field("camforward", &nextlevel::camforward);
    c.op("Next", &nextlevel::Next);
    c.op("WriteFile", &nextlevel::WriteFile);
}

namespace {
void setJoystickCanvas(bool enabled) {
    if (FixedObjects::instance) FixedObjects::instance->setJoystickCanvas(enabled);
}
}  // namespace

void nextlevel::awake() { sl::registerInstance(instance, this); }

void nextlevel::start() {
    if (partiopen) ps = partiopen->getComponent<sl::ParticleSystem>();
    if (ps) ps->emissionEnabled = true;
    one = false;
    const sl::Vec3 p = transform().position();
    transform().setPosition({p.x, 1, p.z});
    sl::showIfPresent(partiopen.get(), false);
    // Index 3 needs at least four children under the parent; with fewer, the authored waypoints
    // stay in use.
    if (sl::Transform* parent = transform().parent(); parent && parent->childCount() > 3) {
        sl::Transform* route = parent->children()[3];
        // The list grows but never shrinks: five authored entries and a route of three points
        // leave entries 3 and 4 as authored.
        if (waypoints.size() < size_t(route->childCount())) waypoints.resize(size_t(route->childCount()));
        for (int i = 0; i < route->childCount(); ++i) waypoints[size_t(i)] = route->children()[size_t(i)];
    }
    playerData = PlayerData{};
    thislevel = SahneLeveli::Level();
    nextlevelload = stored::nextLevel(thislevel);
    // The save names the level to play next, not the one being played, and is prepared here so the
    // trigger adds just the score.
    playerData.Level = std::to_string(nextlevelload);
    if (SahneLeveli::instance && SahneLeveli::instance->transform().childCount() > 0 && menu::instance &&
        menu::instance->wallColorsSo) {
        menu::instance->wallColorsSo->SetFloorMaterialColor(thislevel);
        menu::instance->wallColorsSo->SetMaterialColor(thislevel);
    }
}

void nextlevel::onTriggerEnter(sl::Collider& other) {
    if (other.gameObject().tag != "Player" || one) return;
    if (CharacterManager::instance) CharacterManager::instance->Characterlistread();
    FixedObjects* hub = FixedObjects::instance.get();
    if (menu::instance) sl::showIfPresent(menu::instance->Heroesbutton.get(), false);
    if (hub) {
        sl::showIfPresent(hub->Display.get(), false);
        sl::showIfPresent(hub->Display2.get(), false);
    }
    const int score = Score::instance ? Score::instance->scoreValue : 0;
    playerData.Score = std::to_string(score);
    sl::Analytics::service().gameFinished(true, float(score), std::to_string(stored::nextLevel(thislevel)));
    sl::showIfPresent(partiopen.get(), true);
    WriteFile();
    // The music fade hangs on the effect: without a particle system, or with one already playing,
    // fadeout() is not called.
    if (ps && !ps->isPlaying()) {
        ps->play();
        if (hub) hub->fadeout();
    }
    if (auto* hero = other.gameObject().getComponent<movement>()) hero->finish = true;
    setJoystickCanvas(false);
    if (CameraController* rig = CameraController::instance.get()) {
        const sl::Vec3 h = other.gameObject().transform().position();
        // Along z the aim point lies camforward beyond the hero: from z = 40 the default 30 gives
        // 70.
        if (rig->targetfinish) rig->targetfinish->setPosition({h.x + h.x, h.y, h.z + float(camforward)});
        rig->point = true;
    }
    one = true;
}

void nextlevel::WriteFile() {
    if (!checkDirectory("save")) createDirectory("save");
    // The coins and the level reached land together: a kill between them
    // would keep the coins and replay the level to pay them again.
    saves::writeWin(playerData, nextlevelload);
}

// A selectlevel of 0 retries this level and any other value moves on; with newlevelbool false
// nothing happens.
void nextlevel::Next(bool newlevelbool, int selectlevel) {
    if (!newlevelbool) return;
    SahneLeveli* loader = SahneLeveli::instance.get();
    if (loader && loader->transform().childCount() > 0) loader->transform().children()[0]->gameObject().setActive(false);
    // After the last level is won, advancing shows the game-complete panel;
    // losing it retries like any other level.
    if (thislevel == SahneLeveli::totallevel - 1 && selectlevel != 0) {
        // Levels count from 0, so with a totallevel of 50 this is level 49. Returning here leaves
        // the level unreleased and hero and camera where they are.
        if (menu::instance) menu::instance->Finishgame();
        return;
    }
    menu* m = menu::instance.get();
    sl::showIfPresent(partiopen.get(), false);
    if (m) {
        sl::showIfPresent(m->dragtext.get(), true);
        sl::showIfPresent(m->Heroesbutton.get(), false);
        sl::showIfPresent(m->LevelPanel.get(), false);
    }
    FixedObjects* hub = FixedObjects::instance.get();
    if (hub && hub->Player) hub->Player->transform().setPosition(Playerpos);
    if (CameraController* rig = CameraController::instance.get(); rig && rig->maincam) {
        rig->maincam->setActive(false);
        rig->maincam->transform().setPositionAndRotation(campos, camrot);
    }
    setJoystickCanvas(true);
    if (loader) loader->Releaselevel();
    if (selectlevel == 0) {
        if (m) m->gameOver = false;
        if (loader) loader->SecilenLeveliYukle(thislevel);
    }
    // Comes last on both paths. A retry has by now cleared gameOver and passed thislevel to the
    // loader; moving on passes no number.
    if (loader) loader->SahneyiYenile();
}

}  // namespace game
