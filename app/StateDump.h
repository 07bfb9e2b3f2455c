// State snapshots for tests and tools.
//
// {"label", "frame", "game_time", "time_scale",
//  "objects": [{"path", "name", "active", "active_in_hierarchy", "tag", "layer",
//               "position": [x, y, z],
//               "components": [{"type", "enabled", "fields": {NAME: VALUE}}]}],
//  "statics": {"Class.field": VALUE}, "prefs": {KEY: INT}, "files": [RELATIVE_PATH]}
// Objects are listed in scene order, active or not; a reference field reads as
// its target's path or null.
#pragma once

#include <string>

#include <nlohmann/json.hpp>

namespace sl {
class Scene;
}

namespace sl::app {

nlohmann::ordered_json snapshot(const Scene& scene, const std::string& label);
// Writes a dump ({"snapshots": [...]}) as the headless runner does; false when it cannot.
bool writeDump(const std::string& file, const nlohmann::ordered_json& dump);

}  // namespace sl::app
