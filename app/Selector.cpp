/*
 * Turns a JSON selector into pointers to a live object or component. A path goes straight to the
 * scene's lookup; a component type is searched for in scene order, and a "field" then follows that
 * component's reference to another object. The result borrows from the scene and owns nothing.
 */
#include "app/Selector.h"

#include "platform/scene/Component.h"
#include "platform/scene/Scene.h"

namespace sl::app {

bool select(const Scene& scene, const nlohmann::json& sel, Selection& out, std::string& error) {
    out = {};
    if (!sel.is_object()) {
        error = "a selector must be an object, not " + sel.dump();
        return false;
    }
    if (sel.contains("path")) {
        if (!sel["path"].is_string()) {
            error = "selector path must be a string";
            return false;
        }
        out.object = scene.findByPath(sel["path"].get<std::string>());
        if (!out.object) error = "no object at path '" + sel["path"].get<std::string>() + "'";
        return out.object != nullptr;
    }
    if (sel.contains("component") && sel["component"].is_string()) {
        const std::string type = sel["component"];
        // Counts down to the wanted match: with index 2 the first two matches lower it to 0 and
        // the third is taken.
        int index = sel.value("index", 0);
        for (GameObject* o : scene.objectsInOrder()) {
            // Components on inactive objects do not use up an index. The component's own enabled
            // flag is not looked at.
            if (!o->activeInHierarchy()) continue;
            for (auto& c : o->components())
                if (c->classInfo().name == type && index-- == 0) {
                    out.object = o;
                    out.component = c.get();
                    break;
                }
            if (out.component) break;
        }
        if (!out.component) {
            error = "no active component " + type + (sel.contains("index") ? " #" + sel["index"].dump() : "");
            return false;
        }
        if (sel.contains("field")) {
            const std::string fieldName = sel["field"].is_string() ? sel["field"].get<std::string>() : "";
            // If the field is unknown or holds no string, `out` still contains the component that
            // was searched, so callers must go by the return value.
            const FieldInfo* f = out.component->classInfo().field(fieldName);
            if (!f) {
                error = type + " has no field '" + fieldName + "'";
                return false;
            }
            auto v = f->get(*out.component);
            if (!v.is_string()) {
                error = type + "." + fieldName + " refers to nothing";
                return false;
            }
            out.object = scene.findByPath(v.get<std::string>());
            // The answer is now the object referred to, so the component it was reached through is
            // dropped.
            out.component = nullptr;
            if (!out.object) {
                error = type + "." + fieldName + " refers to a missing object";
                return false;
            }
        }
        return true;
    }
    error = "a selector needs \"path\" or \"component\": " + sel.dump();
    return false;
}

}  // namespace sl::app
