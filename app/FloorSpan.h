// The x extent of the running level's floors (active objects tagged "walk",
// each a unit box scaled to its size): the overhead view frames it, the
// autoplay bot's grid covers it.
#pragma once

namespace sl {
class Scene;
}

namespace sl::app {

// False, with the standard field 0..20, when the scene has no floor.
bool floorSpan(Scene& scene, float& lo, float& hi);

}  // namespace sl::app
