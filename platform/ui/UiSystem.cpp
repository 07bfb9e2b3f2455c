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

// Bounds of the vertices added to `list` from `first` on that show at all.
std::optional<ui::Rect> visibleBounds(const DrawList2D& list, size_t first) {
    std::optional<ui::Rect> r;
    for (size_t i = first; i < list.vertices.size(); ++i) {
        const Vertex2D& v = list.vertices[i];
        if (v.color.a <= 0.01f) continue;
        if (!r) r = ui::Rect{v.position, v.position};
        r->min = glm::min(r->min, v.position);
        r->max = glm::max(r->max, v.position);
    }
    return r;
}
}  // namespace

UiSystem::UiSystem(Scene& scene) : scene_(scene) {
    // The hook is a plain function with no tie to this scene, so it holds no pointer to it.
    Input::screenPointOf() = buttonCentre;
}

void UiSystem::dropLostWidgets() {
    // A held widget that is no longer drawn lets go.
    if (FloatingJoystick* j = heldJoystick_.get()) {
        auto p = ui::placementOf(j->gameObject());
        if (!p || !j->enabled()) {
            j->release();
            heldJoystick_.reset();
            joystickFinger_ = -1;
        }
    }
    for (Finger& f : fingers_) {
        if (Button* b = f.button.get(); b && (!b->enabled() || !ui::placementOf(b->gameObject()))) {
            b->pressed = false;
            f.button.reset();
        }
        if (ScrollRect* s = f.scroll.get(); s && (!s->enabled() || !ui::placementOf(s->gameObject()))) releaseScroll(f);
    }
}

void UiSystem::beforeFrameTicks(float) {
    dropLostWidgets();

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
    if (drawnCount == 1) {
        Input::stickRadiusPixels() = radiusPixels(*drawn, *drawnAt);
    } else if (drawnCount > 1) {
        ui::forEachWidget(scene_, [&](GameObject& o, const ui::Placement& p) {
            if (auto* j = o.getComponent<FloatingJoystick>(); j && j->enabled()) Input::stickRadiusPixels() = radiusPixels(*j, p);
        });
    }

    // Fingers gone from the input without lifting let go without clicking.
    for (size_t i = 0; i < fingers_.size();) {
        const int id = fingers_[i].id;
        const bool present = std::any_of(inputState().touches.begin(), inputState().touches.end(),
                                         [id](const Touch& t) { return t.fingerId == id; });
        if (present) {
            fingers_[i++].fresh = false;
            continue;
        }
        releaseHeld(fingers_[i], Vec2(0), false);
        fingers_.erase(fingers_.begin() + std::ptrdiff_t(i));
    }

    // A copy: clicks run game code, which may touch the input state.
    touchesSeen_.assign(inputState().touches.begin(), inputState().touches.end());
    for (const Touch& t : touchesSeen_) {
        auto known = std::find_if(fingers_.begin(), fingers_.end(), [&](const Finger& f) { return f.id == t.fingerId; });
        const bool lifted = t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
        if (known != fingers_.end() && t.phase == TouchPhase::Began) {
            // Lifted and put down again within one frame.
            releaseHeld(*known, t.position, true);
            fingers_.erase(known);
            known = fingers_.end();
        }
        if (known == fingers_.end()) {
            // A touch that began and ended within one frame is a tap all the same.
            if (t.phase != TouchPhase::Began && !lifted) continue;  // its press went unseen
            Finger& added = fingers_.emplace_back();
            added.id = t.fingerId;
            known = fingers_.end() - 1;
            known->fresh = true;
            press(*known, t.position);
        }
        if (!lifted) {
            if (FloatingJoystick* j = heldJoystick_.get(); j && joystickFinger_ == known->id)
                if (auto p = ui::placementOf(j->gameObject())) j->drag(t.position, radiusPixels(*j, *p));
            dragScroll(*known, t.position);
            continue;
        }
        releaseHeld(*known, t.position, t.phase == TouchPhase::Ended);
        fingers_.erase(known);
    }
}

void UiSystem::addJoystick(FloatingJoystick& j) {
    // A duplicate would count as a second drawn joystick above and force the full walk. The list
    // holds bare pointers, so a joystick must be removed before it is destroyed.
    if (std::find(joysticks_.begin(), joysticks_.end(), &j) == joysticks_.end()) joysticks_.push_back(&j);
}

void UiSystem::removeJoystick(FloatingJoystick& j) { std::erase(joysticks_, &j); }

