/*
 * Turns a JSON document into a checked, read-only state machine in which transitions refer to
 * states and parameters by index instead of name. Loading normalises the path, looks in a shared
 * cache, and on a miss parses the text and hands it to fromJson, which runs the three readers.
 * They must run with parameters and states before transitions, because names are resolved against
 * the lists already filled. Problems are collected in one error list so that a single load reports
 * as many as it can, and one error is enough to discard the whole controller.
 */
#include "platform/animation/AnimatorController.h"

#include <map>

#include "platform/core/Log.h"
#include "platform/scene/Assets.h"
#include "platform/storage/Files.h"

namespace sl {

namespace {

using Json = nlohmann::json;

// Keyed by the full file name including ".json". A null entry records a load that failed, so
// finding a key does not mean there is a controller.
std::map<std::string, std::shared_ptr<const AnimatorController>>& controllerCache() {
    static std::map<std::string, std::shared_ptr<const AnimatorController>> c;
    return c;
}

// A parameter's position in the list becomes its index, which conditions store, so the order must
// not change once transitions are read. An entry with a bad default is reported but still added,
// so that conditions naming it do not raise a second, misleading error.
void readParameters(const Json& list, AnimatorController& c, const std::string& name,
                    std::vector<std::string>& errors) {
    if (!list.is_array()) {
        errors.push_back(name + ": \"parameters\" must be an array");
        return;
    }
    for (size_t i = 0; i < list.size(); ++i) {
        const Json& p = list[i];
        AnimatorController::Parameter out;
        if (p.is_string()) {
            out.name = p.get<std::string>();
        } else if (p.is_object() && p.contains("name") && p["name"].is_string()) {
            out.name = p["name"].get<std::string>();
            if (p.contains("default")) {
                if (p["default"].is_boolean()) out.defaultValue = p["default"].get<bool>();
                else errors.push_back(name + ": parameters[" + std::to_string(i) + "].default must be a bool");
            }
        } else {
            errors.push_back(name + ": parameters[" + std::to_string(i) + "]: expected a name or {\"name\", \"default\"}");
            continue;
        }
        if (c.parameterIndex(out.name) >= 0) errors.push_back(name + ": parameter '" + out.name + "' listed twice");
        else c.parameters.push_back(std::move(out));
    }
}

// Loads each state's clip while reading, so a controller without errors has its clips ready. A
// state with a bad field is still added after the report, which keeps transitions naming it from
// being reported as well.
void readStates(const Json& list, AnimatorController& c, const std::string& name, std::vector<std::string>& errors) {
    if (!list.is_array() || list.empty()) {
        errors.push_back(name + ": \"states\" must be a non-empty array");
        return;
    }
    for (size_t i = 0; i < list.size(); ++i) {
        const Json& s = list[i];
        const std::string where = name + ": states[" + std::to_string(i) + "]";
        if (!s.is_object() || !s.contains("name") || !s["name"].is_string()) {
            errors.push_back(where + ": expected an object with a \"name\"");
            continue;
        }
        AnimatorController::State out;
        out.name = s["name"].get<std::string>();
        if (s.contains("clip")) {
            if (!s["clip"].is_string()) errors.push_back(where + ".clip must be an asset path");
            else {
                out.clipPath = s["clip"].get<std::string>();
                out.clip = AnimationClip::load(out.clipPath);
                if (!out.clip) errors.push_back(where + ": clip '" + out.clipPath + "' did not load");
            }
        }
        // Must follow the clip load, since the default comes from the clip. A state without a clip
        // starts as not looping, and an explicit "loop" below overrides either result.
        out.loop = out.clip && out.clip->loop;
        if (s.contains("loop")) {
            if (s["loop"].is_boolean()) out.loop = s["loop"].get<bool>();
            else errors.push_back(where + ".loop must be a bool");
        }
        if (s.contains("speed")) {
            if (s["speed"].is_number() && s["speed"].get<float>() >= 0) out.speed = s["speed"].get<float>();
            else errors.push_back(where + ".speed must be a number >= 0");
        }
        // The first state of a name stays and the later one is dropped, so indices already handed
        // out remain valid.
        if (c.stateIndex(out.name) >= 0) errors.push_back(where + ": state '" + out.name + "' listed twice");
        else c.states.push_back(std::move(out));
    }
}

// Resolves names to indices, so parameters and states must be complete by now. A transition is
// added only when all its parts were valid; a rejected one leaves just its errors behind.
void readTransitions(const Json& list, AnimatorController& c, const std::string& name,
                     std::vector<std::string>& errors) {
    if (!list.is_array()) {
        errors.push_back(name + ": \"transitions\" must be an array");
        return;
    }
    auto stateRef = [&](const Json& t, const char* key, bool allowAny, const std::string& where, int& out) {
        if (!t.contains(key) || !t[key].is_string()) {
            errors.push_back(where + ": \"" + key + "\" must name a state");
            return false;
        }
        const std::string s = t[key].get<std::string>();
        // Has to come before the lookup: kAnyState is -1, the same value stateIndex returns for an
        // unknown name, so the two cases can only be told apart here. For "to" the word has no
        // special meaning and is looked up like other names.
        if (allowAny && s == "any") {
            out = AnimatorController::kAnyState;
            return true;
        }
        out = c.stateIndex(s);
        if (out < 0) errors.push_back(where + ": unknown state '" + s + "'");
        return out >= 0;
    };
    for (size_t i = 0; i < list.size(); ++i) {
        const Json& t = list[i];
        const std::string where = name + ": transitions[" + std::to_string(i) + "]";
        if (!t.is_object()) {
            errors.push_back(where + ": expected an object");
            continue;
        }
        AnimatorController::Transition out;
        bool ok = stateRef(t, "from", true, where, out.from);
        // The call stands left of && so that it runs even when "from" failed, and both bad names
        // are reported in one go.
        ok = stateRef(t, "to", false, where, out.to) && ok;
        if (t.contains("conditions")) {
            const Json& conds = t["conditions"];
            if (!conds.is_array()) errors.push_back(where + ".conditions must be an array"), ok = false;
            else
                for (const Json& k : conds) {
                    if (!k.is_object() || !k.contains("parameter") || !k["parameter"].is_string() ||
                        (k.contains("value") && !k["value"].is_boolean())) {
                        errors.push_back(where + ": a condition is {\"parameter\": name, \"value\": bool}");
                        ok = false;
                        continue;
                    }
                    int p = c.parameterIndex(k["parameter"].get<std::string>());
                    if (p < 0) {
                        errors.push_back(where + ": unknown parameter '" + k["parameter"].get<std::string>() + "'");
                        ok = false;
                        continue;
                    }
                    // A condition without "value" asks for true, so {"parameter": "isWalking"}
                    // holds while isWalking is set.
                    out.conditions.push_back({p, k.value("value", true)});
                }
        }
        if (t.contains("exitTime")) {
            if (t["exitTime"].is_number() && t["exitTime"].get<float>() >= 0) out.exitTime = t["exitTime"].get<float>();
            else errors.push_back(where + ".exitTime must be a number >= 0"), ok = false;
        }
        if (t.contains("duration")) {
            if (t["duration"].is_number() && t["duration"].get<float>() >= 0) out.duration = t["duration"].get<float>();
            else errors.push_back(where + ".duration must be seconds >= 0"), ok = false;
        }
        if (t.contains("canTransitionToSelf")) {
            if (t["canTransitionToSelf"].is_boolean()) out.canTransitionToSelf = t["canTransitionToSelf"].get<bool>();
            else errors.push_back(where + ".canTransitionToSelf must be a bool"), ok = false;
        }
        // Checked only while ok still holds. A condition with an unknown parameter is not stored,
        // so the list could be empty for that reason alone and this message would be wrong.
        if (ok && out.conditions.empty() && !out.exitTime) {
            errors.push_back(where + ": needs conditions or an exit time, or it would fire every frame");
            ok = false;
        }
        if (ok) c.transitions.push_back(std::move(out));
    }
}

}  // namespace

std::shared_ptr<const AnimatorController> AnimatorController::fromJson(const Json& doc, const std::string& name,
                                                                       std::vector<std::string>& errors) {
    // The caller's list may already hold errors, so success is judged by whether it grew, not by
    // whether it is empty.
    const size_t before = errors.size();
    if (!doc.is_object()) {
        errors.push_back(name + ": expected an object");
        return nullptr;
    }
    auto c = std::make_shared<AnimatorController>();
    c->name = name;
    if (doc.contains("parameters")) readParameters(doc["parameters"], *c, name, errors);
    // A missing "states" is passed as a JSON null, which fails the array test in readStates and
    // gives the same error as a wrong type.
    readStates(doc.contains("states") ? doc["states"] : Json(), *c, name, errors);
    if (doc.contains("transitions")) readTransitions(doc["transitions"], *c, name, errors);
    if (doc.contains("defaultState")) {
        const Json& d = doc["defaultState"];
        // Needs the states read first. When the key is absent the index stays 0, which is valid
        // because a controller with no states never gets past the error check below.
        c->defaultState = d.is_string() ? c->stateIndex(d.get<std::string>()) : -1;
        if (c->defaultState < 0) errors.push_back(name + ": \"defaultState\" must name a state");
    }
    if (errors.size() != before) return nullptr;
    // Gathers the bones of all clips into one set, so a bone animated by several states appears
    // once. States without a clip add nothing.
    for (auto& st : c->states)
        if (st.clip)
            for (auto& [bone, curves] : st.clip->bones) c->boneNames.insert(bone);
    return c;
}

std::shared_ptr<const AnimatorController> AnimatorController::load(const std::string& path) {
    std::string file = path;
    // The length test comes first because size() - 5 would wrap around for a shorter name and
    // compare would throw. "anim/hero" and "anim/hero.json" end up as the same key and share one
    // controller.
    if (file.size() < 5 || file.compare(file.size() - 5, 5, ".json") != 0) file += ".json";
    if (auto it = controllerCache().find(file); it != controllerCache().end()) return it->second;
    std::shared_ptr<const AnimatorController> c;
    if (auto text = Assets::readText(file)) {
        Json doc = files::parseOrDiscarded(*text);
        std::vector<std::string> errors;
        if (doc.is_discarded()) errors.push_back(file + ": not valid JSON");
        else c = fromJson(doc, file, errors);
        for (auto& e : errors) log::error("animation controller " + e);
    } else {
        log::error("animation controller " + file + ": no such asset");
    }
    // Failures are stored too, so a bad file is logged once and later loads return null without
    // reading it again until clearCache.
    controllerCache()[file] = c;
    return c;
}

// Drops only the cache's references. A controller still held elsewhere lives on, while the next
// load of its path reads the file anew and gives a separate object.
void AnimatorController::clearCache() { controllerCache().clear(); }

// Linear search returning the first match, or -1. The readers also call it on the half-filled list
// to detect duplicates.
int AnimatorController::stateIndex(const std::string& stateName) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == stateName) return int(i);
    return -1;
}

int AnimatorController::parameterIndex(const std::string& parameterName) const {
    for (size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].name == parameterName) return int(i);
    return -1;
}

}  // namespace sl
