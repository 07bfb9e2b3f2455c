#include "app/web/BrowserLoop.h"

#include <cstdio>
#include <memory>
#include <string>

#include <SDL.h>
#include <emscripten.h>
#include <emscripten/html5.h>

#include "app/Boot.h"
#include "app/FrameStats.h"
#include "app/RenderScaleControl.h"
#include "app/ScriptRunner.h"
#include "app/StatsOverlay.h"
#include "app/autoplay/Autoplay.h"
#include "app/web/BrowserBot.h"
#include "flow/menu.h"
#include "platform/audio/Audio.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/scene/SceneManager.h"
#include "platform/storage/DataFolder.h"
#include "platform/storage/Prefs.h"
#include "platform/window/Window.h"

// Tells the page how many frames the game has shown (its loading screen
// goes, and a test times the load by the second frame).
EM_JS(void, sightline_frame_shown, (double frames), {
    if (typeof window !== 'undefined' && window.sightline) window.sightline.frames = frames;
});

// Tells the page the 3D view's render scale (a test reads it beside the frame rate).
EM_JS(void, sightline_render_scale, (double scale), {
    if (typeof window !== 'undefined' && window.sightline) window.sightline.renderScale = scale;
});

namespace sl::app {

namespace {

struct BrowserGame {
    std::unique_ptr<window::Window> window;
    FrameStats stats;
    StatsOverlay overlay{stats};
    std::unique_ptr<ScriptRunner> runner;  // the bot's, with --autoplay
    std::unique_ptr<BrowserBot> bot;
    Uint64 last = 0;
    bool hidden = false;
    int timedRate = -1;
    long shown = 0;  // frames run  // the frame rate the browser's timer runs at (0: animation frames)
    bool autoScale = true;  // the render scale follows the frame times (no fixed --render-scale)
    RenderScaleControl scaler;
    double lastStartMs = 0, lastBusyMs = 0;  // the previous frame's start and its own work
};

BrowserGame* game = nullptr;

// Pauses a level in play (the pause panel shows when the page comes back).
void pauseForHiding() {
    if (::game::menu* m = ::game::menu::instance.get())
        if (m->isGameStarted && !m->gameOver && !m->GamePaused) {
            m->PauseGame();
            std::printf("the page was hidden: the game is paused\n");
            std::fflush(stdout);
        }
}

EM_BOOL onVisibility(int, const EmscriptenVisibilityChangeEvent* e, void*) {
    if (!game) return EM_FALSE;
    game->hidden = e->hidden;
    if (e->hidden) pauseForHiding();
    SDL_PauseAudio(e->hidden ? 1 : 0);
    // Time spent hidden is no frame time.
    game->last = SDL_GetPerformanceCounter();
    game->lastStartMs = 0;
    return EM_FALSE;
}

// The frame timer follows the game's target: a timer at that rate, or every
// animation frame when there is none.
void followTargetRate() {
    const int rate = Application::targetFrameRate() > 0 ? Application::targetFrameRate() : 0;
    if (rate == game->timedRate) return;
    game->timedRate = rate;
    if (rate > 0) emscripten_set_main_loop_timing(EM_TIMING_SETTIMEOUT, 1000 / rate);
    else emscripten_set_main_loop_timing(EM_TIMING_RAF, 1);
}

void playerFrame(BrowserGame& g) {
    const Uint64 freq = SDL_GetPerformanceFrequency();
    const Uint64 now = SDL_GetPerformanceCounter();
    float dt = float(double(now - g.last) / double(freq));
    g.last = now;
    g.stats.beginFrame();
    SceneManager::frame(dt, [&](Scene& s) {
        g.stats.beginDraw();
        g.window->renderer().draw(s);
        g.stats.endDraw();
    });
    Input::beginFrame();
    g.stats.beginDraw();
    g.window->present();
    g.stats.endDraw();
    g.stats.endFrame(g.window->renderer().drawCalls());
}

void frame(void*) {
    BrowserGame& g = *game;
    if (g.hidden) return;
    // While the bot plays, the page's own touches and keys do not reach the game.
    const Input::State kept = Input::save();
    const bool open = g.window->pumpEvents();
    if (Input::keyDown(Key::F3)) g.overlay.toggle();
    if (g.bot) Input::restore(kept);
    if (!open || Application::quitRequested()) {
        emscripten_cancel_main_loop();
        return;
    }
    // The browser fills the canvas's pixels after the frame returns, so the
    // interval between frames is what shows a fill too slow for the cap.
    const double startMs = emscripten_get_now();
    if (g.autoScale && g.lastStartMs > 0)
        g.window->renderer().setRenderScale(g.scaler.update(float(startMs - g.lastStartMs), float(g.lastBusyMs)));
    g.lastStartMs = startMs;
    g.overlay.setRenderScale(g.window->renderer().renderScale());
    sightline_render_scale(double(g.window->renderer().renderScale()));
    if (g.bot) {
        g.bot->frame(*g.runner);
    } else {
        playerFrame(g);
    }
    g.lastBusyMs = emscripten_get_now() - startMs;
    followTargetRate();
    sightline_frame_shown(double(++g.shown));
}

}  // namespace

int runBrowser(Options o) {
    std::string error;
    double cssWidth = 0, cssHeight = 0;
    emscripten_get_element_css_size("#canvas", &cssWidth, &cssHeight);
    if (cssWidth >= 1 && cssHeight >= 1) {
        o.width = int(cssWidth);
        o.height = int(cssHeight);
    }
    auto g = std::make_unique<BrowserGame>();
    g->window = window::Window::open("Sightline", o.width, o.height, error);
    if (!g->window) {
        std::fprintf(stderr, "sightline: %s\n", error.c_str());
        return 1;
    }
    if (!o.seed) o.seed = std::uint64_t(emscripten_get_now() * 1000.0);
    log::info("seed " + std::to_string(*o.seed));
    Audio::startDevice();
    g->autoScale = o.renderScale.value_or(0.0f) <= 0.0f;
    g->window->renderer().setRenderScale(g->autoScale ? 1.0f : *o.renderScale);
    const int width = Screen::width(), height = Screen::height();
    if (o.autoplay) {
        g->runner = std::make_unique<ScriptRunner>(&g->window->renderer());
        window::Window* win = g->window.get();
        g->runner->setAfterFrame([win] { win->present(); });
        g->runner->setStats(&g->stats);  // the F3 figures of the bot's frames
        o.width = width;
        o.height = height;
        g->bot = BrowserBot::start(o, *g->runner, error);
        if (!g->bot) {
            std::fprintf(stderr, "sightline: %s\n", error.c_str());
            return 1;
        }
    } else {
        applyOptions(o);  // resets Screen to the options; the canvas's size is the truth
        Screen::width() = width;
        Screen::height() = height;
        if (!loadFirstScene(o)) {
            std::fprintf(stderr, "sightline: the first scene did not load\n");
            return 1;
        }
    }
    g->last = SDL_GetPerformanceCounter();
    game = g.release();
    emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, onVisibility);
    // Returns at once; the browser calls frame() from now on.
    emscripten_set_main_loop_arg(frame, nullptr, 0, 0);
    followTargetRate();
    return 0;
}

}  // namespace sl::app
