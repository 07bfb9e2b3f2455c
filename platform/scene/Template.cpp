/*
 * Turns JSON object trees into live scene objects in two stages. fromJson copies the document,
 * checks it node by node and collects errors; it returns a template only if no new error was
 * added, so the build code can read checked keys without testing them again. Instantiation then
 * walks the same JSON: buildNode creates objects and queues field values, and applyFields sets
 * them once the objects of that file exist. Nested templates are resolved at load and built
 * through their own instantiateRoot, with their own ids. The scene's lifecycle is held throughout,
 * and the outermost call wakes the finished roots.
 */
#include "platform/scene/Template.h"

#include "platform/storage/Files.h"

#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "platform/core/Log.h"
#include "platform/scene/Assets.h"
#include "platform/scene/Component.h"
#include "platform/scene/Layers.h"
#include "platform/scene/Scene.h"

namespace sl {

using nlohmann::json;

namespace {

std::string at(const std::string& path, const std::string& key) { return path + "/" + key; }
std::string at(const std::string& path, size_t index) { return path + "/" + std::to_string(index); }

// Collects {"ref": id} targets inside a field value.
void collectRefs(const json& v, const std::string& path, std::vector<std::pair<std::string, std::string>>& out) {
    // An object ends the search whether or not it is a reference; only arrays are descended into,
    // so [{"ref": "a"}, {"ref": "b"}] yields two entries with paths ending in /0 and /1.
    if (v.is_object()) {
        if (v.contains("ref") && v["ref"].is_string()) out.emplace_back(v["ref"].get<std::string>(), path);
        return;
    }
    if (v.is_array())
        for (size_t i = 0; i < v.size(); ++i) collectRefs(v[i], at(path, i), out);
}

}  // namespace

struct Template::Impl {
    // ---- validation ---------------------------------------------------------
    struct Check {
        const std::string& file;
        std::vector<std::string>& errors;
        std::set<std::string> ids;
        std::vector<std::pair<std::string, std::string>> refs;  // id, json path
        std::vector<std::pair<std::string, std::string>> nested;  // address, json path
        void fail(const std::string& path, const std::string& message) {
            errors.push_back(file + ": " + path + ": " + message);
        }
    };

    // Stops at the first problem that makes the rest uncheckable: without a known type there is no
    // ClassInfo to look fields up in. A type without a create function is rejected too, since it
    // could not be added to an object.
    static void checkComponent(const json& comp, const std::string& path, Check& c) {
        if (!comp.is_object() || !comp.contains("type") || !comp["type"].is_string()) {
            c.fail(path, "a component needs a \"type\"");
            return;
        }
        const std::string type = comp["type"];
        const ClassInfo* info = Registry::get().find(type);
        if (!info || !info->create) {
            c.fail(at(path, "type"), "unknown component type '" + type + "'");
            return;
        }
        if (comp.contains("fields")) {
            if (!comp["fields"].is_object()) {
                c.fail(at(path, "fields"), "expected an object");
                return;
            }
            for (auto& [name, value] : comp["fields"].items()) {
                if (!info->field(name)) c.fail(at(at(path, "fields"), name), "unknown field '" + name + "' of " + type);
                collectRefs(value, at(at(path, "fields"), name), c.refs);
            }
        }
    }

