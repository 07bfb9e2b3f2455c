// Difficulty figures of one level played by the bot: how long the hero was
// seen, how many hits it took, how long the level took to clear. The bot
// never reads these; they are measured from the game's own state (a guard's
// sight of the hero) after each step, for the level gallery's curve.
#pragma once

#include <string>

#include <nlohmann/json.hpp>

namespace sl {
class Scene;
}

namespace sl::app::autoplay {

struct Sight;

class Figures {
public:
    // After a step of `seconds` game time that ended with `sight`.
    void observe(const Scene& scene, const Sight& sight, double seconds);

    double seenSeconds = 0;  // some living guard or gunman had the hero in view
    int hits = 0;            // times the hero's health fell
    int damage = 0;          // health lost in all
    double firstInput = -1;  // game time of the first drag
    double cleared = -1;     // game time the hero walked into the exit
    double clearSeconds() const { return cleared >= 0 && firstInput >= 0 ? cleared - firstInput : -1; }

private:
    int lastHp_ = -1;
};

}  // namespace sl::app::autoplay
