// The autoplay bot: plays a level the way a player would, with the
// joystick, presses of the screen and the bomb key only.
//
// Each call to next() looks at what the screen shows (Sight) and answers
// with the next input as one headless-script step (docs/scripts.md): a held
// joystick deflection for a few frames, a press or release of the pointer,
// the space key, or a few frames with no input. The runner executes that step
// exactly as a script would, so a session of the bot is also a script.
//
// Plan of play: walk the navigation mesh to the nearest guard, round lasers
// and out of the other guards' cones, coming at it from behind where the
// floor allows; stop and let the hero's own aim fire once it has turned to a
// target; duel from cover in a stand-off zone (press to rise and shoot,
// release to duck) when the guard stands close enough to stay in view; in
// the bonus level drag the crosshair onto a guard and release; throw the
// bomb at the boss; step on a floor button when a closed door or a laser
// barrier bars the way; close an ad card once it may be closed; when no
// enemy is left, pick up the coins near the way and walk into the exit.
#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "app/autoplay/Planner.h"
#include "app/autoplay/Sight.h"

namespace sl::app::autoplay {

class Bot {
public:
    // The next input for what `sight` shows.
    nlohmann::json next(const Sight& sight);
    // What the bot is doing, for a person watching (one short line).
    const std::string& doing() const { return doing_; }

private:
    nlohmann::json stick(Vec2 direction, float strength, int frames);
    nlohmann::json idle(int frames);
    nlohmann::json cover(const Sight& s);
    nlohmann::json aim(const Sight& s);
    nlohmann::json walkTo(const Sight& s, Vec2 goal, int target, int duel = -1);
    int duelZone(const Sight& s, int target) const;
    nlohmann::json hunt(const Sight& s);
    nlohmann::json leave(const Sight& s);
    Vec2 unstick(const Sight& s, Vec2 want);
    bool beamAhead(const Sight& s, Vec2 p, Vec2 direction, float length) const;
    nlohmann::json pressButton(const Sight& s);

    Planner planner_;
    bool plannerTried_ = false;
    std::string doing_;

    // Pointer rhythm of cover mode and the crosshair drag of aim mode.
    bool pressed_ = false;
    int phaseFrames_ = 0;
    bool stickHeld_ = false;
    double regripAt_ = 0;
    double dragSince_ = -1;
    bool aimHeld_ = false;
    Vec3 aimGuard_{0};

    // The current plan and when it was made.
    std::vector<Vec2> route_;
    Vec2 routeGoal_{0};
    double routeTime_ = -1;
    int routeTarget_ = -2;
    int routeDuel_ = -1;

    // Stuck detection: where the hero was a while ago, and a side-step.
    Vec2 anchor_{0};
    Vec2 anchorWant_{0, 1};  // the way the hero was pushed at the anchor
    double anchorTime_ = 0;
    double lastPush_ = -10;  // game time of the last walking step
    double sidestepUntil_ = 0;
    Vec2 sidestep_{0};
    int sidestepTurn_ = 1;
    bool regrip_ = false;
    double lastBomb_ = -10;
    double shootingSince_ = 0, closeInUntil_ = -1;
    Vec2 shootingAt_{0};
    // Floor buttons: the one being walked to (-1 none), when the hero got on it, those done.
    int pressing_ = -1;
    double pressSince_ = -1;
    std::vector<int> pressedButtons_;
};

}  // namespace sl::app::autoplay
