#include "platform/ui/UiSystem.h"

#include <algorithm>

#include "platform/input/Input.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/FloatingJoystick.h"
#include "platform/ui/Layout.h"
#include "platform/ui/Painter.h"
#include "platform/ui/TextMeshPro.h"

namespace sl {

namespace {
// Services order their hooks; the interface has no ordering needs among them.
constexpr int kServiceOrder = 500;

[[maybe_unused]] const bool kRegistered = [] {
    registerSceneService(kServiceOrder, [](Scene& s) { return std::make_unique<UiSystem>(s); });
    setOverlayBuilder([](Scene& s, DrawList2D& list) { UiSystem::buildOverlay(s, list); });
    return true;
}();

std::optional<Vec2> buttonCentre(GameObject& o) {
    Button* b = o.getComponent<Button>();
    if (!b || !b->enabled()) return std::nullopt;
    auto p = ui::placementOf(o);
    if (!p) return std::nullopt;
    return p->rect.center();
}

float radiusPixels(const FloatingJoystick& j, const ui::Placement& p) { return j.radius * p.unitPixels.x; }
}  // namespace

UiSystem::UiSystem(Scene& scene) : scene_(scene) {
    // Set here rather than at static initialisation, which may run before Input's own.
    Input::screenPointOf = buttonCentre;
}

void UiSystem::beforeFrameTicks(float) {
    // A held widget that is no longer drawn lets go.
    if (FloatingJoystick* j = heldJoystick_.get()) {
        auto p = ui::placementOf(j->gameObject());
        if (!p || !j->enabled()) {
            j->release();
            heldJoystick_.reset();
        }
    }
    if (Button* b = pressedButton_.get(); b && (!b->enabled() || !ui::placementOf(b->gameObject()))) {
        b->pressed = false;
        pressedButton_.reset();
    }

    // Scripts place their finger by the radius of the first drawn joystick.
    ui::forEachWidget(scene_, [&](GameObject& o, const ui::Placement& p) {
        if (auto* j = o.getComponent<FloatingJoystick>(); j && j->enabled()) Input::stickRadiusPixels = radiusPixels(*j, p);
    });

    const Vec2 at = Input::pointerPosition();
    pressTaken_ = false;
    if (Input::pointerDown()) press(at);
    if (FloatingJoystick* j = heldJoystick_.get(); j && Input::pointerHeld())
        if (auto p = ui::placementOf(j->gameObject())) j->drag(at, radiusPixels(*j, *p));
    if (Input::pointerUp()) releaseHeld(at);
}

void UiSystem::afterFrameTicks(float) {
    if (Input::pointerDown() && Input::pointerHeld() && !pressTaken_) pressTaken_ = pressJoystick(Input::pointerPosition());
}

Button* UiSystem::topButtonAt(Vec2 at) const {
    Button* top = nullptr;
    ui::forEachWidget(scene_, [&](GameObject& o, const ui::Placement& p) {
        if (auto* b = o.getComponent<Button>(); b && b->enabled() && p.rect.contains(at)) top = b;
    });
    return top;
}

void UiSystem::press(Vec2 at) {
    if (Button* top = topButtonAt(at)) {
        pressedButton_.reset(top);
        top->pressed = true;
        EventSystem::currentSelectedGameObject.reset(&top->gameObject());
        pressTaken_ = true;
        return;
    }
    EventSystem::currentSelectedGameObject.reset();
    pressTaken_ = pressJoystick(at);
}

bool UiSystem::pressJoystick(Vec2 at) {
    FloatingJoystick* top = nullptr;
    float topRadius = 0;
    ui::forEachWidget(scene_, [&](GameObject& o, const ui::Placement& p) {
        if (auto* j = o.getComponent<FloatingJoystick>(); j && j->enabled() && p.rect.contains(at)) {
            top = j;
            topRadius = radiusPixels(*j, p);
        }
    });
    if (!top) return false;
    if (FloatingJoystick* old = heldJoystick_.get(); old && old != top) old->release();
    heldJoystick_.reset(top);
    top->press(at, topRadius);
    return true;
}

void UiSystem::releaseHeld(Vec2 at) {
    if (FloatingJoystick* j = heldJoystick_.get()) j->release();
    heldJoystick_.reset();
    Button* b = pressedButton_.get();
    pressedButton_.reset();
    if (!b) return;
    b->pressed = false;
    // Released over the same button, and no other one drawn on top of it there.
    if (topButtonAt(at) == b && b->interactable) b->Click();
}

void UiSystem::buildOverlay(Scene& scene, DrawList2D& list) {
    ui::Painter painter(list);

    std::vector<std::pair<TextMeshPro*, TextMeshPro::ScreenText>> world;
    scene.visitInOrder([&](GameObject& o) {
        if (o.activeInHierarchy())
            for (auto& c : o.components())
                if (auto* t = dynamic_cast<TextMeshPro*>(c.get()))
                    if (auto s = t->screenText()) world.emplace_back(t, *s);
        return false;
    });
    std::stable_sort(world.begin(), world.end(), [](auto& a, auto& b) { return a.second.point.depth > b.second.point.depth; });
    for (auto& [t, s] : world) t->drawInWorld(painter, s);

    ui::forEachWidget(scene, [&](GameObject& o, const ui::Placement& p) {
        const Button* b = o.getComponent<Button>();
        const Color tint = b && b->enabled() ? b->tint() : Color{};
        for (auto& c : o.components()) {
            auto* g = dynamic_cast<Graphic*>(c.get());
            if (!g || !g->enabled() || dynamic_cast<TextMeshPro*>(g)) continue;
            g->draw(painter, p, tint);
        }
    });
}

}  // namespace sl
