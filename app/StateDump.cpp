/*
 * Turns the running game's state into one JSON value for tests and tools. snapshot reads the
 * clock, walks the scene's objects with their components, then adds the registered classes'
 * statics, the preferences and the data folder's file list. It builds ordered JSON, so members
 * stay in the order they are assigned here, and writeDump prints them in that order.
 */
#include "app/StateDump.h"

#include <fstream>

#include "app/OutputFile.h"
#include "platform/core/Time.h"
#include "platform/scene/Component.h"
#include "platform/scene/Scene.h"
#include "platform/storage/DataFolder.h"
#include "platform/storage/Prefs.h"

namespace sl::app {

using OJ = nlohmann::ordered_json;

nlohmann::ordered_json snapshot(const Scene& scene, const std::string& label) {
    OJ s = OJ::object();
    s["label"] = label;
    s["frame"] = Time::frameCount();
    s["game_time"] = Time::time();
    s["time_scale"] = Time::timeScale();
    OJ objects = OJ::array();
    for (GameObject* o : scene.objectsInOrder()) {
        OJ jo = OJ::object();
        jo["path"] = o->path();
        jo["name"] = o->name;
        jo["active"] = o->activeSelf();
        jo["active_in_hierarchy"] = o->activeInHierarchy();
        jo["tag"] = o->tag;
        jo["layer"] = o->layerName();
        Vec3 p = o->transform().position();
        jo["position"] = {p.x, p.y, p.z};
        Vec3 e = o->transform().eulerAngles();
        jo["rotation"] = {e.x, e.y, e.z};
        OJ comps = OJ::array();
        for (auto& c : o->components()) {
            OJ jc = OJ::object();
            jc["type"] = c->classInfo().name;
            jc["enabled"] = c->enabled();
            OJ fields = OJ::object();
            // The value is printed and parsed again so that it becomes ordered JSON like the rest
            // of the tree.
            for (auto& f : c->classInfo().fields) fields[f.name] = OJ::parse(f.get(*c).dump());
            jc["fields"] = std::move(fields);
            comps.push_back(std::move(jc));
        }
        jo["components"] = std::move(comps);
        objects.push_back(std::move(jo));
    }
    s["objects"] = std::move(objects);
    OJ statics = OJ::object();
    // Statics belong to classes, so they are gathered from the registry, including classes with no
    // component in this scene.
    for (const ClassInfo* info : Registry::get().all())
        for (auto& st : info->statics) statics[info->name + "." + st.name] = OJ::parse(st.get().dump());
    s["statics"] = std::move(statics);
    OJ prefs = OJ::object();
    for (auto& [k, v] : Prefs::all()) prefs[k] = v;
    s["prefs"] = std::move(prefs);
    s["files"] = DataFolder::listFiles();
    return s;
}

bool writeDump(const std::string& file, const nlohmann::ordered_json& dump) { return writeOutputFile(file, dump.dump(1) + "\n"); }

}  // namespace sl::app
