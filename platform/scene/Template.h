// Object templates: stored trees of scene objects, instantiated at run time.
//
// A template is a JSON file under assets/. Its "root" is one object node, or
// "objects" lists several root nodes (scene templates). A node:
//   {
//     "id": "gun",                  optional; target of {"ref": "gun"} in this file
//     "name": "Gun", "tag": "Untagged", "layer": "Default", "active": true,
//     "position": [x, y, z], "rotation": [ex, ey, ez] (Euler degrees), "scale": [x, y, z],
//     "components": [ {"type": "BoxCollider", "enabled": true, "fields": {"size": [1, 1, 1]}} ],
//     "children": [ node, ... ],
//     "template": "characters/hero"  optional: this node is a copy of that template's
//                                    root; its own keys override name, tag, layer,
//                                    active and placement, and add components/children;
//     "set": [ {"child": "0/2", "component": "Type", "field": "f", "value": v} ]
//                                    optional field overrides inside a nested copy
//                                    (child index path from the node, "" for itself)
//   }
// Field values reference other objects of the same file with {"ref": "id"}
// (a component of it with {"ref": "id", "component": "Type"}).
//
// Loading validates the structure: unknown component types, unknown fields and
// unknown ids are errors naming the file and the JSON path; the load fails and
// nothing crashes. A value of the wrong type is reported when instantiating and
// the field keeps its default.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/Math.h"

namespace sl {

class GameObject;
class Scene;
class Transform;

class Template {
public:
    // Parses and validates; nullptr with `errors` filled when the file is bad.
    static std::shared_ptr<Template> fromJson(const nlohmann::json& doc, const std::string& file,
                                              std::vector<std::string>& errors);
    static std::shared_ptr<Template> fromFile(const std::string& absolutePath, std::vector<std::string>& errors);

    const std::string& file() const { return file_; }
    size_t rootCount() const { return roots_.size(); }

    // Instantiates the first root under `parent`; position/rotation are world
    // values when given, otherwise the node's own local placement is used.
    GameObject* instantiate(Scene& scene, Transform* parent = nullptr,
                            std::optional<Vec3> position = {}, std::optional<Quat> rotation = {}) const;
    // Instantiates every root (scene templates).
    std::vector<GameObject*> instantiateAll(Scene& scene) const;

private:
    struct Impl;
    std::string file_;
    nlohmann::json doc_;
    std::vector<const nlohmann::json*> roots_;
    // Nested templates this one uses, by address (validated with it).
    std::vector<std::pair<std::string, std::shared_ptr<Template>>> nested_;
    std::shared_ptr<Template> nested(const std::string& address) const;
    GameObject* instantiateRoot(const nlohmann::json& node, Scene& scene, Transform* parent) const;
};

}  // namespace sl
