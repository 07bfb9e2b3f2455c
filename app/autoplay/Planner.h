// Paths for the autoplay bot over the level's navigation mesh.
//
// The walkable floor is the navigation mesh itself: at the start of a level
// the planner samples it with the engine's Detour queries onto a grid of
// half-unit cells. A plan first asks Detour for the corridor path; when that
// path crosses a laser or a guard's cone, the plan is searched on the grid
// instead (A*), with lasers as near-walls and cones as costly ground, and
// pulled straight where the floor allows. Where the mesh has no way at all
// (a gap the hero fits through but the mesh's margin closed), the search
// crosses the cells off the mesh at a high cost, and the walls the hero runs
// into are taken off for the rest of the level. Units are world units (x, z).
#pragma once

#include <vector>

#include "app/autoplay/Sight.h"
#include "platform/core/Math.h"

namespace sl::app::autoplay {

class Planner {
public:
    static constexpr float kCell = 0.5f;
    // Cost per unit of a plan's way through a laser's reach: taken only when
    // no way round exists, so a plan that costs this much crosses a beam.
    static constexpr float kBeamCost = 400.0f;

    // Samples the current scene's navigation mesh; false when it has none.
    bool build();
    bool built() const { return !walk_.empty(); }

    // What to stay out of for the next plans: lasers (with the hero's reach
    // around them), the cones of the guards other than `target` (-1: all), and
    // the stand-off zones but `duel` (-1: all). A zone entered when its guard
    // has walked out of the hero's view leaves the duel with nobody to shoot,
    // so the bot steps into one only on purpose.
    void setHazards(const Sight& sight, int target, int duel = -1);

    // Waypoints from `from` to `to` (the first is the next point to head for;
    // empty when `to` cannot be reached). `cost` is the plan's length plus
    // its penalties.
    std::vector<Vec2> plan(Vec2 from, Vec2 to, float* cost = nullptr);
    // True when the straight line stays on the floor and out of the lasers.
    bool clearLine(Vec2 a, Vec2 b) const;
    // The walkable cell centre nearest to p (p itself when the grid has none).
    Vec2 nearestWalkable(Vec2 p) const;
    bool inBeam(Vec2 p) const;
    // The hero ran into something the mesh does not show (a wall too thin for
    // it): the floor just ahead of p along `heading` is taken off the plans
    // for the rest of the level.
    void blockAhead(Vec2 p, Vec2 heading);
    // True when p is in reach of a stand-off zone the last hazards avoid.
    bool inZone(Vec2 p) const;
    // True when the hero at p, turned to face `facing`, would touch one of
    // those zones with its body (its trigger box reaches 1.35 ahead).
    bool facingTouchesZone(Vec2 p, Vec2 facing) const;

private:
    int index(int x, int z) const { return z * width_ + x; }
    bool cellOf(Vec2 p, int& x, int& z) const;
    Vec2 centre(int x, int z) const { return {origin_.x + (float(x) + 0.5f) * kCell, origin_.y + (float(z) + 0.5f) * kCell}; }
    float penalty(int i) const { return extra_[size_t(i)]; }
    std::vector<Vec2> searchGrid(Vec2 from, Vec2 to, float* cost, bool offMesh);
    std::vector<Vec2> pull(const std::vector<int>& cells, Vec2 from, Vec2 to) const;
    bool lineBelow(Vec2 a, Vec2 b, float limit) const;
    // True when every cell along the line is walkable and passes `ok` (by cell index).
    template <class Ok>
    bool everyCellOnLine(Vec2 a, Vec2 b, Ok ok) const;

    Vec2 origin_{0};
    int width_ = 0, depth_ = 0;
    std::vector<unsigned char> walk_;  // 1: the mesh is under the cell centre
    std::vector<unsigned char> bumped_;  // 1: the hero ran into something there
    std::vector<float> extra_;         // hazard cost of entering the cell
    std::vector<unsigned char> beam_;  // 1: within reach of a laser
    std::vector<unsigned char> zone_;  // 1: within reach of an avoided stand-off zone
    std::vector<Zone> avoided_;        // those zones
    std::vector<float> g_;             // search scratch, reused
    std::vector<int> parent_;
    std::vector<unsigned char> closed_;
};

}  // namespace sl::app::autoplay
