/*
 * Runs a button's tap: listeners first, then one operation looked up by name among the target's
 * components. Click() does not test `interactable`, so its caller must choose between it and
 * Refuse(), which only counts and notifies. The click is counted before anything runs, so one
 * whose operation fails still counts.
 */
#include "platform/ui/Button.h"

#include "platform/core/Log.h"

namespace sl {

SL_REGISTER(Button) {
    c.field("interactable", &Button::interactable);
    c.field("target", &Button::target);
    c.field("component", &Button::component);
    c.field("operation", &Button::operation);
    c.field("argument", &Button::argument);
    c.field("normalColor", &Button::normalColor);
    c.field("pressedColor", &Button::pressedColor);
    c.field("disabledColor", &Button::disabledColor);
    c.field("pressed", &Button::pressed);
    c.field("clickCount", &Button::clickCount);
    c.field("refusedCount", &Button::refusedCount);
    c.op("Click", &Button::Click);
}

bool Button::Click() {
    ++clickCount;
    // Listeners may outlive this button's object, so copy before calling.
    auto listeners = listeners_;
    for (auto& l : listeners) l();
    if (operation.empty()) return true;
    const std::string where = "button " + gameObject().path() + ": ";
    GameObject* t = target.get();
    if (!t) {
        log::warning(where + "no target for '" + operation + "'");
        return false;
    }
    Component* receiver = nullptr;
    for (auto& comp : t->components()) {
        if (!component.empty() && comp->classInfo().name != component) continue;
        // A component of the right type that lacks the operation is passed over as well, and the
        // search goes on.
        if (comp->classInfo().operation(operation)) {
            receiver = comp.get();
            break;
        }
    }
    if (!receiver) {
        log::warning(where + t->path() + " has no " + (component.empty() ? "component" : component) + " with '" + operation + "'");
        return false;
    }
    Json args = Json::array();
    if (!argument.empty()) {
        // With exceptions off, bad JSON gives a discarded value: 3 arrives as a number, while
        // hello does not parse and arrives as a string.
        Json parsed = Json::parse(argument, nullptr, false);
        args.push_back(parsed.is_discarded() ? Json(argument) : parsed);
    }
    if (!receiver->call(operation, args)) {
        log::warning(where + "'" + operation + "' could not be called with " + args.dump());
        return false;
    }
    return true;
}

void Button::Refuse() {
    ++refusedCount;
    auto listeners = refusalListeners_;
    for (auto& l : listeners) l();
}

Color Button::tint() const {
    // Tested before `pressed`, so a button disabled while held shows the disabled colour.
    if (!interactable) return disabledColor;
    return pressed ? pressedColor : normalColor;
}

}  // namespace sl
