/*
 * Starts the executable through the shell in a private work folder, then gathers its exit status,
 * error text, dump and requested data files into a RunResult before deleting the folder. The
 * lookups then walk the dump from snapshot to object to field. Each answers with a shared null
 * value when it finds nothing, so they can be chained without checks in between.
 */
#include "support/Runner.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace sl::test {

namespace fs = std::filesystem;

namespace {
// The lookups return references, so the null they hand out has to outlive the call.
const nlohmann::json& nullJson() {
    static const nlohmann::json n;
    return n;
}
std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}
}  // namespace

const nlohmann::json& RunResult::snapshot(const std::string& label) const {
    if (dump.is_object() && dump.contains("snapshots"))
        for (auto& s : dump["snapshots"])
            if (s["label"] == label) return s;
    return nullJson();
}

const nlohmann::json& RunResult::object(const nlohmann::json& snap, const std::string& path) {
    if (snap.is_object())
        for (auto& o : snap["objects"])
            if (o["path"] == path) return o;
    return nullJson();
}

const nlohmann::json& RunResult::field(const nlohmann::json& snap, const std::string& path, const std::string& type,
                                       const std::string& name) {
    const auto& o = object(snap, path);
    // A component of the right type that lacks the field is passed over, so a later one of the
    // same type can still answer.
    if (o.is_object())
        for (auto& c : o["components"])
            if (c["type"] == type && c["fields"].contains(name)) return c["fields"][name];
    return nullJson();
}

RunResult runScenario(const std::string& script, const std::string& extraArgs,
                      const std::vector<std::string>& readFiles) {
    static std::atomic<int> counter{0};  // cases may run scenarios from several threads
    // The process id separates test binaries running at once, and the counter separates calls
    // within one.
    fs::path work = fs::temp_directory_path() / ("sightline-scenario-" + std::to_string(::getpid()) + "-" +
                                                 std::to_string(counter++));
    fs::create_directories(work);
    fs::path scriptPath;
    if (!script.empty() && script[0] == '{') {
        scriptPath = work / "script.json";
        std::ofstream(scriptPath) << script;
    } else {
        scriptPath = fs::path(SIGHTLINE_TEST_DIR) / "scenarios" / script;
    }
    fs::path dump = work / "dump.json", err = work / "stderr.txt", data = work / "data";
    // Paths are quoted for the shell, but `extraArgs` goes in as it is, so it can carry several
    // arguments.
    std::string cmd = std::string("'") + SIGHTLINE_BINARY + "' --headless --script '" + scriptPath.string() +
                      "' --dump '" + dump.string() + "' --data '" + data.string() + "' " + extraArgs + " 2> '" +
                      err.string() + "'";
    RunResult r;
    int raw = std::system(cmd.c_str());
    // -1 means the shell could not be started or did not end by exiting.
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    r.stderrText = slurp(err);
    // With exceptions off, a malformed dump becomes a discarded value, which is not an object, so
    // the lookups give null.
    if (fs::exists(dump)) r.dump = nlohmann::json::parse(slurp(dump), nullptr, false);
    for (const auto& f : readFiles)
        if (fs::exists(data / f)) r.files[f] = slurp(data / f);
    // Everything wanted is already in `r`. The error code keeps a failed cleanup from throwing.
    std::error_code ec;
    fs::remove_all(work, ec);
    return r;
}

}  // namespace sl::test
