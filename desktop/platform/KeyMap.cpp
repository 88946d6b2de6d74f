/*
 * Translates SDL key codes into the engine's own, by offset for letters, digits and F1 to F12 and
 * through a switch for the rest, keeping no state.
 */
#include "desktop/platform/KeyMap.h"

namespace desktop {

engine::KeyCode KeyFromSdl(SDL_Keycode key) {
    using engine::KeyCode;
    // These three ranges need the engine's enumerators to be consecutive and in SDL's order:
    // SDLK_c is 2 past SDLK_a, so it becomes A + 2.
    if (key >= SDLK_a && key <= SDLK_z) return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (key - SDLK_a));
    if (key >= SDLK_0 && key <= SDLK_9) return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (key - SDLK_0));
    if (key >= SDLK_F1 && key <= SDLK_F12) return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (key - SDLK_F1));
    switch (key) {
        case SDLK_SPACE:
            return KeyCode::Space;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return KeyCode::Return;
        case SDLK_ESCAPE:
        // Android's back button arrives as AC_BACK, so it acts as Escape.
        case SDLK_AC_BACK:
            return KeyCode::Escape;
        case SDLK_TAB:
            return KeyCode::Tab;
        case SDLK_BACKSPACE:
            return KeyCode::Backspace;
        case SDLK_LSHIFT:
            return KeyCode::LeftShift;
        case SDLK_RSHIFT:
            return KeyCode::RightShift;
        case SDLK_LCTRL:
            return KeyCode::LeftControl;
        case SDLK_RCTRL:
            return KeyCode::RightControl;
        case SDLK_UP:
            return KeyCode::UpArrow;
        case SDLK_DOWN:
            return KeyCode::DownArrow;
        case SDLK_LEFT:
            return KeyCode::LeftArrow;
        case SDLK_RIGHT:
            return KeyCode::RightArrow;
        // Unmapped keys, such as F13 or the keypad digits, end here.
        default:
            return KeyCode::None;
    }
}

}  // namespace desktop
