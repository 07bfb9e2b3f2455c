/*
 * Plays a level with the autoplay bot, one step of work per browser frame. start() prepares the
 * runner and loads the first scene; frame() then either continues the pending step or looks at the
 * scene and asks the bot for a new one. A win leads from Playing to NextLevel, which taps through
 * the panels until the next level is ready. That arrival, a loss, a failed bot step or a timeout
 * ends in Done, where the runner gets plain frames.
 */
#include "app/web/BrowserBot.h"

#include <cstdio>

#include "app/Boot.h"
#include "app/ScriptRunner.h"
#include "app/autoplay/Autoplay.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"
#include "platform/storage/DataFolder.h"
#include "platform/storage/Prefs.h"

namespace sl::app {

using nlohmann::json;

std::unique_ptr<BrowserBot> BrowserBot::start(Options& o, ScriptRunner& runner, std::string& error) {
    DataFolder::createDirectory("");
    Prefs::reload();
    // The player's own saves and preferences, with the level asked for.
    const nlohmann::ordered_json header = autoplay::sessionHeader(o);
    // The header is an ordered_json, a different type from json, so it is converted through its
    // text.
    if (!runner.prepare(json::parse(header.dump()), o, error)) return nullptr;
    applyOptions(o);
    if (!loadFirstScene(o)) {
        error = "the first scene did not load";
        return nullptr;
    }
    auto b = std::unique_ptr<BrowserBot>(new BrowserBot());
    b->level_ = Prefs::getInt("LevelId", 0);
    return b;
}

// A step with frames 5 comes back with frames 1 and leaves 4 to run. A count of 0 or 1, or one
// stored as a signed integer, is not split.
json BrowserBot::firstFrame(const json& step, unsigned& framesLeft) {
    framesLeft = 0;
    if (!step.is_object() || !step.contains("frames") || !step["frames"].is_number_unsigned()) return step;
    const unsigned frames = step["frames"].get<unsigned>();
    if (frames <= 1) return step;
    json first = step;
    first["frames"] = 1u;
    framesLeft = frames - 1;
    return first;
}

void BrowserBot::finish(const char* what) {
    std::printf("sightline: autoplay %s level %d\n", what, level_);
    std::fflush(stdout);
    phase_ = Phase::Done;
}

void BrowserBot::frame(ScriptRunner& runner) {
    std::string error;
    Scene* scene = SceneManager::activeScene();
    if (phase_ == Phase::Done || !scene) {
        runner.frame();
        return;
    }
    // No look is taken while a step is being continued, so previous_ stays the snapshot that step
    // was chosen from.
    if (pendingFrames_ > 0) {
        --pendingFrames_;
        if (!runner.runStep(pending_, error)) finish("failed");
        return;
    }
    autoplay::Sight s = autoplay::look(*scene, &previous_);
    if (phase_ == Phase::Playing) {
        if (s.lost) return finish("lost");
        if (s.won) {
            phase_ = Phase::NextLevel;
            next_ = Prefs::getInt("LevelId", 0);  // the level the win moved the player to
        } else {
            const json step = firstFrame(bot_.next(s), pendingFrames_);
            pending_ = step;
            if (!runner.runStep(step, error)) finish("failed");
            previous_ = std::move(s);
            return;
        }
    }
    // The level-complete panel (and an ad card after it): on to the next level.
    if (s.levelReady && !s.won && !s.finishing && s.levelNumber == next_ && waited_ > 0) return finish("won");
    // Gives up after 2400 waiting frames, 40 seconds at 60 frames a second.
    if (++waited_ > 40 * 60) return finish("failed");
    // The ad's close button is tried before the panel's. Taps go out only on every tenth waiting
    // frame, one at most, and a tap takes the place of the plain frame below.
    for (const char* path : {autoplay::Sight::kAdClose, "Menu/MenuCanvas/LevelPanel/NextLevel"}) {
        GameObject* button = scene->findByPath(path);
        if (button && button->activeInHierarchy() && (waited_ % 10) == 0) {
            runner.runStep(json{{"tap", {{"path", path}}}}, error);
            return;
        }
    }
    runner.frame();
}

}  // namespace sl::app
