#pragma once
// The game's window: SDL2 video, one resizable window and an OpenGL 3.3 core context, loaded
// through libepoxy. Construction fails with DisplayUnavailable when there is no display to open
// a window on, and with std::runtime_error when the display offers no OpenGL 3.3 core context.
#include <SDL.h>

#include <stdexcept>
#include <string>

#include "desktop/loop/PlayOptions.h"

namespace desktop {

class DisplayUnavailable : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class Window {
public:
    Window(const std::string& title, const PlayOptions& options);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    SDL_Window* sdl() const { return window_; }
    uint32_t id() const { return SDL_GetWindowID(window_); }
    // Client area in window coordinates (what mouse events use) and in framebuffer pixels.
    int width() const { return width_; }
    int height() const { return height_; }
    int pixelWidth() const { return pixelWidth_; }
    int pixelHeight() const { return pixelHeight_; }
    // Reads the sizes again (after a resize); true when the pixel size changed.
    bool RefreshSize();

    // Waits for the display's refresh on swap (when the driver can) or not at all.
    void SetVsync(bool on);
    void Swap() { SDL_GL_SwapWindow(window_); }

private:
    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    int width_ = 0, height_ = 0, pixelWidth_ = 0, pixelHeight_ = 0;
};

}  // namespace desktop
