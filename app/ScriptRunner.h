// Runs a JSON input script headless, frame by frame, at a fixed 1/40 s.
//
// The format is documented in docs/scripts.md. A script either runs to its end
// (exit status 0) or stops at the first failing step with a one-line reason.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/Options.h"
#include "app/ScriptSteps.h"
#include "platform/core/Math.h"

namespace sl {
class FrameRenderer;
}

namespace sl::app {
class FrameStats;
}

namespace sl::app {

inline constexpr float kScriptFrameSeconds = 1.0f / 40.0f;

class ScriptRunner {
public:
    explicit ScriptRunner(FrameRenderer* renderer) : renderer_(renderer) {}

    // Applies the script's top-level settings ("prefs", "files", "lang", "seed",
    // "scene") onto the options and the data folder before the first scene loads.
    bool prepare(const nlohmann::json& script, Options& options, std::string& error);
    // Runs the steps of a script that passed checkScript. False with `error`
    // set on the first failing step.
    bool run(const nlohmann::json& script, const CheckedScript& checked, std::string& error);
    // Runs one step (what the autoplay bot and a recording window do, step by
    // step), checked against the script table first. False with `error` set
    // when it is not a valid step or fails.
    bool runStep(const nlohmann::json& step, std::string& error);
    // Called after every frame (a window presents it, paces and reads events).
    void setAfterFrame(std::function<void()> afterFrame) { afterFrame_ = std::move(afterFrame); }
    // Runs plain frames with no input (a held stick stays held); false when
    // the frame limit stopped them.
    bool runFrames(long count);
    // From now on at most `frames` more frames run (--max-minutes); past it
    // every running step stops and fails with "the run reached `why`". A
    // negative count lifts the limit.
    void limitFrames(long frames, std::string why);
    bool limitReached() const { return limit_ >= 0 && framesRun_ >= limit_; }
    const std::string& limitMessage() const { return limitWhy_; }
    // One frame at the fixed frame time.
    void frame();
    // A finger holds the floating joystick at deflection `d` from the next frame on.
    void holdStick(Vec2 d);
    // The finger on the joystick lets go (nothing when none holds it).
    void releaseStick();
    bool screenshot(const std::string& path);
    // Frames run from now on are recorded there (nullptr: none).
    void setStats(FrameStats* stats) { stats_ = stats; }

    const nlohmann::ordered_json& dump() const { return dump_; }
    void addSnapshot(const std::string& label);

private:
    bool step(const nlohmann::json& s, StepKind kind, std::string& error);
    bool runFramesWithStick(long count, const nlohmann::json& step, std::string& error);

    FrameRenderer* renderer_;
    FrameStats* stats_ = nullptr;
    std::function<void()> afterFrame_;
    nlohmann::ordered_json dump_ = {{"snapshots", nlohmann::ordered_json::array()}};
    bool stickDown_ = false;
    long framesRun_ = 0, limit_ = -1;
    std::string limitWhy_;
};

// Loads a script file; false with a reason when it is missing or not valid JSON.
bool loadScript(const std::string& file, nlohmann::json& out, std::string& error);

}  // namespace sl::app
