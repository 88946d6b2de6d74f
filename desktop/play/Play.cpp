/*
 * Runs one play session from start to exit code: starts SDL, opens the window, hands both options
 * and window to the session, and returns 1 with a hint on stderr when there is no display.
 */
#include "desktop/play/Play.h"

#include <SDL.h>

#include <cstdio>

#include "desktop/platform/Window.h"
#include "desktop/play/PlaySession.h"

namespace desktop {

namespace {

constexpr const char* kNoDisplay =
    "fieldshelf: no display: run under xvfb-run -a, or use `fieldshelf headless` for the simulation";

// SDL is started and stopped once per run, whatever else fails in between.
struct SdlRuntime {
    SdlRuntime() { SDL_SetMainReady(); }
    ~SdlRuntime() { SDL_Quit(); }
};

}  // namespace

int RunPlay(const PlayOptions& options) {
    // Declared first so it is destroyed last: the session goes, then the window, and only then
    // SDL_Quit.
    SdlRuntime sdl;
    std::unique_ptr<Window> window;
    try {
        window = std::make_unique<Window>("Field to Shelf", options);
    } catch (const DisplayUnavailable& error) {
        std::fprintf(stderr, "%s (%s)\n", kNoDisplay, error.what());
        return 1;
    }
    PlaySession session(options, *window);
    return session.Run();
}

}  // namespace desktop