    // Records every problem it can and carries on, so one load reports many mistakes. References
    // and nested addresses are only collected here; fromJson checks them after the whole tree has
    // been visited.
    static void checkNode(const json& node, const std::string& path, Check& c) {
        if (!node.is_object()) {
            c.fail(path, "expected an object node");
            return;
        }
        if (node.contains("id")) {
            if (!node["id"].is_string()) c.fail(at(path, "id"), "expected a string");
            else if (!c.ids.insert(node["id"].get<std::string>()).second)
                c.fail(at(path, "id"), "duplicate id '" + node["id"].get<std::string>() + "'");
        }
        for (const char* key : {"name", "tag", "layer", "template"})
            if (node.contains(key) && !node[key].is_string()) c.fail(at(path, key), "expected a string");
        if (node.contains("active") && !node["active"].is_boolean()) c.fail(at(path, "active"), "expected true or false");
        for (const char* key : {"position", "rotation", "scale"})
            if (node.contains(key)) {
                const json& v = node[key];
                // The size is tested before any element is read, and the loop stops at the first
                // one that is not a number.
                bool ok = v.is_array() && v.size() == 3;
                for (size_t i = 0; ok && i < 3; ++i) ok = v[i].is_number();
                if (!ok) c.fail(at(path, key), "expected [x, y, z]");
            }
        if (node.contains("template") && node["template"].is_string())
            c.nested.emplace_back(node["template"].get<std::string>(), at(path, "template"));
        if (node.contains("components")) {
            if (!node["components"].is_array()) c.fail(at(path, "components"), "expected an array");
            else
                for (size_t i = 0; i < node["components"].size(); ++i)
                    checkComponent(node["components"][i], at(at(path, "components"), i), c);
        }
        if (node.contains("set")) {
            const json& s = node["set"];
            if (!s.is_array()) c.fail(at(path, "set"), "expected an array");
            else
                for (size_t i = 0; i < s.size(); ++i) {
                    std::string p = at(at(path, "set"), i);
                    const json& e = s[i];
                    if (!e.is_object() || !e.contains("component") || !e["component"].is_string() ||
                        !e.contains("field") || !e["field"].is_string() || !e.contains("value")) {
                        c.fail(p, "expected {\"child\", \"component\", \"field\", \"value\"}");
                        continue;
                    }
                    // Unlike checkComponent, this does not ask for a create function: a "set"
                    // entry changes a component that already exists and never makes one.
                    const ClassInfo* info = Registry::get().find(e["component"].get<std::string>());
                    if (!info) c.fail(at(p, "component"), "unknown component type '" + e["component"].get<std::string>() + "'");
                    else if (!info->field(e["field"].get<std::string>()))
                        c.fail(at(p, "field"), "unknown field '" + e["field"].get<std::string>() + "'");
                    collectRefs(e["value"], at(p, "value"), c.refs);
                }
        }
        if (node.contains("children")) {
            if (!node["children"].is_array()) c.fail(at(path, "children"), "expected an array");
            else
                for (size_t i = 0; i < node["children"].size(); ++i)
                    checkNode(node["children"][i], at(at(path, "children"), i), c);
        }
    }

    // ---- instantiation ------------------------------------------------------
    // Where a node sits in the file, for messages; the path text is made only
    // when a message needs it (a level holds thousands of fields).
    struct NodeStep {
        // An index rather than a pointer, because the vector grows while children are built and
        // may move its entries.
        int parent;       // index in Build::nodes, or -1
        const char* key;  // "root", "objects" or "children"
        size_t index;     // in that array (none for "root")
    };
    // A field assignment put off until the tree is built. The value points into the template's
    // stored document, so that document must stay unchanged until applyFields has run.
    struct PendingField {
        Component* component;
        const FieldInfo* field;
        const json* value;
        int node;
        bool fromSet;             // a "set" entry of the node, else a component's field
        size_t index;             // of the component or the entry
        const std::string* name;  // the field's name (component fields)
    };
    // The working state of one instantiation pass. Each nested copy gets its own, so equal ids in
    // two templates do not clash.
    struct Build {
        Scene& scene;
        const Template& tpl;
        std::map<std::string, GameObject*> ids;
        std::vector<PendingField> fields;
        std::vector<NodeStep> nodes;
    };
    // Climbs the parent steps and joins them on the way back: child 2 of the root gives
    // "/root/children/2", and root entry 1 of a scene gives "/objects/1". "root" carries no index,
    // so its own is left off.
    static std::string nodePath(const Build& b, int node) {
        if (node < 0) return "";
        const NodeStep& s = b.nodes[size_t(node)];
        std::string p = nodePath(b, s.parent) + "/" + s.key;
        return std::string(s.key) == "root" ? p : at(p, s.index);
    }
    // Gives for example "/root/components/0/fields/size" for a component's field and
    // "/root/set/0/value" for a "set" entry.
    static std::string fieldPath(const Build& b, const PendingField& f) {
        const std::string node = nodePath(b, f.node);
        return f.fromSet ? at(at(at(node, "set"), f.index), "value")
                         : at(at(at(at(node, "components"), f.index), "fields"), *f.name);
    }

    // Matches the exact class name and returns the first hit, so with two components of one type
    // the second cannot be reached from "set".
    static Component* componentOf(GameObject& o, const std::string& type) {
        for (auto& c : o.components())
            if (c->classInfo().name == type) return c.get();
        return nullptr;
    }

