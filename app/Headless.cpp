#include "app/Headless.h"

#include <cstdio>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "app/Boot.h"
#include "app/FrameStats.h"
#include "app/Overhead.h"
#include "app/ScriptRunner.h"
#include "app/StateDump.h"
#include "app/autoplay/Autoplay.h"
#include "platform/core/Log.h"
#include "platform/render/FrameRenderer.h"
#include "platform/scene/SceneManager.h"
#include "platform/window/OffscreenRenderer.h"

namespace sl::app {

namespace {
std::string makeTempDataFolder() {
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/sightline-data-XXXXXX";
    std::vector<char> buf(pattern.begin(), pattern.end());
    // mkdtemp() writes the final name over the X characters, so it needs a writable buffer with
    // its own terminating zero.
    buf.push_back('\0');
    if (!mkdtemp(buf.data())) return {};
    return buf.data();
}

struct TempDataFolder {
    std::string path;
    ~TempDataFolder() {
        // Passing an error_code keeps a failed removal from throwing out of the destructor.
        std::error_code ec;
        if (!path.empty()) std::filesystem::remove_all(path, ec);
    }
};

// The script's settings, the first scene, the steps and --frames; the exit status.
int playScript(Options& o, const nlohmann::json& script, const CheckedScript& checked, ScriptRunner& runner) {
    std::string error;
    if (!o.script.empty() && !runner.prepare(script, o, error)) {
        std::fprintf(stderr, "sightline: invalid script: %s\n", error.c_str());
        return 2;
    }
    applyOptions(o);
    if (!loadFirstScene(o)) {
        std::fprintf(stderr, "sightline: the first scene did not load\n");
        return 1;
    }
    if (!o.script.empty() && !runner.run(script, checked, error)) {
        std::fprintf(stderr, "sightline: script failed: %s\n", error.c_str());
        return 1;
    }
    if (o.frames && !runner.runFrames(*o.frames)) {
        std::fprintf(stderr, "sightline: %s\n", runner.limitMessage().c_str());
        return 1;
    }
    return 0;
}

}  // namespace

long maxFramesOf(const Options& o) { return std::lround(o.maxMinutes * 60.0 / kScriptFrameSeconds); }

std::string maxMinutesText(const Options& o) {
    char text[64];
    std::snprintf(text, sizeof text, "--max-minutes %g of game time", o.maxMinutes);
    return text;
}

int runHeadless(Options o) {
    nlohmann::json script;
    CheckedScript checked;
    std::string error;
    if (!o.script.empty() && !loadScript(o.script, script, error)) {
        std::fprintf(stderr, "sightline: %s\n", error.c_str());
        return 2;
    }
    if (!o.script.empty() && !checkScript(script, checked, error)) {
        std::fprintf(stderr, "sightline: invalid script %s: %s\n", o.script.c_str(), error.c_str());
        return 2;
    }
    // A run without --data plays in a folder of its own, gone when the run ends.
    TempDataFolder temp;
    if (o.data.empty()) {
        o.data = temp.path = makeTempDataFolder();
        // Never fall back to the player's own data folder: a test run would
        // overwrite their progress.
        if (o.data.empty()) {
            std::fprintf(stderr, "sightline: cannot make a temporary data folder (TMPDIR=%s); give one with --data DIR\n",
                         std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "");
            return 1;
        }
    }
    if (!claimDataFolder(o)) return 1;

    std::unique_ptr<FrameRenderer> renderer;
    if (!o.screenshot.empty() || checked.takesScreenshots)
        renderer = createOffscreenRenderer(o.width, o.height);
    // Headless pictures are drawn at full resolution unless a fixed scale is asked for.
    if (renderer && o.renderScale.value_or(0.0f) > 0.0f)
        if (gl::GlRenderer* gl = window::glRendererOf(*renderer)) gl->setRenderScale(*o.renderScale);

    ScriptRunner runner(renderer.get());
    FrameStats stats;
    if (o.stats) runner.setStats(&stats);
    // Every run ends within --max-minutes of game time (the bot's levels
    // count their own; its lead script and a plain script count here).
    if (!o.autoplay) runner.limitFrames(maxFramesOf(o), maxMinutesText(o));
    int status = o.autoplay ? autoplay::play(o, runner) : playScript(o, script, checked, runner);
    runner.limitFrames(-1, "");
    if (!SceneManager::activeScene()) return status;  // it never started
    if (o.overhead) {
        useOverheadCamera(*SceneManager::activeScene());
        runner.runFrames(1);
    }
    if (!o.screenshot.empty() && !runner.screenshot(o.screenshot) && renderer) {
        std::fprintf(stderr, "sightline: could not write %s\n", o.screenshot.c_str());
        status = status ? status : 1;
    }
    if (!o.dump.empty()) {
        if (runner.dump()["snapshots"].empty()) runner.addSnapshot("end");
        if (!writeDump(o.dump, runner.dump())) {
            std::fprintf(stderr, "sightline: cannot write dump %s\n", o.dump.c_str());
            status = status ? status : 1;
        }
    }
    if (o.stats) std::fputs(stats.report().c_str(), stdout);
    SceneManager::shutdown();
    return status;
}

}  // namespace sl::app
