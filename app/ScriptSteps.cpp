/*
 * Checks a whole script before any of it runs, so a mistake in the last step is reported without
 * playing the ones before it. One table describes the step kinds, with their members and a check
 * for each; checkStep finds the row by its key and applies it, and stepKindName reads the same
 * rows. checkScript does the same for the top-level keys, then collects the kinds in step order
 * for the runner. Checks return the wanted form as a phrase, which the callers build into "must be
 * ..., not ...".
 */
#include "app/ScriptSteps.h"

#include <cstdint>

#include <functional>

#include "platform/scene/Registry.h"

namespace sl::app {

using nlohmann::json;

namespace {

// A member's check: empty when the value fits, else what it must be.
using Check = std::function<std::string(const json&)>;

struct Member {
    const char* name;
    Check check;
    // A member that is absent and not required is never passed to its check.
    bool required;
};

struct KindEntry {
    StepKind kind;
    const char* key;  // the member that names the kind; checked by the first member
    std::vector<Member> members;
};

// The JSON library keeps unsigned numbers as a type of their own: a parsed 5 passes, -1 and 5.0 do
// not. A value built in C++ from a signed int is refused even when it is positive.
std::string unsignedInt(const json& v) { return v.is_number_unsigned() ? "" : "a non-negative integer"; }
// Frame counts run as signed 64-bit counters; seconds become frames at 40 a second.
std::string frameCount(const json& v) {
    // A larger unsigned value would not fit the signed counter the runner reads it into.
    return v.is_number_unsigned() && v.get<std::uint64_t>() <= std::uint64_t(INT64_MAX)
               ? ""
               : "a non-negative integer up to 9223372036854775807";
}
std::string seconds(const json& v) {
    // Written as a negated comparison so that NaN, which compares false with everything, is
    // refused too.
    if (!v.is_number() || !(v.get<double>() >= 0)) return "a number >= 0";
    return v.get<double>() <= kMaxScriptSeconds ? "" : "at most 1e15 seconds";
}
std::string string(const json& v) { return v.is_string() ? "" : "a string"; }
std::string anyValue(const json&) { return ""; }
std::string array(const json& v) { return v.is_array() ? "" : "an array"; }
std::string pair(const json& v) {
    return v.is_array() && v.size() == 2 && v[0].is_number() && v[1].is_number() ? "" : "two numbers [a, b]";
}
std::string triple(const json& v) {
    return v.is_array() && v.size() == 3 && v[0].is_number() && v[1].is_number() && v[2].is_number()
               ? ""
               : "three numbers [x, y, z]";
}
// The failure text is built from the same words that are compared, such as "down" or "up" with
// each in quotes.
Check oneOf(std::vector<std::string> words) {
    return [words](const json& v) -> std::string {
        if (v.is_string())
            for (auto& w : words)
                if (v == w) return "";
        std::string all;
        for (auto& w : words) all += (all.empty() ? "\"" : " or \"") + w + "\"";
        return all;
    };
}

// Exactly one of "path" and "component" must be there; the equality test catches both and neither
// at once. "index" and "field" are accepted only beside "component", so a path with an index is an
// error rather than an ignored member.
std::string selector(const json& v) {
    if (!v.is_object()) return "a selector object ({\"path\": ...} or {\"component\": ...})";
    const bool path = v.contains("path"), component = v.contains("component");
    if (path == component) return "a selector with one of \"path\" or \"component\"";
    for (auto& [k, value] : v.items()) {
        if (k == "path" || k == "component") {
            if (!value.is_string()) return "a selector whose \"" + k + "\" is a string";
        } else if (component && k == "index") {
            if (!value.is_number_unsigned()) return "a selector whose \"index\" is a non-negative integer";
        } else if (component && k == "field") {
            if (!value.is_string()) return "a selector whose \"field\" is a string";
        } else {
            return "a selector without \"" + k + "\"";
        }
    }
    // The class is looked up while checking, so component types must be registered before a script
    // is checked.
    if (component && !Registry::get().find(v["component"].get<std::string>()))
        return "a selector of a known component type (no class '" + v["component"].get<std::string>() + "')";
    return "";
}

// Built once, on first use. A new kind needs a row here and a branch in ScriptRunner::step. The
// runner indexes into members such as "position" without testing them, so loosening a check or a
// required flag here can break it there.
const std::vector<KindEntry>& table() {
    static const std::vector<KindEntry> kinds = {
        {StepKind::Frames, "frames", {{"frames", frameCount, true}, {"joystick", pair, false}}},
        {StepKind::Seconds, "seconds", {{"seconds", seconds, true}, {"joystick", pair, false}}},
        {StepKind::Pointer, "pointer", {{"pointer", oneOf({"down", "up"}), true}, {"at", pair, false}}},
        {StepKind::Key, "key", {{"key", oneOf({"space", "escape"}), true}}},
        {StepKind::Tap, "tap", {{"tap", selector, true}}},
        {StepKind::Place, "place", {{"place", selector, true}, {"position", triple, true}}},
        {StepKind::Call, "call", {{"call", selector, true}, {"operation", string, true}, {"args", array, false}}},
        {StepKind::Set, "set", {{"set", selector, true}, {"field", string, true}, {"value", anyValue, true}}},
        {StepKind::Until,
         "until",
         {{"until", selector, true}, {"field", string, true}, {"equals", anyValue, true}, {"max_seconds", seconds, false}}},
        {StepKind::Dump, "dump", {{"dump", anyValue, true}}},
        {StepKind::Screenshot, "screenshot", {{"screenshot", string, true}}},
    };
    return kinds;
}

// Up to 40 bytes pass unchanged; longer text keeps 37 and gets three dots, which makes 40 again.
std::string shortDump(const json& v) {
    std::string s = v.dump();
    return s.size() > 40 ? s.substr(0, 37) + "..." : s;
}

// Leaves the step's number out of the error, as checkScript puts it in front. `kind` is set only
// on success.
bool checkStep(const json& step, StepKind& kind, std::string& error) {
    if (!step.is_object()) return error = "is not an object: " + shortDump(step), false;
    const KindEntry* found = nullptr;
    for (const KindEntry& e : table()) {
        if (!step.contains(e.key)) continue;
        // The search goes on after a match to find a second kind: a step with both "frames" and
        // "seconds" is refused, not run as whichever comes first in the table.
        if (found) return error = "has two kinds, \"" + std::string(found->key) + "\" and \"" + e.key + "\"", false;
        found = &e;
    }
    if (!found) {
        std::string known;
        for (const KindEntry& e : table()) known += (known.empty() ? "" : ", ") + std::string(e.key);
        return error = "unknown step " + shortDump(step) + " (kinds: " + known + ")", false;
    }
    const std::string where = std::string("(") + found->key + "): ";
    for (auto& [name, value] : step.items()) {
        const Member* m = nullptr;
        for (const Member& candidate : found->members)
            if (name == candidate.name) m = &candidate;
        // Unknown members are errors, so a misspelt optional one such as "joystik" stops the
        // script instead of being ignored.
        if (!m) return error = where + "unknown member \"" + name + "\"", false;
        if (std::string want = m->check(value); !want.empty())
            return error = where + "\"" + name + "\" must be " + want + ", not " + shortDump(value), false;
    }
    // Runs after the members present have been checked. A place step with a good selector and no
    // "position" ends as: step 0 (place): needs "position".
    for (const Member& m : found->members)
        if (m.required && !step.contains(m.name)) return error = where + "needs \"" + m.name + "\"", false;
    kind = found->kind;
    return true;
}

}  // namespace

const char* stepKindName(StepKind kind) {
    for (const KindEntry& e : table())
        if (e.kind == kind) return e.key;
    return "?";
}

// On success out.kinds[i] is the kind of steps[i], the pairing ScriptRunner::run depends on. After
// a failure `out` may hold the kinds of the steps before the bad one.
bool checkScript(const json& script, CheckedScript& out, std::string& error) {
    out = {};
    if (!script.is_object()) return error = "a script must be an object with a \"steps\" array", false;
    static const std::vector<std::pair<const char*, Check>> topLevel = {
        {"scene", string},
        {"lang", string},
        {"seed", unsignedInt},
        {"prefs", [](const json& v) -> std::string {
             if (!v.is_object()) return "an object of integers";
             // The range is tested here because prepare() reads each preference as an int:
             // 3000000000 is a valid JSON integer but is refused.
             for (auto& [k, value] : v.items())
                 if (!value.is_number_integer() || value.get<double>() < double(INT32_MIN) ||
                     value.get<double>() > double(INT32_MAX))
                     return "an object of 32-bit integers (\"" + k + "\" is not)";
             return "";
         }},
        {"files", [](const json& v) -> std::string { return v.is_object() ? "" : "an object"; }},
        {"steps", array},
    };
    for (auto& [name, value] : script.items()) {
        const Check* check = nullptr;
        for (auto& [key, c] : topLevel)
            if (name == key) check = &c;
        if (!check) return error = "unknown top-level key \"" + name + "\"", false;
        if (std::string want = (*check)(value); !want.empty())
            return error = "\"" + name + "\" must be " + want + ", not " + shortDump(value), false;
    }
    // The loop above judges only the keys that are there, so a missing "steps" needs its own test.
    if (!script.contains("steps")) return error = "a script needs a \"steps\" array", false;
    const json& steps = script["steps"];
    for (size_t i = 0; i < steps.size(); ++i) {
        StepKind kind{};
        if (!checkStep(steps[i], kind, error)) return error = "step " + std::to_string(i) + " " + error, false;
        out.kinds.push_back(kind);
        // Known before the first step runs, so a caller can tell in advance whether the script
        // wants pictures.
        if (kind == StepKind::Screenshot) out.takesScreenshots = true;
    }
    return true;
}

}  // namespace sl::app