    // Builds one node and its subtree, and returns the new object or null. The caller must have
    // pushed this node's NodeStep already; step is its index in b.nodes.
    static GameObject* buildNode(const json& node, Transform* parent, Build& b, int step) {
        GameObject* obj = nullptr;
        if (node.contains("template")) {
            auto inner = b.tpl.nested(node["template"].get<std::string>());
            if (!inner || inner->roots_.empty()) return nullptr;  // reported at load
            // The copy is complete when this returns, including its own field values. Overrides
            // queued below go into the outer Build and are applied later, so they win.
            obj = inner->instantiateRoot(*inner->roots_[0], b.scene, parent);
        } else {
            obj = &b.scene.createObject(node.value("name", std::string("Object")), parent);
        }
        if (!obj) return nullptr;
        // Each key is applied only when present, so a nested copy keeps what its own template gave
        // it for the keys this node leaves out.
        if (node.contains("name")) obj->name = node["name"].get<std::string>();
        if (node.contains("tag")) obj->tag = node["tag"].get<std::string>();
        if (node.contains("layer")) obj->setLayerByName(node["layer"].get<std::string>());
        auto vec = [](const json& v) { return Vec3(v[0].get<float>(), v[1].get<float>(), v[2].get<float>()); };
        Transform& t = obj->transform();
        if (node.contains("position")) t.setLocalPosition(vec(node["position"]));
        if (node.contains("rotation")) t.setLocalRotation(math::euler(vec(node["rotation"])));
        if (node.contains("scale")) t.setLocalScale(vec(node["scale"]));
        // For a nested copy the id names the copy's root object; ids inside the copied template
        // are not visible here.
        if (node.contains("id")) b.ids[node["id"].get<std::string>()] = obj;

        if (node.contains("components")) {
            const json& comps = node["components"];
            for (size_t i = 0; i < comps.size(); ++i) {
                const json& cj = comps[i];
                Component* c = obj->addComponent(cj["type"].get<std::string>());
                if (!c) continue;
                if (cj.contains("enabled") && cj["enabled"].is_boolean()) c->setEnabled(cj["enabled"].get<bool>());
                // Values are queued, not set, because one may refer to an object that appears
                // later in the file.
                if (cj.contains("fields"))
                    for (auto& [name, value] : cj["fields"].items())
                        if (const FieldInfo* f = c->classInfo().field(name))
                            b.fields.push_back({c, f, &value, step, false, i, &name});
            }
        }
        if (node.contains("children")) {
            const json& kids = node["children"];
            for (size_t i = 0; i < kids.size(); ++i) {
                // The index is taken right after the push; deeper calls push more steps, but
                // earlier indices stay valid.
                b.nodes.push_back({step, "children", i});
                buildNode(kids[i], &t, b, int(b.nodes.size() - 1));
            }
        }
        // Handled after components and children, so an entry can address both. Its values also
        // queue behind theirs, and the last assignment to a field stands.
        if (node.contains("set")) {
            const json& sets = node["set"];
            for (size_t i = 0; i < sets.size(); ++i) {
                const json& e = sets[i];
                std::vector<int> childPath;
                // "0/2" becomes {0, 2}: the third child of the first child. An empty string leaves
                // the path empty, which childAtPath answers with this node itself.
                std::stringstream ss(e.value("child", std::string()));
                for (std::string part; std::getline(ss, part, '/');)
                    if (!part.empty()) childPath.push_back(std::atoi(part.c_str()));
                Transform* target = t.childAtPath(childPath);
                Component* c = target ? componentOf(target->gameObject(), e["component"].get<std::string>()) : nullptr;
                // Only building shows whether the child and component exist, so this is logged
                // here and the entry skipped; the rest of the node is still built.
                if (!c) {
                    log::error(b.tpl.file_ + ": " + at(at(nodePath(b, step), "set"), i) + ": no " +
                               e["component"].get<std::string>() + " at child '" + e.value("child", std::string()) + "'");
                    continue;
                }
                if (const FieldInfo* f = c->classInfo().field(e["field"].get<std::string>()))
                    b.fields.push_back({c, f, &e["value"], step, true, i, nullptr});
            }
        }
        if (node.contains("active")) obj->setActive(node["active"].get<bool>());
        return obj;
    }

