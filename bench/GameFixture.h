// The whole game run in-process for the benchmarks: a fresh data folder, the
// level number in the preference store, the first scene, frames through the
// script runner (fixed 1/40 s, the joystick held by a scripted finger).
// Destroying it shuts the scene down and removes the data folder.
#pragma once

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "app/Boot.h"
#include "app/ScriptRunner.h"
#include "flow/SahneLeveli.h"
#include "platform/core/Log.h"
#include "platform/render/FrameRenderer.h"
#include "platform/scene/SceneManager.h"

namespace sl::bench {

inline std::string freshDataFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "sightline-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) return {};
    return pattern;
}

// The level template is in place under the level loader.
inline bool levelPlaced() {
    game::SahneLeveli* s = game::SahneLeveli::instance.get();
    return s && s->levelInstance;
}

inline std::string levelAddress() {
    game::SahneLeveli* s = game::SahneLeveli::instance.get();
    return s ? s->address : "?";
}

// The stick turns a little every frame so the hero keeps running instead of
// pressing against the first wall.
inline Vec2 stickAt(long frame) {
    const float a = float(frame) * 0.02f;
    return {std::sin(a), std::cos(a)};
}

struct Game {
    explicit Game(std::unique_ptr<FrameRenderer> r = nullptr) : renderer(std::move(r)), runner(renderer.get()) {}
    ~Game() {
        SceneManager::shutdown();
        std::error_code ec;
        if (!options.data.empty()) std::filesystem::remove_all(options.data, ec);
    }
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    // Boots the game at `level`; false when it does not start.
    bool boot(long level) {
        options.headless = true;
        options.data = freshDataFolder();
        std::string error;
        const nlohmann::json script = {{"prefs", {{"LevelId", level}}}, {"steps", nlohmann::json::array()}};
        return runner.prepare(script, options, error) && app::applyOptions(options) && app::loadFirstScene(options);
    }
    // Frames until the level is in place (at most `most`); false when it never is.
    bool runUntilPlaced(int most = 400) {
        for (int i = 0; i < most; ++i) {
            frame();
            if (levelPlaced()) return true;
        }
        return false;
    }
    // One frame with the hero running.
    void frame() {
        runner.holdStick(stickAt(frames++));
        runner.frame();
    }

    std::unique_ptr<FrameRenderer> renderer;
    app::Options options;
    app::ScriptRunner runner;
    long frames = 0;
};

}  // namespace sl::bench
