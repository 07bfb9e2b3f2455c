/*
 * Gathers the generators and combiners found on active objects, then runs start() on each in that
 * order, so a combiner merges the copies placed by generators before it.
 */
#include "levelbuild/LevelLayout.h"

#include <vector>

#include "levelbuild/CombineMesh.h"
#include "levelbuild/LevelGenerator.h"
#include "platform/scene/GameObject.h"

namespace game {

namespace {

void collect(sl::GameObject& o, std::vector<sl::Component*>& out) {
    // An inactive object ends the descent, so its whole subtree is left out.
    if (!o.activeInHierarchy()) return;
    for (auto& c : o.components())
        if (dynamic_cast<LevelGenerator*>(c.get()) || dynamic_cast<CombineMesh*>(c.get())) out.push_back(c.get());
    for (sl::Transform* ch : o.transform().children()) collect(ch->gameObject(), out);
}

}  // namespace

void layOutNow(sl::GameObject& levelRoot) {
    std::vector<sl::Component*> firstFrames;
    collect(levelRoot, firstFrames);  // before any copy exists: the copies' own components wait
    for (sl::Component* c : firstFrames) c->start();
}

}  // namespace game