    // Runs after buildNode has returned, when b.ids is full, and works through the queue in order.
    // A value that cannot be set is logged and the next one is tried.
    static void applyFields(Build& b) {
        RefContext ctx;
        ctx.resolve = [&b](const json& v, std::string& err) -> GameObject* {
            // References by id are looked up in this pass's ids; other values go to a default
            // RefContext.
            if (v.is_object() && v.contains("ref") && v["ref"].is_string()) {
                auto it = b.ids.find(v["ref"].get<std::string>());
                if (it != b.ids.end()) return it->second;
                err = "unknown id '" + v["ref"].get<std::string>() + "'";
                return nullptr;
            }
            return RefContext{}.resolveObject(v, err);
        };
        for (auto& p : b.fields) {
            std::string err;
            if (!p.field->set(*p.component, *p.value, ctx, err))
                log::error(b.tpl.file_ + ": " + fieldPath(b, p) + ": " + err + " (field keeps its default)");
        }
    }
};

// Appends to errors, which may already hold entries from the caller.
std::shared_ptr<Template> Template::fromJson(const json& doc, const std::string& file, std::vector<std::string>& errors) {
    auto tpl = std::shared_ptr<Template>(new Template());
    tpl->file_ = file;
    // Copied before any pointer is taken: roots_ points into this copy, so doc_ must not be
    // changed or replaced afterwards.
    tpl->doc_ = doc;
    // Success is judged by growth, not by an empty list, so earlier entries from the caller do not
    // fail this document.
    const size_t before = errors.size();
    Impl::Check check{file, errors, {}, {}, {}};
    if (!tpl->doc_.is_object()) {
        check.fail("", "expected an object with \"root\" or \"objects\"");
        return nullptr;
    }
    if (tpl->doc_.contains("root")) {
        tpl->roots_.push_back(&tpl->doc_["root"]);
        Impl::checkNode(tpl->doc_["root"], "/root", check);
    } else if (tpl->doc_.contains("objects") && tpl->doc_["objects"].is_array()) {
        for (size_t i = 0; i < tpl->doc_["objects"].size(); ++i) {
            tpl->roots_.push_back(&tpl->doc_["objects"][i]);
            Impl::checkNode(tpl->doc_["objects"][i], at("/objects", i), check);
        }
    } else {
        check.fail("", "expected \"root\" or \"objects\"");
    }
    // Checked after all nodes, so a reference may name an id defined further down or under another
    // root.
    for (auto& [id, path] : check.refs)
        if (!check.ids.count(id)) check.fail(path, "reference to unknown id '" + id + "'");
    for (auto& [address, path] : check.nested) {
        std::vector<std::string> inner;
        auto t = Assets::loadTemplate(address, &inner);
        if (!t) {
            check.fail(path, "nested template '" + address + "' did not load");
            // The inner messages follow the outer one, indented by two spaces, so the cause can be
            // read under the node that uses the template.
            for (auto& e : inner) errors.push_back("  " + e);
        } else {
            // Holding the shared pointer keeps the nested template alive and lets instantiation
            // find it without loading again.
            tpl->nested_.emplace_back(address, t);
        }
    }
    if (errors.size() != before) return nullptr;
    return tpl;
}

std::shared_ptr<Template> Template::fromFile(const std::string& absolutePath, std::vector<std::string>& errors) {
    std::string error;
    auto doc = files::readJson(absolutePath, error);
    if (!doc) {
        errors.push_back(error);
        return nullptr;
    }
    return fromJson(*doc, absolutePath, errors);
}

std::shared_ptr<Template> Template::nested(const std::string& address) const {
    for (auto& [a, t] : nested_)
        if (a == address) return t;
    return nullptr;
}

// Starts a fresh Build whose step 0 is the root, and applies fields before returning. buildNode
// also calls this for nested copies, so the two recurse into each other.
GameObject* Template::instantiateRoot(const json& node, Scene& scene, Transform* parent) const {
    Impl::Build b{scene, *this, {}, {}, {{-1, "root", 0}}};
    GameObject* obj = Impl::buildNode(node, parent, b, 0);
    Impl::applyFields(b);
    return obj;
}

GameObject* Template::instantiate(Scene& scene, Transform* parent, std::optional<Vec3> position,
                                  std::optional<Quat> rotation) const {
    if (roots_.empty()) return nullptr;
    // Only the call that found the lifecycle free releases it and wakes the object. A call made
    // while it is held leaves both to whoever holds it.
    const bool outer = !scene.lifecycleHeld();
    scene.holdLifecycle(true);
    GameObject* root = instantiateRoot(*roots_[0], scene, parent);
    if (root) {
        // These replace the placement the node gave itself, and do so before wake, so woken
        // components see the final position and rotation.
        if (position) root->transform().setPosition(*position);
        if (rotation) root->transform().setRotation(*rotation);
    }
    if (outer) {
        scene.holdLifecycle(false);
        if (root) scene.wake(*root);
    }
    return root;
}

std::vector<GameObject*> Template::instantiateAll(Scene& scene) const {
    std::vector<GameObject*> out;
    const bool outer = !scene.lifecycleHeld();
    scene.holdLifecycle(true);
    // One id scope for the whole scene file, so roots can refer to each other.
    Impl::Build b{scene, *this, {}, {}, {}};
    for (size_t i = 0; i < roots_.size(); ++i) {
        // Index i counts file entries, so messages name the right root even if an earlier one
        // produced no object and is absent from out.
        b.nodes.push_back({-1, "objects", i});
        if (GameObject* o = Impl::buildNode(*roots_[i], nullptr, b, int(b.nodes.size() - 1))) out.push_back(o);
    }
    Impl::applyFields(b);
    // Waking starts only when every root is built and its fields are set, so components can rely
    // on objects from later roots.
    if (outer) {
        scene.holdLifecycle(false);
        for (GameObject* o : out) scene.wake(*o);
    }
    return out;
}

}  // namespace sl
