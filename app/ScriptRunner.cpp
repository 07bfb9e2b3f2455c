/*
 * Turns script steps into pointer, stick and key input, direct changes to scene components, and
 * fixed-length frames. A script is loaded, its settings are applied by prepare(), and run() hands
 * its steps one by one to step(), which picks the branch by the kind checkScript found. Whatever
 * needs time to pass goes through frame(), where drawing, statistics and the after-frame callback
 * meet. The stick and the frame limit are state that outlives a single step, and snapshots and
 * screenshot records gather in one dump.
 */
#include "app/ScriptRunner.h"

#include <cmath>
#include <fstream>
#include <sstream>

#include "app/FrameStats.h"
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
#include "platform/storage/Files.h"
#include "platform/storage/Prefs.h"

namespace sl::app {

using nlohmann::json;

// Checks only the outline, an object with a "steps" array; the members and steps are left to
// checkScript. `out` already holds the document when that outline check fails.
bool loadScript(const std::string& file, json& out, std::string& error) {
    auto doc = files::readJson(file, error);
    if (!doc) {
        error = "script " + error;
        return false;
    }
    out = std::move(*doc);
    if (!out.is_object() || !out.contains("steps") || !out["steps"].is_array()) {
        error = "script " + file + " needs an object with a \"steps\" array";
        return false;
    }
    return true;
}

// Values in the script replace those already in the options. A failure part way leaves the earlier
// settings applied and the earlier files written.
bool ScriptRunner::prepare(const json& script, Options& o, std::string& error) {
    if (script.contains("lang")) {
        if (!script["lang"].is_string()) return error = "\"lang\" must be a string", false;
        o.lang = script["lang"];
    }
    if (script.contains("seed")) {
        if (!script["seed"].is_number_unsigned()) return error = "\"seed\" must be a non-negative integer", false;
        o.seed = script["seed"].get<unsigned long long>();
    }
    // A run without a seed from either source still gets a fixed one, so that it can be repeated.
    if (!o.seed) o.seed = 1;
    if (script.contains("scene")) {
        if (!script["scene"].is_string()) return error = "\"scene\" must be an address string", false;
        o.scene = script["scene"];
    }
    // The root moves first, so that the files and preferences below are written with this run's
    // data folder in force.
    if (!o.data.empty()) DataFolder::setRoot(o.data);
    if (script.contains("files")) {
        if (!script["files"].is_object()) return error = "\"files\" must be an object", false;
        for (auto& [rel, content] : script["files"].items()) {
            // A string is written as it stands; other JSON is written as text indented by 4, so a
            // script can hold a data file as a plain object.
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

// The count restarts here, so the limit covers frames from this call on and not those already run.
// Twenty minutes of game time are 20 × 60 × 40 = 48000 frames.
void ScriptRunner::limitFrames(long frames, std::string why) {
    framesRun_ = 0;
    limit_ = frames;
    limitWhy_ = "the run reached " + why;
}

// A step feeds its input before calling this, and the scene's frame runs before
// Input::beginFrame() starts the next round of input. The callback comes last, so input it feeds
// belongs to the following frame. Without a renderer the simulation runs the same and nothing is
// drawn.
void ScriptRunner::frame() {
    ++framesRun_;
    if (stats_) stats_->beginFrame();
    SceneManager::frame(kScriptFrameSeconds, [this](Scene& s) {
        if (!renderer_) return;
        if (stats_) stats_->beginDraw();
        renderer_->draw(s);
        if (stats_) stats_->endDraw();
    });
    Input::beginFrame();
    if (stats_) stats_->endFrame(renderer_ ? renderer_->drawCalls() : 0);
    if (afterFrame_) afterFrame_();
}

// The limit is tested before each frame, so a count of 0 succeeds even when the limit is already
// reached.
bool ScriptRunner::runFrames(long count) {
    for (long i = 0; i < count; ++i) {
        if (limitReached()) return false;
        frame();
    }
    return true;
}

void ScriptRunner::addSnapshot(const std::string& label) {
    if (Scene* s = SceneManager::activeScene()) dump_["snapshots"].push_back(snapshot(*s, label));
}

// False means either no renderer or a failed write; the screenshot step tells the two apart by
// looking at renderer_. The "screenshots" list enters the dump with the first picture that
// succeeds.
bool ScriptRunner::screenshot(const std::string& path) {
    if (!renderer_) {
        log::warning("no renderer: screenshot " + path + " skipped");
        return false;
    }
    if (!renderer_->screenshot(path)) return false;
    if (!dump_.contains("screenshots")) dump_["screenshots"] = nlohmann::ordered_json::array();
    dump_["screenshots"].push_back({{"file", path}, {"frame", Time::frameCount()}});
    return true;
}

// A deflection longer than 1 keeps its direction only: (3, 4) becomes (0.6, 0.8). The first call
// presses the pointer at the stick's centre, which is (270, 336) on a 540 x 960 screen; later
// calls just move it, so the direction can change without the finger lifting.
void ScriptRunner::holdStick(Vec2 d) {
    if (glm::length(d) > 1.0f) d = glm::normalize(d);
    Vec2 centre(float(Screen::width()) * 0.5f, float(Screen::height()) * 0.35f);
    if (!stickDown_) {
        Input::feedPointer(true, centre);
        stickDown_ = true;
    }
    // The deflection is given directly as well as through the pointer's position, so
    // releaseStick() has to clear both.
    Input::scriptedStick() = d;
    Input::feedPointerMove(centre + d * Input::stickRadiusPixels());
}

// Lifts the finger where it last was, and drops the scripted deflection so that it does not
// outlast the touch.
void ScriptRunner::releaseStick() {
    if (!stickDown_) return;
    Input::feedPointer(false, Input::pointerPosition());
    Input::scriptedStick().reset();
    stickDown_ = false;
}

// The stick stays held when the step ends. Two joystick steps in a row are therefore one touch,
// and the next frames or seconds step without "joystick" lifts it.
bool ScriptRunner::runFramesWithStick(long count, const json& s, std::string& error) {
    if (s.contains("joystick")) {
        const json& j = s["joystick"];
        if (!j.is_array() || j.size() != 2 || !j[0].is_number() || !j[1].is_number())
            return error = "\"joystick\" must be [h, v]", false;
        holdStick(Vec2(j[0].get<float>(), j[1].get<float>()));
    } else {
        releaseStick();
    }
    if (!runFrames(count)) return error = limitWhy_, false;
    return true;
}

// `checked` must come from checkScript on this same script, because kinds and steps are paired by
// index.
bool ScriptRunner::run(const json& script, const CheckedScript& checked, std::string& error) {
    const json& steps = script["steps"];
    for (size_t i = 0; i < steps.size() && i < checked.kinds.size(); ++i) {
        if (!step(steps[i], checked.kinds[i], error)) {
            error = "step " + std::to_string(i) + ": " + error;
            return false;
        }
    }
    releaseStick();
    return true;
}

namespace {
// Numbers match within 1e-4 of the expected value, and within 1e-4 flat when that value is below 1
// in size: 1000 allows 0.1, and 0.5 allows 0.0001. Arrays of equal length compare element by
// element under the same rule; other JSON must be equal exactly.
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
    // A selection that names a component looks at that one only. Otherwise the object's components
    // are tried in order and the first with the name wins.
    if (s.component) return has(s.component) ? s.component : nullptr;
    for (auto& c : s.object->components())
        if (has(c.get())) return c.get();
    return nullptr;
}
}  // namespace

// Wraps the step in a one-step script, so it passes the same checks as a step from a file.
bool ScriptRunner::runStep(const json& s, std::string& error) {
    CheckedScript checked;
    if (!checkScript(json{{"steps", json::array({s})}}, checked, error)) return false;
    return step(s, checked.kinds[0], error);
}

// Relies on the step having passed checkScript: several branches read required members without
// testing them again. Pointer, key and tap steps run their own frames, while place, call, set,
// dump and screenshot run none and act on the scene as it stands between frames.
bool ScriptRunner::step(const json& s, StepKind kind, std::string& error) {
    Scene* scene = SceneManager::activeScene();
    if (!scene) return error = "no scene is running", false;

    if (kind == StepKind::Frames || kind == StepKind::Seconds) {
        long count = 0;
        if (kind == StepKind::Frames) {
            count = s["frames"].get<long>();
        } else {
            // Rounds to the nearest frame: 1.5 s gives 60 frames, and 0.01 s gives none. The cap
            // bounds the value before it becomes an integer.
            count = std::lround(std::min(s["seconds"].get<double>(), kMaxScriptSeconds) / kScriptFrameSeconds);
        }
        return runFramesWithStick(count, s, error);
    }
    if (kind == StepKind::Pointer) {
        // The stick and this step share the one pointer, so the stick's touch has to end first.
        releaseStick();
        std::string what = s["pointer"].is_string() ? s["pointer"].get<std::string>() : "";
        if (what != "down" && what != "up") return error = "\"pointer\" must be \"down\" or \"up\"", false;
        Vec2 at(float(Screen::width()) * 0.5f, float(Screen::height()) * 0.5f);
        if (s.contains("at")) {
            const json& a = s["at"];
            if (!a.is_array() || a.size() != 2 || !a[0].is_number() || !a[1].is_number())
                return error = "\"at\" must be [x, y]", false;
            at = {a[0].get<float>(), a[1].get<float>()};
        }
        // Tested before any input is fed, so a step refused by the limit leaves the pointer as it
        // was.
        if (limitReached()) return error = limitWhy_, false;
        // A "down" while the pointer is held is a move, not a second press. A drag is thus written
        // as "down" at one point, "down" at another, then "up".
        if (what == "down" && Input::pointerHeld()) Input::feedPointerMove(at);
        else Input::feedPointer(what == "down", at);
        frame();
        return true;
    }
    if (kind == StepKind::Key) {
        std::string k = s["key"].is_string() ? s["key"].get<std::string>() : "";
        Key key;
        if (k == "space") key = Key::Space;
        else if (k == "escape") key = Key::Escape;
        else return error = "unknown key '" + k + "' (space, escape)", false;
        // The key is down for one frame; its release is fed after that frame and so belongs to the
        // next one.
        Input::feedKey(key, true);
        frame();
        Input::feedKey(key, false);
        return true;
    }
    Selection sel;
    if (kind == StepKind::Tap) {
        releaseStick();
        if (!select(*scene, s["tap"], sel, error)) return false;
        // The lookup from an object to its point on the screen is a function that may not be set,
        // and it gives no point for an object that cannot be tapped.
        if (!Input::screenPointOf()) return error = "this build has no interface to tap", false;
        auto at = Input::screenPointOf()(*sel.object);
        if (!at) return error = "'" + sel.object->path() + "' is not a visible button", false;
        // Press and release each get a frame, so the release has been through a frame when the
        // next step begins.
        Input::feedPointer(true, *at);
        frame();
        Input::feedPointer(false, *at);
        frame();
        return true;
    }
    if (kind == StepKind::Place) {
        if (!select(*scene, s["place"], sel, error)) return false;
        const json& p = s["position"];
        sel.object->transform().setPosition({p[0].get<float>(), p[1].get<float>(), p[2].get<float>()});
        return true;
    }
    if (kind == StepKind::Call) {
        if (!select(*scene, s["call"], sel, error)) return false;
        std::string op = s.value("operation", std::string());
        // The lookup repeated below cannot give null, since componentWith() returns only a
        // component that has the operation.
        Component* c = componentWith(sel, op, true);
        if (!c) return error = "'" + sel.object->path() + "' has no operation '" + op + "'", false;
        json args = s.value("args", json::array());
        const OperationInfo* info = c->classInfo().operation(op);
        if (!info->call(*c, args, error)) return error = c->classInfo().name + "." + op + ": " + error, false;
        return true;
    }
    if (kind == StepKind::Set) {
        if (!select(*scene, s["set"], sel, error)) return false;
        std::string field = s.value("field", std::string());
        Component* c = componentWith(sel, field, false);
        if (!c) return error = "'" + sel.object->path() + "' has no field '" + field + "'", false;
        if (!s.contains("value")) return error = "\"set\" needs a \"value\"", false;
        if (!c->classInfo().field(field)->set(*c, s["value"], RefContext{}, error))
            return error = c->classInfo().name + "." + field + ": " + error, false;
        return true;
    }
    if (kind == StepKind::Until) {
        std::string field = s.value("field", std::string());
        if (!s.contains("equals")) return error = "\"until\" needs \"equals\"", false;
        double maxSeconds = std::min(s.value("max_seconds", 10.0), kMaxScriptSeconds);
        long maxFrames = std::lround(maxSeconds / kScriptFrameSeconds);
        json last;
        // Checks once before the first frame and once after each: the default 10 s means 400
        // frames and 401 checks. A condition that already holds takes no frame at all.
        for (long f = 0; f <= maxFrames; ++f) {
            // Fetched anew each time, because a frame may change the running scene. A missing
            // scene, object or component is not a failure here: the wait goes on until it appears
            // or the time is up.
            scene = SceneManager::activeScene();
            std::string selError;
            if (scene && select(*scene, s["until"], sel, selError)) {
                if (Component* c = componentWith(sel, field, false)) {
                    last = c->classInfo().field(field)->get(*c);
                    if (fieldEquals(last, s["equals"])) return true;
                }
            }
            if (f < maxFrames) {
                if (limitReached()) return error = limitWhy_, false;
                frame();
            }
        }
        // The last value read goes into the message; "none" also stands for a field that was never
        // found.
        error = "until " + s["until"].dump() + "." + field + " == " + s["equals"].dump() + " not reached in " +
                std::to_string(maxSeconds) + " s (last value " + (last.is_null() ? "none" : last.dump()) + ")";
        return false;
    }
    if (kind == StepKind::Dump) {
        addSnapshot(s["dump"].is_string() ? s["dump"].get<std::string>() : s["dump"].dump());
        return true;
    }
    if (kind == StepKind::Screenshot) {
        if (!s["screenshot"].is_string()) return error = "\"screenshot\" must be a file name", false;
        const std::string file = s["screenshot"].get<std::string>();
        // Without a renderer pictures are skipped by design; with one, a file
        // that cannot be written is a failure, not a silent success.
        if (!screenshot(file) && renderer_) return error = "could not write screenshot " + file, false;
        return true;
    }
    // Reached only by a kind that is in the step table but has no branch above.
    return error = std::string("step kind ") + stepKindName(kind) + " has no runner", false;
}

}  // namespace sl::app
