// Runs a JSON input script headless, frame by frame, at a fixed 1/40 s.
//
// The format is documented in docs/scripts.md. A script either runs to its end
// (exit status 0) or stops at the first failing step with a one-line reason.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/Options.h"

namespace sl {
class FrameRenderer;
}

namespace sl::app {

inline constexpr float kScriptFrameSeconds = 1.0f / 40.0f;

class ScriptRunner {
public:
    explicit ScriptRunner(FrameRenderer* renderer) : renderer_(renderer) {}

    // Applies the script's top-level settings ("prefs", "files", "lang", "seed",
    // "scene") onto the options and the data folder before the first scene loads.
    bool prepare(const nlohmann::json& script, Options& options, std::string& error);
    // Runs the steps. False with `error` set on the first failing step.
    bool run(const nlohmann::json& script, std::string& error);
    // Runs plain frames with no input.
    void runFrames(long count);
    bool screenshot(const std::string& path);

    const nlohmann::ordered_json& dump() const { return dump_; }
    void addSnapshot(const std::string& label);

private:
    void frame();
    bool step(const nlohmann::json& s, size_t index, std::string& error);
    bool runFramesWithStick(long count, const nlohmann::json& step, std::string& error);
    void liftStick();

    FrameRenderer* renderer_;
    nlohmann::ordered_json dump_ = {{"snapshots", nlohmann::ordered_json::array()}};
    bool stickDown_ = false;
};

// Loads a script file; false with a reason when it is missing or not valid JSON.
bool loadScript(const std::string& file, nlohmann::json& out, std::string& error);

}  // namespace sl::app
