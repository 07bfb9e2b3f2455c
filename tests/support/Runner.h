// Runs the real `sightline` executable headless on a scenario script and reads
// back its dump, the way tools and CI use it.
#pragma once

#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace sl::test {

// The hero's object in the game scene, as the scripts and dumps name it.
inline constexpr const char* kHero = "FixedObjects/Player";

struct RunResult {
    int status = -1;
    std::string stderrText;
    nlohmann::json dump;  // null when no dump was written
    std::map<std::string, std::string> files;  // data files asked for, as they were at the end

    // The snapshot with this label (null if none).
    const nlohmann::json& snapshot(const std::string& label) const;
    // The object at `path` in a snapshot (null if none).
    static const nlohmann::json& object(const nlohmann::json& snapshot, const std::string& path);
    // A field of the first component of `type` on the object at `path`.
    static const nlohmann::json& field(const nlohmann::json& snapshot, const std::string& path,
                                       const std::string& type, const std::string& name);
};

// `script` is a path under tests/scenarios/ or an inline script (starts with '{').
// `readFiles` names data files (relative to the data folder) to read back.
RunResult runScenario(const std::string& script, const std::string& extraArgs = "",
                      const std::vector<std::string>& readFiles = {});

}  // namespace sl::test
