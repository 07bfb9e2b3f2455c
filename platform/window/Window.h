// The game's window: an SDL window with an OpenGL context and the renderer
// on it, fed by SDL's events.
//
// Portrait 540 x 960 by default, resizable; F11 toggles fullscreen; closing
// the window ends the loop. Escape (or a phone's Back button) reaches the game
// as Input::keyDown(Key::Escape): the menu reads it there to pause. Screen
// width and height follow the drawable size.
#pragma once

#include <memory>
#include <string>

#include <SDL.h>

#include "platform/render/gl/GlRenderer.h"
#include "platform/window/SdlInput.h"

namespace sl::window {

class Window {
public:
    // nullptr with `error` set when there is no display or no suitable GL.
    static std::unique_ptr<Window> open(const std::string& title, int width, int height, std::string& error);
    ~Window();

    // Feeds this frame's events into Input; false once the window was closed.
    bool pumpEvents();
    // Draws the frame's picture to the screen and swaps buffers.
    void present();
    void toggleFullscreen();
    // 0: no wait for the display's refresh, 1 or more: wait for it.
    void setSwapInterval(int interval);

    gl::GlRenderer& renderer() { return *renderer_; }

private:
    Window() = default;
    void syncSize();

    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    std::unique_ptr<gl::GlRenderer> renderer_;
    SdlInput input_;
    int swapInterval_ = -2;
    bool fullscreen_ = false;
};

}  // namespace sl::window
