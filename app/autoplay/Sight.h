// What the autoplay bot sees of a running level: the things a player reads
// off the screen (where the hero, the guards and their cones, the lasers, the
// stand-off zones, the money and the exit are; the hero's health bar, the
// hints and the crosshair; which panel is up). Never an enemy's decisions:
// a guard is a position, a facing and the cone drawn in front of it.
//
// Filled by look() once per decision from the active scene; holds plain
// values only, so the bot keeps no reference into the scene between frames.
#pragma once

#include <string>
#include <vector>

#include "platform/core/Math.h"

namespace sl {
class Scene;
}

namespace sl::app::autoplay {

struct Guard {
    Vec3 position{0};
    Vec3 forward{0, 0, 1};
    float coneRadius = 7.5f;  // the fan drawn on the floor
    float coneAngle = 75;     // full opening, degrees
    bool special = false;     // the boss's gunman
    bool moving = false;      // moved since the last look
};

// A laser beam's footprint on the floor: a rectangle (centre, half sizes
// along its two axes) in the x/z plane.
struct Beam {
    Vec2 centre{0};
    Vec2 axisX{1, 0}, axisZ{0, 1};
    Vec2 half{0};
    // A beam on a spinning head sweeps a disc round the head. The hazard is
    // the slice of the disc from just behind the beam to where it will point
    // a moment from now; its wake is safe ground for a while.
    bool spins = false;
    Vec2 pivot{0};
    float sweep = 0;     // radius of the disc
    float angle = 0;     // where the beam points from the head, degrees in the x/z plane
    float turnRate = 0;  // degrees per second, measured between two looks (0: not yet known)
    static constexpr float kAheadSeconds = 0.9f;
    bool contains(Vec2 p, float margin) const;
};

struct Zone {
    Vec2 centre{0};
    Vec2 half{0};
};

struct Sight {
    bool levelReady = false;  // the hero stands in a loaded level
    std::string levelKind;    // name of the object tagged "level"
    bool bonus = false, boss = false;
    int levelNumber = 0;

    Vec3 hero{0};
    Vec3 heroForward{0, 0, 1};
    int hp = 0;
    bool heroDead = false, finishing = false;
    bool coverMode = false;   // stopped in a stand-off zone (the cover camera, the hints)
    bool aiming = false;      // the hero has turned to a target and fires
    Vec3 aimTarget{0};
    std::string hint;         // the menu's hint text
    bool crosshairOnEnemy = false;
    Vec3 cameraPosition{0};
    Quat cameraRotation{1, 0, 0, 0};

    std::vector<Guard> guards;
    std::vector<Beam> beams;
    std::vector<Zone> zones;
    std::vector<Vec3> coins;
    std::vector<Vec3> buttons;  // floor buttons (they open doors and laser barriers)
    bool exitFound = false;
    Vec3 exit{0};
    int enemiesLeft = 0;      // the HUD's count
    int money = 0;

    bool adShown = false;     // a full-screen ad card covers the game
    bool adClosable = false;  // its close button is up (the countdown is over)
    static constexpr const char* kAdClose = "AdStandIn/Card/Close";

    bool won = false;   // the level-complete panel is up
    bool lost = false;  // the game-over panel is up
    double gameTime = 0;
};

// Reads the scene; `previous` (may be null) tells which guards moved.
Sight look(const Scene& scene, const Sight* previous);

}  // namespace sl::app::autoplay
