#pragma once
// What `fieldshelf play` was asked to do.
#include <optional>
#include <string>
#include <string_view>

namespace desktop {

struct WindowSize {
    int width = 1280;
    int height = 720;
};

struct PlayOptions {
    std::string scene = "Game";
    std::optional<std::string> inputScript;  // timed input to replay, as headless does
    std::optional<std::string> screenshot;   // PNG of the last frame
    std::optional<long> frames;              // run exactly this many frames, unpaced, then quit
    std::optional<std::string> dump;         // every object's state as JSON at the end
    std::optional<WindowSize> window;        // client area asked for
    bool portrait = false;                   // a phone held upright
    bool acceptPolicy = false;               // the boot scene's consent is given for the player
    bool crowd = false;                      // fill the game with its largest crowd (game/characters/Crowd.h)
    bool battery = false;                    // draw at 30 fps always (DrawRate.h)
};

// "1280x720" (or "1280X720"); null for anything else, or sides outside 64..16384.
std::optional<WindowSize> ParseWindowSize(std::string_view text);

// The window to open: the size asked for, exactly (sides swapped to stand upright in portrait);
// else 1280×720, or 720×1280 in portrait, shrunk with its aspect kept to fit a usable display
// area of maxWidth × maxHeight (0: unknown, no limit).
WindowSize ChooseWindowSize(const PlayOptions& options, int maxWidth, int maxHeight);

}  // namespace desktop
