#include "platform/ui/Layout.h"

#include <algorithm>

#include "platform/input/Input.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/ScrollRect.h"

namespace sl::ui {

namespace {
bool hasCanvasAbove(const GameObject& o) {
    for (Transform* t = o.transform().parent(); t; t = t->parent())
        if (t->gameObject().getComponent<Canvas>()) return true;
    return false;
}

Placement rootPlacement(Canvas& canvas) {
    const float s = canvas.scaleFactor();
    Placement p;
    p.rect = {Vec2(0), Vec2(float(Screen::width()), float(Screen::height()))};
    p.unitPixels = Vec2(s);
    p.canvas = &canvas;
    return p;
}

// Placement of a child object inside its parent's placement.
Placement childPlacement(GameObject& o, const Placement& parent) {
    Placement p = parent;
    if (auto* rt = o.getComponent<RectTransform>()) p.rect = rt->rectIn(parent.rect, parent.unitPixels);
    const Vec3 s = o.transform().localScale();
    if (s.x != 1.0f || s.y != 1.0f) {
        const Vec2 scale(s.x, s.y);
        const Vec2 pivotFrac = o.getComponent<RectTransform>() ? o.getComponent<RectTransform>()->pivot : Vec2(0.5f);
        const Vec2 pivotAt = p.rect.min + p.rect.size() * pivotFrac;
        p.rect = {pivotAt + (p.rect.min - pivotAt) * scale, pivotAt + (p.rect.max - pivotAt) * scale};
        p.unitPixels *= scale;
    }
    return p;
}

Rect intersect(const Rect& a, const Rect& b) {
    Rect r{glm::max(a.min, b.min), glm::min(a.max, b.max)};
    r.max = glm::max(r.max, r.min);
    return r;
}

// What the children of `o`, placed at `here`, inherit: a scroll view cuts them to itself.
Placement insideOf(GameObject& o, const Placement& here) {
    if (!o.getComponent<ScrollRect>()) return here;
    Placement p = here;
    p.clip = here.clipped ? intersect(here.clip, here.rect) : here.rect;
    p.clipped = true;
    return p;
}

void visitTree(GameObject& o, const Placement& here, const std::function<void(GameObject&, const Placement&)>& visit) {
    visit(o, here);
    const Placement inner = insideOf(o, here);
    for (Transform* ch : o.transform().children()) {
        GameObject& c = ch->gameObject();
        if (!c.activeInHierarchy()) continue;
        if (auto* nested = c.getComponent<Canvas>(); nested && !nested->enabled()) continue;
        visitTree(c, childPlacement(c, inner), visit);
    }
}

// Root canvases of the scene in scene order, found by walking every object
// only when the hierarchy changed; which of them are drawn is decided per call
// (activation and enabling change often and cost nothing to check).
struct CanvasCache {
    std::uint64_t version = 0;  // Scene::hierarchyVersion() it was built at
    std::vector<Canvas*> roots;
    std::vector<Canvas*> drawn;  // reused by every call
};

CanvasCache& canvasCache() {
    static CanvasCache cache;
    return cache;
}

const std::vector<Canvas*>& drawnRootCanvases(Scene& scene) {
    CanvasCache& cache = canvasCache();
    if (cache.version != scene.hierarchyVersion()) {
        cache.roots.clear();
        scene.visitInOrder([&](GameObject& o) {
            if (Canvas* c = o.getComponent<Canvas>(); c && !hasCanvasAbove(o)) cache.roots.push_back(c);
            return false;
        });
        cache.drawn.reserve(cache.roots.size());  // never grows while playing
        cache.version = scene.hierarchyVersion();
    }
    cache.drawn.clear();
    for (Canvas* c : cache.roots)
        if (c->enabled() && c->gameObject().activeInHierarchy()) cache.drawn.push_back(c);
    // A stable insertion sort: a handful of canvases, and std::stable_sort takes a heap buffer.
    auto& d = cache.drawn;
    for (size_t i = 1; i < d.size(); ++i)
        for (size_t k = i; k > 0 && d[k]->sortingOrder < d[k - 1]->sortingOrder; --k) std::swap(d[k], d[k - 1]);
    return cache.drawn;
}

// Placement of `o`, a drawn object at or below the root canvas object `root`.
Placement placementBelow(GameObject& o, GameObject& root) {
    if (&o == &root) return rootPlacement(*root.getComponent<Canvas>());
    GameObject& parent = o.transform().parent()->gameObject();
    return childPlacement(o, insideOf(parent, placementBelow(parent, root)));
}
}  // namespace

Rect Placement::shown() const { return clipped ? intersect(rect, clip) : rect; }

std::vector<Canvas*> drawnCanvases(Scene& scene) { return drawnRootCanvases(scene); }

void forEachWidget(Scene& scene, const std::function<void(GameObject&, const Placement&)>& visit) {
    const std::vector<Canvas*>& drawn = drawnRootCanvases(scene);
    // By index and count: a visit that looks the canvases up again refills the same list.
    const size_t n = drawn.size();
    for (size_t i = 0; i < n && i < drawn.size(); ++i) {
        Canvas* c = drawn[i];
        visitTree(c->gameObject(), rootPlacement(*c), visit);
    }
}

std::optional<Placement> placementOf(GameObject& object) {
    if (!object.activeInHierarchy()) return std::nullopt;
    GameObject* root = nullptr;  // the topmost canvas above (or on) the object
    for (Transform* t = &object.transform(); t; t = t->parent()) {
        GameObject& g = t->gameObject();
        if (auto* c = g.getComponent<Canvas>()) {
            if (!c->enabled()) return std::nullopt;
            root = &g;
        }
    }
    if (!root) return std::nullopt;
    return placementBelow(object, *root);
}

}  // namespace sl::ui
