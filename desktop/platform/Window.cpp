#include "desktop/platform/Window.h"

#include <dlfcn.h>
#include <epoxy/gl.h>
#include <link.h>

#include <cstring>

namespace desktop {

namespace {

// Room for a title bar above the client area.
constexpr int kTitleBar = 48;

// SDL falls back to drivers that show nothing when no window system answers; those count as no
// display unless asked for by name (tests render with SDL_VIDEODRIVER=offscreen).
bool ShowsNothing(const char* driver) {
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    if (asked && *asked) return false;
    const std::string name = driver ? driver : "";
    return name == "offscreen" || name == "dummy" || name == "evdev";
}

// Mesa unloads its driver when the display is closed; what the driver allocated for itself then
// looks leaked to leak checkers, which can no longer even name it. Loaded drivers are kept until
// the process ends instead.
void KeepGraphicsDriversLoaded() {
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void*) {
            const char* name = info->dlpi_name;
            if (!name || !*name) return 0;
            if (!std::strstr(name, "_dri.so") && !std::strstr(name, "libgallium")) return 0;
            // NOLOAD: only marks the library that is already there; the handle is kept on purpose.
            dlopen(name, RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
            return 0;
        },
        nullptr);
}

}  // namespace

Window::Window(const std::string& title, const PlayOptions& options) {
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) throw DisplayUnavailable(SDL_GetError());
    if (ShowsNothing(SDL_GetCurrentVideoDriver())) {
        const std::string driver = SDL_GetCurrentVideoDriver();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw DisplayUnavailable("no window system answered; SDL could only offer its \"" + driver + "\" driver");
    }

    SDL_Rect usable{0, 0, 0, 0};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) usable = {0, 0, 0, 0};
    const WindowSize size = ChooseWindowSize(options, usable.w, usable.h > kTitleBar ? usable.h - kTitleBar : usable.h);

    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.width, size.height,
                               SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window_) {
        const std::string error = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw DisplayUnavailable(error);
    }
    context_ = SDL_GL_CreateContext(window_);
    if (!context_ || epoxy_gl_version() < 33) {
        const std::string error =
            context_ ? "the driver offers OpenGL " + std::to_string(epoxy_gl_version()) : SDL_GetError();
        if (context_) SDL_GL_DeleteContext(context_);
        SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw std::runtime_error("no OpenGL 3.3 core context: " + error);
    }
    KeepGraphicsDriversLoaded();
    RefreshSize();
}

Window::~Window() {
    SDL_GL_DeleteContext(context_);
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool Window::RefreshSize() {
    const int oldWidth = pixelWidth_, oldHeight = pixelHeight_;
    SDL_GetWindowSize(window_, &width_, &height_);
    SDL_GL_GetDrawableSize(window_, &pixelWidth_, &pixelHeight_);
    return pixelWidth_ != oldWidth || pixelHeight_ != oldHeight;
}

void Window::SetVsync(bool on) {
    // Adaptive first (a late frame tears instead of waiting a whole refresh), then plain.
    if (on && SDL_GL_SetSwapInterval(-1) == 0) return;
    SDL_GL_SetSwapInterval(on ? 1 : 0);
}

}  // namespace desktop
