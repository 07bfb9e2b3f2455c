// Lays out a freshly instantiated level at once, as its first frame would:
// the first frames of its LevelGenerators and CombineMeshes run in scene
// order (object by object, depth first; on one object in component order, a
// generator before the combiner beside it). The navigation bake tool calls it
// so the geometry it stores is what the game collects once the pieces stand.
#pragma once

namespace sl {
class GameObject;
}

namespace game {

void layOutNow(sl::GameObject& levelRoot);

}  // namespace game
