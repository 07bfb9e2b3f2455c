/*
 * Registers three marker components with the scene system; only Shootpoint has fields to fill from
 * data.
 */
#include "player/Markers.h"

namespace game {

SL_REGISTER(Shootpoint) {
    c.field("point", &Shootpoint::point);
    c.field("pathHolder", &Shootpoint::pathHolder);
    c.field("waypoints", &Shootpoint::waypoints);
    c.field("waypointIndex", &Shootpoint::waypointIndex);
}
SL_REGISTER(fovcollider) {}
SL_REGISTER(Floor) {}

}  // namespace game
