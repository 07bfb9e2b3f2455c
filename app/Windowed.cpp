#include "app/Windowed.h"

#include <cstdio>

#include <SDL.h>

#include "app/Boot.h"
#include "platform/audio/Audio.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/scene/SceneManager.h"
#include "platform/window/Window.h"

namespace sl::app {

namespace {
// Sleeps until `deadline` (performance-counter ticks): coarse sleeps first,
// then a short spin, so a 40 fps cap lands within a fraction of a millisecond.
void waitUntil(Uint64 deadline) {
    const Uint64 freq = SDL_GetPerformanceFrequency();
    for (;;) {
        Uint64 now = SDL_GetPerformanceCounter();
        if (now >= deadline) return;
        double ms = double(deadline - now) * 1000.0 / double(freq);
        if (ms > 2.0) SDL_Delay(Uint32(ms - 1.5));
    }
}
}  // namespace

int runWindowed(Options o) {
    std::string error;
    auto window = window::Window::open("Sightline", o.width, o.height, error);
    if (!window) {
        std::fprintf(stderr, "sightline: %s; run with --headless (see --help)\n", error.c_str());
        return 1;
    }
    Audio::startDevice();  // only the window build plays sound; headless runs stay silent
    int width = Screen::width, height = Screen::height;
    applyOptions(o);  // resets Screen to the options; the window's size is the truth
    Screen::width = width;
    Screen::height = height;
    if (!loadFirstScene(o)) {
        std::fprintf(stderr, "sightline: the first scene did not load\n");
        SceneManager::shutdown();
        return 1;
    }

    const Uint64 freq = SDL_GetPerformanceFrequency();
    Uint64 last = SDL_GetPerformanceCounter();
    Uint64 nextFrame = last;
    long framesLeft = o.frames.value_or(-1);  // --frames N also ends a windowed run, for smoke tests
    while (!Application::quitRequested && framesLeft != 0 && window->pumpEvents()) {
        if (framesLeft > 0) --framesLeft;
        // A frame-rate target wins over vsync, as on phones; without one, vSyncCount decides.
        bool paced = Application::targetFrameRate > 0;
        window->setSwapInterval(paced ? 0 : Application::vSyncCount);
        Uint64 now = SDL_GetPerformanceCounter();
        float dt = float(double(now - last) / double(freq));
        last = now;
        SceneManager::frame(dt, [&](Scene& s) { window->renderer().draw(s); });
        Input::beginFrame();
        window->present();
        if (paced) {
            Uint64 period = freq / Uint64(Application::targetFrameRate);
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
