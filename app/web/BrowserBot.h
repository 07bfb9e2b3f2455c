// The autoplay bot in the browser: the same Bot the headless and window runs
// use, driven one frame at a time, since a page cannot block in a loop.
//
// Each call of frame() runs one game frame through the ScriptRunner: the
// frames of a bot step (a held joystick, a wait) are spread over as many
// browser frames, other steps (a tap) run as they are. Once the level is won
// it taps on to the next level and prints "sightline: autoplay won level N";
// a lost level prints "sightline: autoplay lost level N". Then the player has
// the game.
#pragma once

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "app/Options.h"
#include "app/autoplay/Bot.h"
#include "app/autoplay/Sight.h"

namespace sl::app {

class ScriptRunner;

class BrowserBot {
public:
    // Boots the game for the bot as --autoplay does (the seed, --level N) and
    // loads the first scene; nullptr with `error` set when it cannot.
    static std::unique_ptr<BrowserBot> start(Options& options, ScriptRunner& runner, std::string& error);

    // One game frame of the bot's play (plain frames once it is done).
    void frame(ScriptRunner& runner);
    bool done() const { return phase_ == Phase::Done; }

    // A step of `frames` frames split into its first frame and what is left:
    // the step with "frames" 1, and the count still to run (0 for steps
    // without frames, which run whole).
    static nlohmann::json firstFrame(const nlohmann::json& step, unsigned& framesLeft);

private:
    enum class Phase { Playing, NextLevel, Done };
    void finish(const char* what);

    autoplay::Bot bot_;
    autoplay::Sight previous_;
    nlohmann::json pending_;      // the step whose frames are being run
    unsigned pendingFrames_ = 0;  // frames of it still to run
    Phase phase_ = Phase::Playing;
    int level_ = 0;   // the level the bot plays
    int next_ = 0;    // the level number the win leads to
    int waited_ = 0;  // frames spent waiting for the next level
};

}  // namespace sl::app
