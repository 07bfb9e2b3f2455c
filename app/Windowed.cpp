#include "app/Windowed.h"

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <random>
#include <thread>

#include <SDL.h>

#include "app/Boot.h"
#include "app/FrameStats.h"
#include "app/InputRecorder.h"
#include "app/ScriptRunner.h"
#include "app/StateDump.h"
#include "app/autoplay/Autoplay.h"
#include "app/RenderScaleControl.h"
#include "app/StatsOverlay.h"
#include "platform/audio/Audio.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/scene/SceneManager.h"
#include "platform/storage/DataFolder.h"
#include "platform/storage/Prefs.h"
#include "platform/window/Window.h"

namespace sl::app {

namespace {
// Sleeps until `deadline` (performance-counter ticks). The thread sleeps
// through nearly all of the wait (a precise sleep wakes within a tenth of a
// millisecond) and spins only for the last 0.2 ms, so a 40 fps cap costs
// next to no CPU and still lands within a fraction of a millisecond.
void waitUntil(Uint64 deadline) {
    const Uint64 freq = SDL_GetPerformanceFrequency();
    for (;;) {
        Uint64 now = SDL_GetPerformanceCounter();
        if (now >= deadline) return;
        const double ms = double(deadline - now) * 1000.0 / double(freq);
        if (ms > 0.3) std::this_thread::sleep_for(std::chrono::duration<double, std::milli>(ms - 0.2));
    }
}
// Keeps a window at the 40 frames a second of a headless run, whose fixed
// frame time the scripted modes use.
class Pacer {
public:
    void wait() {
        const Uint64 freq = SDL_GetPerformanceFrequency();
        const Uint64 period = Uint64(double(freq) * double(kScriptFrameSeconds));
        const Uint64 now = SDL_GetPerformanceCounter();
        if (next_ == 0 || now > next_ + period) next_ = now;
        next_ += period;
        waitUntil(next_);
    }

private:
    Uint64 next_ = 0;
};

// What the events of one frame did to the input.
RawInput readInput(const Input::State& before) {
    RawInput raw;
    raw.held = Input::pointerHeld();
    raw.pressed = Input::pointerDown();
    raw.released = Input::pointerUp();
    raw.position = Input::pointerPosition();
    raw.space = Input::keyDown(Key::Space);
    raw.escape = Input::keyDown(Key::Escape);
    (void)before;
    return raw;
}

// The bot plays in the window: every frame at the fixed frame time of a
// headless run, shown and paced to 40 a second; the mouse is ignored.
int autoplayWindow(Options o, window::Window& win) {
    ScriptRunner runner(&win.renderer());
    Pacer pacer;
    runner.setAfterFrame([&] {
        win.present();
        pacer.wait();
        const Input::State kept = Input::save();
        if (!win.pumpEvents()) Application::quit();
        Input::restore(kept);
    });
    o.width = Screen::width();
    o.height = Screen::height();
    int status = autoplay::play(o, runner);
    if (!o.dump.empty()) {
        runner.addSnapshot("end");
        if (!writeDump(o.dump, runner.dump())) status = status ? status : 1;
    }
    // A moment on the result for whoever watches.
    for (int i = 0; i < 120 && !Application::quitRequested(); ++i) runner.frame();
    return status;
}

// A person plays and the session's input is written as a headless script:
// the seed, the preferences and save files it started from, then one step a
// frame at the fixed frame time (docs/scripts.md).
int recordWindow(Options o, window::Window& win) {
    if (!o.data.empty()) DataFolder::setRoot(o.data);
    DataFolder::createDirectory("");
    Prefs::reload();
    nlohmann::ordered_json script = autoplay::sessionHeader(o);
    ScriptRunner runner(&win.renderer());
    std::string error;
    o.width = Screen::width();
    o.height = Screen::height();
    if (!runner.prepare(nlohmann::json::parse(script.dump()), o, error)) {
        std::fprintf(stderr, "sightline: %s\n", error.c_str());
        return 1;
    }
    applyOptions(o);
    if (o.width != 540 || o.height != 960)
        std::fprintf(stderr, "sightline: recording at %dx%d: replay it with --size %dx%d\n", o.width, o.height, o.width,
                     o.height);
    if (!loadFirstScene(o)) {
        std::fprintf(stderr, "sightline: the first scene did not load\n");
        return 1;
    }
    script["steps"] = nlohmann::ordered_json::array();
    Pacer pacer;
    runner.setAfterFrame([&] {
        win.present();
        pacer.wait();
    });
    InputRecorder recorder;
    int status = 0;
    while (!Application::quitRequested()) {
        const Input::State before = Input::save();
        const bool open = win.pumpEvents();
        const RawInput raw = readInput(before);
        Input::restore(before);
        if (!open) break;
        const nlohmann::json step = recorder.next(raw);
        if (!runner.runStep(step, error)) {
            std::fprintf(stderr, "sightline: recorded step %s failed: %s\n", step.dump().c_str(), error.c_str());
            status = 1;
            break;
        }
        autoplay::appendStep(script, step);
    }
    if (!autoplay::writeScript(o.record, script)) {
        std::fprintf(stderr, "sightline: cannot write %s\n", o.record.c_str());
        return 1;
    }
    // The state the session ended in, to hold a replay's dump against.
    if (!o.dump.empty()) {
        runner.addSnapshot("end");
        if (!writeDump(o.dump, runner.dump())) {
            std::fprintf(stderr, "sightline: cannot write dump %s\n", o.dump.c_str());
            status = status ? status : 1;
        }
    }
    std::printf("sightline: recorded %ld frames to %s\n", Time::frameCount(), o.record.c_str());
    return status;
}

}  // namespace

int runWindowed(Options o) {
    if (!claimDataFolder(o)) return 1;
    std::string error;
    auto window = window::Window::open("Sightline", o.width, o.height, error);
    if (!window) {
        std::fprintf(stderr, "sightline: %s; run with --headless (see --help)\n", error.c_str());
        return 1;
    }
    if (!o.seed) {
        // Each session plays differently; the logged seed replays it.
        o.seed = (std::uint64_t(std::random_device{}()) << 32) ^ std::uint64_t(SDL_GetPerformanceCounter());
    }
    log::info("seed " + std::to_string(*o.seed) + " (replay with --seed " + std::to_string(*o.seed) + ")");
    Audio::startDevice();  // only the window build plays sound; headless runs stay silent
    // A fixed --render-scale holds everywhere; "auto" (the default) adapts in play.
    const bool autoScale = o.renderScale.value_or(0.0f) <= 0.0f;
    window->renderer().setRenderScale(autoScale ? 1.0f : *o.renderScale);
    if (o.autoplay || !o.record.empty()) {
        const int status = o.autoplay ? autoplayWindow(o, *window) : recordWindow(o, *window);
        SceneManager::shutdown();
        Audio::stopDevice();
        window.reset();
        SDL_Quit();
        return status;
    }
    int width = Screen::width(), height = Screen::height();
    applyOptions(o);  // resets Screen to the options; the window's size is the truth
    Screen::width() = width;
    Screen::height() = height;
    if (!loadFirstScene(o)) {
        std::fprintf(stderr, "sightline: the first scene did not load\n");
        SceneManager::shutdown();
        return 1;
    }

    FrameStats stats;
    StatsOverlay overlay(stats);  // F3 shows and hides it
    RenderScaleControl scaler;
    long framesRun = 0;

    const Uint64 freq = SDL_GetPerformanceFrequency();
    Uint64 last = SDL_GetPerformanceCounter();
    Uint64 nextFrame = last;
    long framesLeft = o.frames.value_or(-1);  // --frames N also ends a windowed run, for smoke tests
    while (!Application::quitRequested() && framesLeft != 0 && window->pumpEvents()) {
        if (framesLeft > 0) --framesLeft;
        // A frame-rate target wins over vsync, as on phones; without one, vSyncCount decides.
        bool paced = Application::targetFrameRate() > 0;
        window->setSwapInterval(paced ? 0 : Application::vSyncCount());
        Uint64 now = SDL_GetPerformanceCounter();
        float dt = float(double(now - last) / double(freq));
        last = now;
        if (Input::keyDown(Key::F3)) overlay.toggle();
        // The last frame's interval (with the wait for the cap) and its own work.
        if (autoScale && framesRun++ > 0)
            window->renderer().setRenderScale(scaler.update(dt * 1000.0f, float(stats.last().frameMs)));
        overlay.setRenderScale(window->renderer().renderScale());
        stats.beginFrame();
        SceneManager::frame(dt, [&](Scene& s) {
            stats.beginDraw();
            window->renderer().draw(s);
            stats.endDraw();
        });
        Input::beginFrame();
        stats.beginDraw();  // the swap is drawing time too (the GL driver finishes the frame there)
        window->present();
        stats.endDraw();
        stats.endFrame(window->renderer().drawCalls());
        if (paced) {
            Uint64 period = freq / Uint64(Application::targetFrameRate());
            nextFrame += period;
            Uint64 after = SDL_GetPerformanceCounter();
            // Fell far behind (a stall, a drag of the window): do not try to catch up.
            if (after > nextFrame + period) nextFrame = after;
            waitUntil(nextFrame);
        } else {
            nextFrame = SDL_GetPerformanceCounter();
        }
    }
    SceneManager::shutdown();
    Audio::stopDevice();
    window.reset();
    SDL_Quit();
    return 0;
}

}  // namespace sl::app