void UiSystem::afterFrameTicks(float) {
    const std::vector<Touch>& touches = inputState().touches;
    for (Finger& f : fingers_) {
        if (!f.fresh || f.taken) continue;
        auto t = std::find_if(touches.begin(), touches.end(), [&](const Touch& x) { return x.fingerId == f.id; });
        if (t != touches.end()) f.taken = pressJoystick(f, t->position);
    }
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

void UiSystem::dragScroll(Finger& f, Vec2 at) {
    ScrollRect* s = f.scroll.get();
    if (!s) return;
    if (!s->dragging) {
        auto p = ui::placementOf(s->gameObject());
        if (!p || glm::length(at - f.scrollFrom) < s->dragThreshold * p->unitPixels.y) return;
        s->dragging = true;
        // A drag is not a tap: the button it started on lets go without clicking.
        if (Button* b = f.button.get()) b->pressed = false;
        f.button.reset();
    }
    s->scrollBy(at - f.scrollFrom);
    f.scrollFrom = at;
}

void UiSystem::releaseScroll(Finger& f) {
    if (ScrollRect* s = f.scroll.get()) s->dragging = false;
    f.scroll.reset();
}

void UiSystem::press(Finger& f, Vec2 at) {
    ScrollRect* scroll = topScrollAt(at);
    Button* top = topButtonAt(at);
    // A button drawn over the scroll view, outside it, keeps the press to itself.
    if (scroll && top && !isBelow(top->gameObject(), scroll->gameObject())) scroll = nullptr;
    // A scroll view follows one finger at a time.
    if (scroll && std::any_of(fingers_.begin(), fingers_.end(), [&](const Finger& o) { return o.scroll.get() == scroll; }))
        scroll = nullptr;
    if (scroll) {
        f.scroll.reset(scroll);
        f.scrollFrom = at;
    }
    if (top) {
        f.button.reset(top);
        top->pressed = true;
        EventSystem::currentSelectedGameObject.reset(&top->gameObject());
        f.taken = true;
        return;
    }
    // A finger beside the joystick's finger leaves the selection alone.
    if (joystickFinger_ < 0) EventSystem::currentSelectedGameObject.reset();
    f.taken = scroll || pressJoystick(f, at);
}

bool UiSystem::pressJoystick(Finger& f, Vec2 at) {
    if (heldJoystick_ && joystickFinger_ != f.id) return false;  // it stays with its own finger
    FloatingJoystick* top = nullptr;
    float topRadius = 0;
    ui::forEachWidget(scene_, [&](GameObject& o, const ui::Placement& p) {
        if (auto* j = o.getComponent<FloatingJoystick>(); j && j->enabled() && p.shows(at)) {
            top = j;
            topRadius = radiusPixels(*j, p);
        }
    });
    if (!top) return false;
    if (FloatingJoystick* old = heldJoystick_.get(); old && old != top) old->release();
    heldJoystick_.reset(top);
    joystickFinger_ = f.id;
    top->press(at, topRadius);
    return true;
}

void UiSystem::releaseHeld(Finger& f, Vec2 at, bool click) {
    if (joystickFinger_ == f.id) {
        if (FloatingJoystick* j = heldJoystick_.get()) j->release();
        heldJoystick_.reset();
        joystickFinger_ = -1;
    }
    releaseScroll(f);
    Button* b = f.button.get();
    f.button.reset();
    if (!b) return;
    // Another finger may still hold the same button down.
    b->pressed = std::any_of(fingers_.begin(), fingers_.end(), [&](const Finger& o) { return &o != &f && o.button.get() == b; });
    // Released over the same button, and no other one drawn on top of it there.
    if (!click || topButtonAt(at) != b) return;
    if (b->interactable) b->Click();
    else b->Refuse();
}

void UiSystem::buildOverlay(Scene& scene, DrawList2D& list) {
    ui::TextLayoutCache& layouts = EngineContext::current().textLayouts();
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
    world.clear();
    scene.visitInOrder([&](GameObject& o) {
        if (o.activeInHierarchy())
            for (auto& c : o.components())
                if (auto* t = dynamic_cast<TextMeshPro*>(c.get()))
                    if (auto s = t->screenText()) world.push_back({t, *s, world.size()});
        return false;
    });
    std::sort(world.begin(), world.end(), [](const WorldText& a, const WorldText& b) {
        return a.at.point.depth != b.at.point.depth ? a.at.point.depth > b.at.point.depth : a.order < b.order;
    });

    // What the interface covers: the bounds of each graphic's visible drawing.
    static std::vector<ui::Rect> covered;
    covered.clear();
    ui::forEachWidget(scene, [&](GameObject& o, const ui::Placement& p) {
        const Button* b = o.getComponent<Button>();
        const Color tint = b && b->enabled() ? b->tint() : Color{};
        if (p.clipped) {
            const ui::Rect shown = p.shown();
            if (shown.size().x <= 0 || shown.size().y <= 0) return;  // scrolled out of view
            list.setClip(p.clip.min, p.clip.max);
        } else {
            list.clearClip();
        }
        for (auto& c : o.components()) {
            auto* g = dynamic_cast<Graphic*>(c.get());
            if (!g || !g->enabled() || dynamic_cast<TextMeshPro*>(g)) continue;
            const size_t first = list.vertices.size();
            g->draw(painter, p, tint);
            if (auto r = visibleBounds(list, first)) covered.push_back(*r);
        }
    });
    list.clearClip();

    // World texts come last but never lie over the interface: one that would
    // touch a drawn widget is left out whole (a number half hidden behind a
    // title would read as part of it). Drawn after the widgets, the
    // rest look as if they were beneath them.
    for (const WorldText& w : world) {
        const size_t vertices = list.vertices.size(), indices = list.indices.size(), commands = list.commands.size();
        const std::uint32_t lastCount = commands ? list.commands.back().indexCount : 0;
        w.text->drawInWorld(painter, w.at);
        const auto r = visibleBounds(list, vertices);
        const bool hidden = r && std::any_of(covered.begin(), covered.end(), [&](const ui::Rect& c) {
            return r->min.x < c.max.x && c.min.x < r->max.x && r->min.y < c.max.y && c.min.y < r->max.y;
        });
        if (!hidden) continue;
        list.vertices.resize(vertices);
        list.indices.resize(indices);
        list.commands.resize(commands);
        if (commands) list.commands.back().indexCount = lastCount;
    }
}

}  // namespace sl
