/*
 * Routes the pointer to buttons, scroll views and joysticks, and builds the overlay's draw list.
 * Before the ticks, held widgets that vanished let go, then the pointer's press, drag and release
 * are handled in that order; after the ticks, an untaken press gets one more try at a joystick.
 * The held widgets are remembered between frames, and a button and the scroll view around it may
 * be held together until movement decides between tap and drag. Hit tests keep the last match in
 * drawing order, which is the topmost widget.
 */
#include "platform/ui/UiSystem.h"

#include <algorithm>
#include <optional>

#include "platform/engine/EngineContext.h"
#include "platform/input/Input.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/FloatingJoystick.h"
#include "platform/ui/Layout.h"
#include "platform/ui/Painter.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/TextMeshPro.h"

namespace sl {

namespace {
// Gives the centre of the visible part: a button 100 pixels tall with only its top 40 showing is
// hit 20 below its top edge. Buttons that are not interactable still have a centre.
std::optional<Vec2> buttonCentre(GameObject& o) {
    Button* b = o.getComponent<Button>();
    if (!b || !b->enabled()) return std::nullopt;
    auto p = ui::placementOf(o);
    if (!p) return std::nullopt;
    const ui::Rect shown = p->shown();
    if (shown.size().x <= 0 || shown.size().y <= 0) return std::nullopt;  // scrolled out of view
    return shown.center();
}

// The object is `ancestor` or lies below it.
bool isBelow(GameObject& o, GameObject& ancestor) {
    for (Transform* t = &o.transform(); t; t = t->parent())
        if (&t->gameObject() == &ancestor) return true;
    return false;
}

float radiusPixels(const FloatingJoystick& j, const ui::Placement& p) { return j.radius * p.unitPixels.x; }
}  // namespace

UiSystem::UiSystem(Scene& scene) : scene_(scene) {
    // The hook is a plain function with no tie to this scene, so it holds no pointer to it.
    Input::screenPointOf() = buttonCentre;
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
    // Dropped without a click, since the pointer was not released over it.
    if (Button* b = pressedButton_.get(); b && (!b->enabled() || !ui::placementOf(b->gameObject()))) {
        b->pressed = false;
        pressedButton_.reset();
    }
    if (ScrollRect* s = pressedScroll_.get(); s && (!s->enabled() || !ui::placementOf(s->gameObject()))) releaseScroll();

    // Scripts place their finger by the radius of the drawn joystick (the
    // last one in drawing order when there are several).
    FloatingJoystick* drawn = nullptr;
    std::optional<ui::Placement> drawnAt;
    int drawnCount = 0;
    for (FloatingJoystick* j : joysticks_) {
        if (j->pendingDestroy()) continue;
        if (auto p = ui::placementOf(j->gameObject())) {
            drawn = j;
            drawnAt = p;
            ++drawnCount;
        }
    }
    // One drawn joystick needs no walk over the widgets. With several the walk is needed, because
    // joysticks_ is in order of registration, not of drawing; each match overwrites the last. With
    // none, the radius keeps its former value.
    if (drawnCount == 1) {
        Input::stickRadiusPixels() = radiusPixels(*drawn, *drawnAt);
    } else if (drawnCount > 1) {
        ui::forEachWidget(scene_, [&](GameObject& o, const ui::Placement& p) {
            if (auto* j = o.getComponent<FloatingJoystick>(); j && j->enabled()) Input::stickRadiusPixels() = radiusPixels(*j, p);
        });
    }

    const Vec2 at = Input::pointerPosition();
    pressTaken_ = false;
    // Press comes before release, so a pointer that goes down and up within one frame can still
    // click.
    if (Input::pointerDown()) press(at);
    if (FloatingJoystick* j = heldJoystick_.get(); j && Input::pointerHeld())
        if (auto p = ui::placementOf(j->gameObject())) j->drag(at, radiusPixels(*j, *p));
    if (Input::pointerHeld()) dragScroll(at);
    if (Input::pointerUp()) releaseHeld(at);
}

void UiSystem::addJoystick(FloatingJoystick& j) {
    // A duplicate would count as a second drawn joystick above and force the full walk. The list
    // holds bare pointers, so a joystick must be removed before it is destroyed.
    if (std::find(joysticks_.begin(), joysticks_.end(), &j) == joysticks_.end()) joysticks_.push_back(&j);
}

void UiSystem::removeJoystick(FloatingJoystick& j) { std::erase(joysticks_, &j); }

void UiSystem::afterFrameTicks(float) {
    // A joystick may have appeared during this frame's ticks; pressTaken_ keeps a press that a
    // widget already took from reaching it too.
    if (Input::pointerDown() && Input::pointerHeld() && !pressTaken_) pressTaken_ = pressJoystick(Input::pointerPosition());
}

// Ignores `interactable`, so a button that cannot be clicked still blocks what lies under it.
Button* UiSystem::topButtonAt(Vec2 at) const {
    Button* top = nullptr;
    ui::forEachWidget(scene_, [&](GameObject& o, const ui::Placement& p) {
        if (auto* b = o.getComponent<Button>(); b && b->enabled() && p.shows(at)) top = b;
    });
    return top;
}

ScrollRect* UiSystem::topScrollAt(Vec2 at) const {
    ScrollRect* top = nullptr;
    ui::forEachWidget(scene_, [&](GameObject& o, const ui::Placement& p) {
        if (auto* s = o.getComponent<ScrollRect>(); s && s->enabled() && p.shows(at)) top = s;
    });
    return top;
}

void UiSystem::dragScroll(Vec2 at) {
    ScrollRect* s = pressedScroll_.get();
    if (!s) return;
    if (!s->dragging) {
        auto p = ui::placementOf(s->gameObject());
        // The threshold is in canvas units: 10 at 2 pixels per unit means 20 pixels. Until it is
        // passed scrollFrom_ stays at the press point, so slow movement adds up.
        if (!p || glm::length(at - scrollFrom_) < s->dragThreshold * p->unitPixels.y) return;
        s->dragging = true;
        // A drag is not a tap: the button it started on lets go without clicking.
        if (Button* b = pressedButton_.get()) b->pressed = false;
        pressedButton_.reset();
    }
    // The first scroll covers the whole way from the press point, later ones only the movement
    // since the last call.
    s->scrollBy(at - scrollFrom_);
    scrollFrom_ = at;
}

void UiSystem::releaseScroll() {
    if (ScrollRect* s = pressedScroll_.get()) s->dragging = false;
    pressedScroll_.reset();
}

void UiSystem::press(Vec2 at) {
    releaseScroll();
    ScrollRect* scroll = topScrollAt(at);
    Button* top = topButtonAt(at);
    // A button drawn over the scroll view, outside it, keeps the press to itself.
    if (scroll && top && !isBelow(top->gameObject(), scroll->gameObject())) scroll = nullptr;
    if (scroll) {
        // Kept even when a button inside the view takes the press, so that a drag begun on the
        // button can still scroll.
        pressedScroll_.reset(scroll);
        scrollFrom_ = at;
    }
    if (top) {
        pressedButton_.reset(top);
        top->pressed = true;
        EventSystem::currentSelectedGameObject.reset(&top->gameObject());
        pressTaken_ = true;
        return;
    }
    EventSystem::currentSelectedGameObject.reset();
    // A scroll view stops the test short, so a joystick under it is not pressed.
    pressTaken_ = scroll || pressJoystick(at);
}

bool UiSystem::pressJoystick(Vec2 at) {
    FloatingJoystick* top = nullptr;
    float topRadius = 0;
    ui::forEachWidget(scene_, [&](GameObject& o, const ui::Placement& p) {
        if (auto* j = o.getComponent<FloatingJoystick>(); j && j->enabled() && p.shows(at)) {
            top = j;
            topRadius = radiusPixels(*j, p);
        }
    });
    if (!top) return false;
    // Only one joystick is tracked, so the old one must be released here or it would stay pressed.
    if (FloatingJoystick* old = heldJoystick_.get(); old && old != top) old->release();
    heldJoystick_.reset(top);
    top->press(at, topRadius);
    return true;
}

void UiSystem::releaseHeld(Vec2 at) {
    if (FloatingJoystick* j = heldJoystick_.get()) j->release();
    heldJoystick_.reset();
    releaseScroll();
    // Cleared before Click(), so whatever the click sets off finds no button held. After a drag it
    // is already empty, and nothing clicks.
    Button* b = pressedButton_.get();
    pressedButton_.reset();
    if (!b) return;
    b->pressed = false;
    // Released over the same button, and no other one drawn on top of it there.
    if (topButtonAt(at) == b && b->interactable) b->Click();
}

void UiSystem::buildOverlay(Scene& scene, DrawList2D& list) {
    ui::TextLayoutCache& layouts = EngineContext::current().textLayouts();
    // Must run once per build and before any text is drawn: a second call would drop the layouts
    // not yet asked for.
    layouts.beginFrame();
    ui::Painter painter(list, &layouts);

    // Texts placed in the world, farthest first (scene order among equals).
    // Kept between builds so that drawing them allocates nothing.
    struct WorldText {
        TextMeshPro* text;
        TextMeshPro::ScreenText at;
        size_t order;
    };
    static std::vector<WorldText> world;
    // The stored pointers are good for one build only; clearing removes them but keeps the memory.
    world.clear();
    scene.visitInOrder([&](GameObject& o) {
        if (o.activeInHierarchy())
            for (auto& c : o.components())
                if (auto* t = dynamic_cast<TextMeshPro*>(c.get()))
                    if (auto s = t->screenText()) world.push_back({t, *s, world.size()});
        return false;
    });
    std::sort(world.begin(), world.end(), [](const WorldText& a, const WorldText& b) {
        // Larger depth comes first, so nearer texts are drawn over farther ones.
        return a.at.point.depth != b.at.point.depth ? a.at.point.depth > b.at.point.depth : a.order < b.order;
    });
    // Drawn before the widgets, so the interface covers world texts.
    for (const WorldText& w : world) w.text->drawInWorld(painter, w.at);

    ui::forEachWidget(scene, [&](GameObject& o, const ui::Placement& p) {
        const Button* b = o.getComponent<Button>();
        // The tint reaches the graphics on the button's own object, not those on its children.
        const Color tint = b && b->enabled() ? b->tint() : Color{};
        if (p.clipped) {
            const ui::Rect shown = p.shown();
            if (shown.size().x <= 0 || shown.size().y <= 0) return;  // scrolled out of view
            list.setClip(p.clip.min, p.clip.max);
        } else {
            // The clip stays set in the list from one widget to the next, so an unclipped widget
            // has to reset it.
            list.clearClip();
        }
        for (auto& c : o.components()) {
            auto* g = dynamic_cast<Graphic*>(c.get());
            // World texts were drawn above, at their projected points.
            if (!g || !g->enabled() || dynamic_cast<TextMeshPro*>(g)) continue;
            g->draw(painter, p, tint);
        }
    });
    // The last widget may have been clipped; whatever is added to the list next must not inherit
    // that.
    list.clearClip();
}

}  // namespace sl
