/*
 * Opens the window in dependent steps (SDL, window, context, renderer) and tears them down in
 * reverse. After that the caller pumps events, draws through renderer() and calls present() each
 * frame. Size changes all pass through syncSize, which keeps the input scales, Screen and the
 * renderer in agreement.
 */
#include "platform/window/Window.h"

#include <cstdlib>

#include "platform/input/Input.h"
#include "platform/window/GlContext.h"

namespace sl::window {

std::unique_ptr<Window> Window::open(const std::string& title, int width, int height, std::string& error) {
#if defined(__linux__) && !defined(__ANDROID__)
    // Without these SDL would probe (noisily) and fall back to its offscreen driver.
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY") && !std::getenv("SDL_VIDEODRIVER")) {
        error = "no display (neither DISPLAY nor WAYLAND_DISPLAY is set)";
        return nullptr;
    }
#endif
    // Turns off the mouse events SDL makes from touches, which would repeat each tap.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = std::string("no display (") + SDL_GetError() + ")";
        return nullptr;
    }
    // SDL falls back to a driver with no screen; only someone who asked for it gets it.
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver && !std::getenv("SDL_VIDEODRIVER") && (std::string(driver) == "offscreen" || std::string(driver) == "dummy")) {
        error = std::string("no display (only SDL's ") + driver + " video driver is available)";
        // No Window exists yet to shut SDL down in its destructor, so it is done by hand here.
        SDL_Quit();
        return nullptr;
    }
    // From here on an early return destroys w, and the destructor releases whatever has been made
    // so far.
    std::unique_ptr<Window> w(new Window());
    // Order matters: requestGlContext asks for a depth size of 0, the next call raises it to 24,
    // and both must precede the window's creation, which fixes the pixel format.
    requestGlContext();
    // The renderer draws straight into the window's frame buffer, depth included.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    w->window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                  SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!w->window_) {
        error = std::string("cannot open a window (") + SDL_GetError() + ")";
        return nullptr;
    }
    w->context_ = createGlContext(w->window_, error);
    if (!w->context_) return nullptr;
    int dw = 0, dh = 0;
    SDL_GL_GetDrawableSize(w->window_, &dw, &dh);
    gl::RendererSettings settings;
    settings.drawToWindow = true;
    w->renderer_ = gl::GlRenderer::create(dw, dh, settings, error);
    if (!w->renderer_) return nullptr;
    // Needs the renderer in place, since syncSize resizes it. Until this call the input scales and
    // Screen do not know the window's size.
    w->syncSize();
    return w;
}

// The renderer frees its GL objects while the context is still current; then the context goes,
// then the window it was made for.
Window::~Window() {
    if (context_) SDL_GL_MakeCurrent(window_, context_);
    renderer_.reset();
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

// Window points and drawable pixels are read separately because they differ on high-density
// screens. Screen and the renderer get at least 1 x 1, even when the drawable is empty.
void Window::syncSize() {
    int ww = 0, wh = 0, dw = 0, dh = 0;
    SDL_GetWindowSize(window_, &ww, &wh);
    SDL_GL_GetDrawableSize(window_, &dw, &dh);
    input_.setSizes(ww, wh, dw, dh);
    Screen::width() = std::max(1, dw);
    Screen::height() = std::max(1, dh);
    renderer_->resize(Screen::width(), Screen::height());
}

// Drains the whole queue even after a close request, so Input still gets the remaining events of
// the frame. F11 toggles here and is passed on to Input as well; key repeats are left out of the
// toggle so that holding the key does not flicker.
bool Window::pumpEvents() {
    bool open = true;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (e.type == SDL_QUIT || (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_CLOSE)) open = false;
        else if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) syncSize();
        else if (e.type == SDL_KEYDOWN && e.key.keysym.scancode == SDL_SCANCODE_F11 && !e.key.repeat) toggleFullscreen();
        input_.handle(e);
    }
    return open;
}

void Window::toggleFullscreen() {
    fullscreen_ = !fullscreen_;
    SDL_SetWindowFullscreen(window_, fullscreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    syncSize();
}

// The stored interval starts at -2, so a first request for 0 or 1 reaches SDL. Values above 1 are
// passed on as 1.
void Window::setSwapInterval(int interval) {
    if (interval == swapInterval_) return;
    swapInterval_ = interval;
    SDL_GL_SetSwapInterval(interval > 0 ? 1 : 0);
}

void Window::present() {
    int dw = 0, dh = 0;
    SDL_GL_GetDrawableSize(window_, &dw, &dh);
    renderer_->present(0, dw, dh);
    SDL_GL_SwapWindow(window_);
}

}  // namespace sl::window
