#pragma once
// SDL key codes to the game's key codes (letters, digits, Space, Return, Escape, Tab, Backspace,
// shifts, controls, arrows, F1..F12); KeyCode::None for keys the game does not name.
#include <SDL.h>

#include "engine/input/KeyCode.h"

namespace desktop {

engine::KeyCode KeyFromSdl(SDL_Keycode key);

}  // namespace desktop
