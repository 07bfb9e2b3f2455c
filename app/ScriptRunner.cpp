#include "app/ScriptRunner.h"

#include <cmath>
#include <fstream>
#include <sstream>

#include "app/Selector.h"
#include "app/StateDump.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/render/FrameRenderer.h"
#include "platform/scene/Component.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"
#include "platform/storage/DataFolder.h"
#include "platform/storage/Prefs.h"

namespace sl::app {

using nlohmann::json;

bool loadScript(const std::string& file, json& out, std::string& error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = "cannot read script " + file;
        return false;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    out = json::parse(ss.str(), nullptr, false);
    if (out.is_discarded()) {
        error = "script " + file + " is not valid JSON";
        return false;
    }
    if (!out.is_object() || !out.contains("steps") || !out["steps"].is_array()) {
        error = "script " + file + " needs an object with a \"steps\" array";
        return false;
    }
    return true;
}

bool ScriptRunner::prepare(const json& script, Options& o, std::string& error) {
    if (script.contains("lang")) {
        if (!script["lang"].is_string()) return error = "\"lang\" must be a string", false;
        o.lang = script["lang"];
    }
    if (script.contains("seed")) {
        if (!script["seed"].is_number_unsigned()) return error = "\"seed\" must be a non-negative integer", false;
        o.seed = script["seed"].get<unsigned long long>();
    }
    if (!o.seed) o.seed = 1;
    if (script.contains("scene")) {
        if (!script["scene"].is_string()) return error = "\"scene\" must be an address string", false;
        o.scene = script["scene"];
    }
    if (!o.data.empty()) DataFolder::setRoot(o.data);
    if (script.contains("files")) {
        if (!script["files"].is_object()) return error = "\"files\" must be an object", false;
        for (auto& [rel, content] : script["files"].items()) {
            std::string text = content.is_string() ? content.get<std::string>() : content.dump(4);
            if (!DataFolder::writeTextAtomic(rel, text)) return error = "cannot write data file '" + rel + "'", false;
        }
    }
    if (script.contains("prefs")) {
        if (!script["prefs"].is_object()) return error = "\"prefs\" must be an object", false;
        Prefs::reload();
        for (auto& [k, v] : script["prefs"].items()) {
            if (!v.is_number_integer()) return error = "pref '" + k + "' must be an integer", false;
            Prefs::setInt(k, v.get<int>());
        }
    }
    return true;
}

void ScriptRunner::frame() {
    SceneManager::frame(kScriptFrameSeconds, [this](Scene& s) {
        if (renderer_) renderer_->draw(s);
    });
    Input::beginFrame();
}

void ScriptRunner::runFrames(long count) {
    for (long i = 0; i < count; ++i) frame();
}

void ScriptRunner::addSnapshot(const std::string& label) {
    if (Scene* s = SceneManager::activeScene()) dump_["snapshots"].push_back(snapshot(*s, label));
}

bool ScriptRunner::screenshot(const std::string& path) {
    if (!renderer_) {
        log::warning("no renderer: screenshot " + path + " skipped");
        return false;
    }
    if (!renderer_->screenshot(path)) return false;
    if (!dump_.contains("screenshots")) dump_["screenshots"] = nlohmann::ordered_json::array();
    dump_["screenshots"].push_back({{"file", path}, {"frame", Time::frameCount}});
    return true;
}

void ScriptRunner::liftStick() {
    if (!stickDown_) return;
    Input::feedPointer(false, Input::pointerPosition());
    Input::scriptedStick.reset();
    stickDown_ = false;
}

bool ScriptRunner::runFramesWithStick(long count, const json& s, std::string& error) {
    if (s.contains("joystick")) {
        const json& j = s["joystick"];
        if (!j.is_array() || j.size() != 2 || !j[0].is_number() || !j[1].is_number())
            return error = "\"joystick\" must be [h, v]", false;
        Vec2 d(j[0].get<float>(), j[1].get<float>());
        if (glm::length(d) > 1.0f) d = glm::normalize(d);
        Vec2 centre(Screen::width * 0.5f, Screen::height * 0.35f);
        if (!stickDown_) {
            Input::feedPointer(true, centre);
            stickDown_ = true;
        }
        Input::scriptedStick = d;
        Input::feedPointerMove(centre + d * Input::stickRadiusPixels);
    } else {
        liftStick();
    }
    for (long i = 0; i < count; ++i) frame();
    return true;
}

bool ScriptRunner::run(const json& script, std::string& error) {
    const json& steps = script["steps"];
    for (size_t i = 0; i < steps.size(); ++i) {
        if (!step(steps[i], i, error)) {
            error = "step " + std::to_string(i) + ": " + error;
            return false;
        }
    }
    liftStick();
    return true;
}

namespace {
bool fieldEquals(const json& actual, const json& expected) {
    if (actual.is_number() && expected.is_number())
        return std::fabs(actual.get<double>() - expected.get<double>()) <= 1e-4 * std::max(1.0, std::fabs(expected.get<double>()));
    if (actual.is_array() && expected.is_array() && actual.size() == expected.size()) {
        for (size_t i = 0; i < actual.size(); ++i)
            if (!fieldEquals(actual[i], expected[i])) return false;
        return true;
    }
    return actual == expected;
}

// The component of a selection that has `field` (or `operation`).
Component* componentWith(const Selection& s, const std::string& name, bool operation) {
    auto has = [&](Component* c) {
        return operation ? c->classInfo().operation(name) != nullptr : c->classInfo().field(name) != nullptr;
    };
    if (s.component) return has(s.component) ? s.component : nullptr;
    for (auto& c : s.object->components())
        if (has(c.get())) return c.get();
    return nullptr;
}
}  // namespace

bool ScriptRunner::step(const json& s, size_t, std::string& error) {
    if (!s.is_object()) return error = "a step must be an object", false;
    Scene* scene = SceneManager::activeScene();
    if (!scene) return error = "no scene is running", false;

    if (s.contains("frames") || s.contains("seconds")) {
        long count = 0;
        if (s.contains("frames")) {
            if (!s["frames"].is_number_unsigned()) return error = "\"frames\" must be a non-negative integer", false;
            count = s["frames"].get<long>();
        } else {
            if (!s["seconds"].is_number() || s["seconds"].get<double>() < 0) return error = "\"seconds\" must be >= 0", false;
            count = std::lround(s["seconds"].get<double>() / kScriptFrameSeconds);
        }
        return runFramesWithStick(count, s, error);
    }
    if (s.contains("pointer")) {
        liftStick();
        std::string what = s["pointer"].is_string() ? s["pointer"].get<std::string>() : "";
        if (what != "down" && what != "up") return error = "\"pointer\" must be \"down\" or \"up\"", false;
        Vec2 at(Screen::width * 0.5f, Screen::height * 0.5f);
        if (s.contains("at")) {
            const json& a = s["at"];
            if (!a.is_array() || a.size() != 2 || !a[0].is_number() || !a[1].is_number())
                return error = "\"at\" must be [x, y]", false;
            at = {a[0].get<float>(), a[1].get<float>()};
        }
        if (what == "down" && Input::pointerHeld()) Input::feedPointerMove(at);
        else Input::feedPointer(what == "down", at);
        frame();
        return true;
    }
    if (s.contains("key")) {
        std::string k = s["key"].is_string() ? s["key"].get<std::string>() : "";
        Key key;
        if (k == "space") key = Key::Space;
        else if (k == "escape") key = Key::Escape;
        else return error = "unknown key '" + k + "' (space, escape)", false;
        Input::feedKey(key, true);
        frame();
        Input::feedKey(key, false);
        return true;
    }
    Selection sel;
    if (s.contains("tap")) {
        liftStick();
        if (!select(*scene, s["tap"], sel, error)) return false;
        if (!Input::screenPointOf) return error = "this build has no interface to tap", false;
        auto at = Input::screenPointOf(*sel.object);
        if (!at) return error = "'" + sel.object->path() + "' is not a visible button", false;
        Input::feedPointer(true, *at);
        frame();
        Input::feedPointer(false, *at);
        frame();
        return true;
    }
    if (s.contains("call")) {
        if (!select(*scene, s["call"], sel, error)) return false;
        std::string op = s.value("operation", std::string());
        Component* c = componentWith(sel, op, true);
        if (!c) return error = "'" + sel.object->path() + "' has no operation '" + op + "'", false;
        json args = s.value("args", json::array());
        const OperationInfo* info = c->classInfo().operation(op);
        if (!info->call(*c, args, error)) return error = c->classInfo().name + "." + op + ": " + error, false;
        return true;
    }
    if (s.contains("set")) {
        if (!select(*scene, s["set"], sel, error)) return false;
        std::string field = s.value("field", std::string());
        Component* c = componentWith(sel, field, false);
        if (!c) return error = "'" + sel.object->path() + "' has no field '" + field + "'", false;
        if (!s.contains("value")) return error = "\"set\" needs a \"value\"", false;
        if (!c->classInfo().field(field)->set(*c, s["value"], RefContext{}, error))
            return error = c->classInfo().name + "." + field + ": " + error, false;
        return true;
    }
    if (s.contains("until")) {
        std::string field = s.value("field", std::string());
        if (!s.contains("equals")) return error = "\"until\" needs \"equals\"", false;
        double maxSeconds = s.value("max_seconds", 10.0);
        long maxFrames = std::lround(maxSeconds / kScriptFrameSeconds);
        json last;
        for (long f = 0; f <= maxFrames; ++f) {
            scene = SceneManager::activeScene();
            std::string selError;
            if (scene && select(*scene, s["until"], sel, selError)) {
                if (Component* c = componentWith(sel, field, false)) {
                    last = c->classInfo().field(field)->get(*c);
                    if (fieldEquals(last, s["equals"])) return true;
                }
            }
            if (f < maxFrames) frame();
        }
        error = "until " + s["until"].dump() + "." + field + " == " + s["equals"].dump() + " not reached in " +
                std::to_string(maxSeconds) + " s (last value " + (last.is_null() ? "none" : last.dump()) + ")";
        return false;
    }
    if (s.contains("dump")) {
        addSnapshot(s["dump"].is_string() ? s["dump"].get<std::string>() : s["dump"].dump());
        return true;
    }
    if (s.contains("screenshot")) {
        if (!s["screenshot"].is_string()) return error = "\"screenshot\" must be a file name", false;
        screenshot(s["screenshot"].get<std::string>());
        return true;
    }
    return error = "unknown step " + s.dump(), false;
}

}  // namespace sl::app
