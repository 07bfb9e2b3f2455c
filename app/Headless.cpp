#include "app/Headless.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "app/Boot.h"
#include "app/ScriptRunner.h"
#include "platform/core/Log.h"
#include "platform/render/FrameRenderer.h"
#include "platform/scene/SceneManager.h"

namespace sl::app {

namespace {
std::string makeTempDataFolder() {
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/sightline-data-XXXXXX";
    std::vector<char> buf(pattern.begin(), pattern.end());
    buf.push_back('\0');
    if (!mkdtemp(buf.data())) return {};
    return buf.data();
}

bool writeDump(const std::string& file, const nlohmann::ordered_json& dump) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out << dump.dump(1) << "\n";
    return bool(out);
}
}  // namespace

int runHeadless(Options o) {
    log::setQuiet(true);
    nlohmann::json script;
    std::string error;
    if (!o.script.empty() && !loadScript(o.script, script, error)) {
        std::fprintf(stderr, "sightline: %s\n", error.c_str());
        return 2;
    }
    if (o.data.empty()) o.data = makeTempDataFolder();

    std::unique_ptr<FrameRenderer> renderer;
    if (!o.screenshot.empty() || (script.is_object() && script.dump().find("\"screenshot\"") != std::string::npos))
        renderer = createOffscreenRenderer(o.width, o.height);

    ScriptRunner runner(renderer.get());
    if (!o.script.empty() && !runner.prepare(script, o, error)) {
        std::fprintf(stderr, "sightline: invalid script: %s\n", error.c_str());
        return 2;
    }
    applyOptions(o);
    if (!loadFirstScene(o)) {
        std::fprintf(stderr, "sightline: the first scene did not load\n");
        return 1;
    }

    int status = 0;
    if (!o.script.empty() && !runner.run(script, error)) {
        std::fprintf(stderr, "sightline: script failed: %s\n", error.c_str());
        status = 1;
    }
    if (status == 0 && o.frames) runner.runFrames(*o.frames);
    if (!o.screenshot.empty() && !runner.screenshot(o.screenshot) && renderer)
        std::fprintf(stderr, "sightline: could not write %s\n", o.screenshot.c_str());
    if (!o.dump.empty()) {
        if (runner.dump()["snapshots"].empty()) runner.addSnapshot("end");
        if (!writeDump(o.dump, runner.dump())) {
            std::fprintf(stderr, "sightline: cannot write dump %s\n", o.dump.c_str());
            status = status ? status : 1;
        }
    }
    SceneManager::shutdown();
    return status;
}

}  // namespace sl::app
