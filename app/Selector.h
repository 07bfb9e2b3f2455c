// Script selectors: how a test script names an object or a component.
//   {"path": "A/B/C"}                     object by names from the scene root ("Name[2]": third of that name)
//   {"component": TYPE, "index": k}       the k-th (default first) active component of TYPE in scene order
//   {"component": TYPE, "field": NAME}    the object that field of that component refers to
#pragma once

#include <string>

#include <nlohmann/json.hpp>

namespace sl {
class Component;
class GameObject;
class Scene;
}  // namespace sl

namespace sl::app {

struct Selection {
    GameObject* object = nullptr;
    Component* component = nullptr;  // set when the selector named a component
};

// False with `error` set when nothing matches or the selector is malformed.
bool select(const Scene& scene, const nlohmann::json& selector, Selection& out, std::string& error);

}  // namespace sl::app
