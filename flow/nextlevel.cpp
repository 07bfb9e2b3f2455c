#include "flow/nextlevel.h"

#include "platform/physics/Collider.h"
#include "platform/scene/Instance.h"
#include "player/movement.h"

namespace game {

SL_REGISTER(nextlevel) {
    c.field("waypoints", &nextlevel::waypoints);
    c.field("one", &nextlevel::one);
}

void nextlevel::awake() { sl::registerInstance(instance, this); }

void nextlevel::start() {
    one = false;
    sl::Vec3 p = transform().position();
    transform().setPosition({p.x, 1, p.z});
    sl::Transform* parent = transform().parent();
    if (!parent || parent->childCount() <= 3) return;
    sl::Transform* route = parent->children()[3];
    if (waypoints.size() < size_t(route->childCount())) waypoints.resize(size_t(route->childCount()));
    for (int i = 0; i < route->childCount(); ++i) waypoints[size_t(i)] = route->children()[size_t(i)];
}

void nextlevel::onTriggerEnter(sl::Collider& other) {
    if (one || other.gameObject().tag != "Player") return;
    if (auto* hero = other.gameObject().getComponent<movement>()) hero->finish = true;
    one = true;
}

}  // namespace game
