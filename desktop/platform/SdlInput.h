#pragma once
// Turns SDL's device events into the world's input: keys to key presses, the mouse to mouse
// events (the left button also drives touch-driven widgets such as the floating joystick), and
// touch-screen fingers to touches with small finger ids (0 for the first finger down, then the
// lowest free one). Positions become pixels from the bottom left of the framebuffer. SDL's mouse
// events made up from touches are dropped, since the fingers already arrive as touches.
#include <SDL.h>

#include <map>
#include <set>

#include "engine/input/InputSystem.h"

namespace desktop {

class Window;

class SdlInput {
public:
    // Feeds one event; true when it was a device event this class handles.
    bool Feed(const SDL_Event& event, const Window& window, engine::InputSystem& input);
    // Lets go of every key, button and finger held (the window lost the focus).
    void ReleaseAll(engine::InputSystem& input);

private:
    int FingerFor(SDL_FingerID id, bool allocate);

    std::set<engine::KeyCode> heldKeys_;
    std::set<int> heldButtons_;
    std::map<SDL_FingerID, int> fingers_;
    std::map<int, engine::Vector2> fingerPositions_;
    engine::Vector2 mouse_;
};

}  // namespace desktop
