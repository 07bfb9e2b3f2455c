#include "platform/ui/Layout.h"

#include <algorithm>

#include "platform/input/Input.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Canvas.h"

namespace sl::ui {

namespace {
bool hasCanvasAbove(const GameObject& o) {
    for (Transform* t = o.transform().parent(); t; t = t->parent())
        if (t->gameObject().getComponent<Canvas>()) return true;
    return false;
}

Placement rootPlacement(Canvas& canvas) {
    const float s = canvas.scaleFactor();
    return {{Vec2(0), Vec2(float(Screen::width), float(Screen::height))}, Vec2(s), &canvas};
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

void visitTree(GameObject& o, const Placement& here, const std::function<void(GameObject&, const Placement&)>& visit) {
    visit(o, here);
    for (Transform* ch : o.transform().children()) {
        GameObject& c = ch->gameObject();
        if (!c.activeInHierarchy()) continue;
        if (auto* nested = c.getComponent<Canvas>(); nested && !nested->enabled()) continue;
        visitTree(c, childPlacement(c, here), visit);
    }
}
}  // namespace

std::vector<Canvas*> drawnCanvases(Scene& scene) {
    std::vector<Canvas*> out;
    scene.visitInOrder([&](GameObject& o) {
        if (!o.activeInHierarchy()) return false;
        Canvas* c = o.getComponent<Canvas>();
        if (c && c->enabled() && !hasCanvasAbove(o)) out.push_back(c);
        return false;
    });
    std::stable_sort(out.begin(), out.end(), [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    return out;
}

void forEachWidget(Scene& scene, const std::function<void(GameObject&, const Placement&)>& visit) {
    for (Canvas* c : drawnCanvases(scene)) visitTree(c->gameObject(), rootPlacement(*c), visit);
}

std::optional<Placement> placementOf(GameObject& object) {
    if (!object.activeInHierarchy()) return std::nullopt;
    std::vector<GameObject*> chain;  // object up to the root canvas
    GameObject* root = nullptr;
    for (Transform* t = &object.transform(); t; t = t->parent()) {
        GameObject& g = t->gameObject();
        chain.push_back(&g);
        if (auto* c = g.getComponent<Canvas>()) {
            if (!c->enabled()) return std::nullopt;
            root = &g;
        }
    }
    if (!root) return std::nullopt;
    while (chain.back() != root) chain.pop_back();
    Placement p = rootPlacement(*root->getComponent<Canvas>());
    for (size_t i = chain.size() - 1; i-- > 0;) p = childPlacement(*chain[i], p);
    return p;
}

}  // namespace sl::ui
