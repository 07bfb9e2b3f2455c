#include "flow/SahneLeveli.h"

#include "flow/menu.h"
#include "levelbuild/LevelGenerator.h"
#include "levelbuild/UserMap.h"
#include "localisation/TranslationTable.h"
#include "platform/core/Log.h"
#include "platform/core/Reasons.h"
#include "platform/core/Time.h"
#include "platform/navigation/NavMeshBake.h"
#include "platform/navigation/NavigationWorld.h"
#include "platform/scene/Assets.h"
#include "platform/scene/Instance.h"
#include "platform/scene/SceneManager.h"
#include "platform/services/Analytics.h"
#include "platform/storage/Prefs.h"
#include "platform/system/Locale.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "progression/StoredValues.h"

namespace game {

SL_REGISTER(SahneLeveli) {
    c.staticField("totallevel", &SahneLeveli::totallevel);
    c.staticField("SecilenLevelNo", &SahneLeveli::secilenLevelNo_);
    c.field("Fixedobject", &SahneLeveli::Fixedobject);
    c.field("cam", &SahneLeveli::cam);
    c.field("canvas", &SahneLeveli::canvas);
    c.field("progressbar", &SahneLeveli::progressbar);
    c.field("currentLevel", &SahneLeveli::currentLevel);
    c.field("errorText", &SahneLeveli::errorText);
    c.field("FpsLimit", &SahneLeveli::FpsLimit);
    c.field("levelcount1", &SahneLeveli::levelcount1);
    c.field("levelcount2", &SahneLeveli::levelcount2);
    c.field("zero", &SahneLeveli::zero);
    c.field("level5", &SahneLeveli::level5);
    c.field("level6", &SahneLeveli::level6);
    c.field("wait", &SahneLeveli::wait);
    c.field("sceneload", &SahneLeveli::sceneload);
    c.field("address", &SahneLeveli::address);
    c.field("levelInstance", &SahneLeveli::levelInstance);
    c.property("loadProgress", "float", [](const SahneLeveli& s) {
        return sl::Json(s.loadHandle ? s.loadHandle->progress : 0.0f);
    });
    c.op("SecilenLeveliYukle", &SahneLeveli::SecilenLeveliYukle, {{"level", 0, stored::kMaxLevel}});
    c.op("SonrakiLevelYukle", &SahneLeveli::SonrakiLevelYukle, {{"level", 0, stored::kMaxLevel - 1}});
    c.op("Setfalse", &SahneLeveli::Setfalse);
    c.op("Releaselevel", &SahneLeveli::Releaselevel);
    c.op("SahneyiYenile", &SahneLeveli::SahneyiYenile);
}

// The stored number is the player's progress; comparing with the in-memory copy
// (which a pick may have lowered) would let a later advance store less than
// what was already reached.
void SahneLeveli::raiseStoredLevel(int value) {
    if (value > sl::Prefs::getInt("LevelId", 0)) sl::Prefs::setInt("LevelId", value);
}

void SahneLeveli::setSecilenLevelNo(int value) {
    raiseStoredLevel(value);
    secilenLevelNo_ = value;
}

void SahneLeveli::SonrakiLevelYukle(int levelNo) { setSecilenLevelNo(stored::nextLevel(levelNo)); }

int SahneLeveli::Level() { return stored::level(); }

std::string SahneLeveli::levelPath(int levelNo, int period, int boss, int bonus) {
    // Negative numbers never come from the store (it only grows from 0); wrap
    // them into the cycle anyway rather than produce a negative address.
    int r = ((levelNo % period) + period) % period;
    if (r == 0) return "0";
    if (r % boss == 0) return "boss";
    if (r % bonus == 0) return "bonus";
    return std::to_string(r);
}

std::string SahneLeveli::LevelPath(int levelNo) const {
    return levelPath(levelNo, levelcount1 + levelcount2, level5, level6);
}

void SahneLeveli::awake() {
    sl::registerInstance(instance, this);
    sl::Application::vSyncCount() = zero;
    sl::Application::targetFrameRate() = FpsLimit;
    secilenLevelNo_ = Level();
    if (transform().childCount() == zero && Fixedobject) Fixedobject->setActive(false);
}

void SahneLeveli::start() {
    sceneload = sl::SceneManager::activeBuildIndex();
    if (transform().childCount() == zero) startRoutine(level());
}

void SahneLeveli::update() {
    if (sl::Application::targetFrameRate() != FpsLimit) sl::Application::targetFrameRate() = FpsLimit;
    // A colour-map level's navigation is built at the start of the frame after
    // its pieces were placed; it may refuse the level only then.
    if (awaitingNavigation_ && levelInstance) {
        sl::NavigationWorld& navigation = sl::NavigationWorld::of(gameObject().scene());
        if (navigation.buildCount() > buildsBefore_ && !navigation.buildPending()) {
            awaitingNavigation_ = false;
            if (!navigation.refusal().empty()) takeDown(navigation.refusal());
        }
    }
}

sl::Routine SahneLeveli::level() {
    address = game::usermap::file.empty() ? LevelPath(secilenLevelNo_) : std::string(game::usermap::kTemplate);
    sl::Analytics::service().gameStarted(address);
    if (Fixedobject) Fixedobject->setActive(false);
    if (cam) cam->setActive(true);
    if (canvas) canvas->setActive(true);
    if (errorText) errorText->setActive(false);
    loadHandle = sl::AssetLoader::loadAsync(address);
    auto handle = loadHandle;
    while (!handle->isDone) {
        co_await sl::wait(wait);
        if (progressbar) progressbar->setValue(handle->progress);
        co_await sl::nextFrame();
    }
    Handle_Completed(*handle);
}

void SahneLeveli::Handle_Completed(sl::AssetOperation& handle) {
    if (!handle.succeeded) {
        showLoadError(sl::summary(handle.errors));
        return;
    }
    if (cam) cam->setActive(false);
    if (canvas) canvas->setActive(false);
    if (Fixedobject) Fixedobject->setActive(true);
    if (menu::instance && menu::instance->reklamtimescale) return;
    levelInstance = handle.instantiate(gameObject().scene(), &transform());
    if (!levelInstance) return;
    if (!game::usermap::file.empty()) game::usermap::prepare(*levelInstance, game::usermap::file);
    // The level's walkable surfaces become its navigation mesh once, now: the
    // bake stored beside the template when it matches, else built here. A
    // level laid out from a colour map asks for it itself once its pieces
    // stand; its agents are counted now all the same.
    sl::NavigationWorld& navigation = sl::NavigationWorld::of(gameObject().scene());
    std::vector<LevelGenerator*> generators;
    levelInstance->getComponentsInChildren<LevelGenerator>(generators);
    bool admitted = true;
    if (generators.empty()) {
        const auto file = sl::Assets::fileOf(address);
        admitted = navigation.build(*levelInstance, {}, file ? sl::navbake::bakePathFor(*file) : std::filesystem::path{}) ||
                   navigation.refusal().empty();
    } else {
        admitted = navigation.admits(*levelInstance);
        awaitingNavigation_ = admitted;
        buildsBefore_ = navigation.buildCount();
    }
    if (!admitted) takeDown(navigation.refusal());
}

void SahneLeveli::takeDown(const std::string& why) {
    // A level the game cannot run (far too many guards, geometry out of
    // bounds) is taken down again and the loading screen says so.
    sl::AssetLoader::releaseInstance(levelInstance.get());
    levelInstance = nullptr;
    if (Fixedobject) Fixedobject->setActive(false);
    if (cam) cam->setActive(true);
    if (canvas) canvas->setActive(true);
    showLoadError(why);
}

void SahneLeveli::showLoadError(const std::string& why) {
    // The loading screen stays, but says why instead of waiting forever.
    sl::log::error("level '" + address + "' could not be loaded" + (why.empty() ? "" : ": " + why));
    if (errorText) {
        errorText->setActive(true);
        if (auto* t = errorText->getComponent<sl::Text>())
            t->text = loadFailedText(address);
    }
}

std::string SahneLeveli::loadFailedText(const std::string& address) {
    std::string text = sl::localisation::extraText(
        "levelloadfailed", sl::localisation::languageForCode(sl::Locale::languageCode()));
    const std::string mark = "{level}";
    if (auto at = text.find(mark); at != std::string::npos) text.replace(at, mark.size(), address);
    return text;
}

void SahneLeveli::Setfalse() {
    if (transform().childCount() >= 1) transform().child(0)->gameObject().setActive(false);
}

void SahneLeveli::Releaselevel() {
    if (!loadHandle || !loadHandle->succeeded) return;
    Setfalse();
    sl::AssetLoader::release(loadHandle);
    if (levelInstance) sl::AssetLoader::releaseInstance(levelInstance.get());
}

void SahneLeveli::SahneyiYenile() { sl::SceneManager::loadScene(sceneload); }

}  // namespace game
