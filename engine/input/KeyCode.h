#pragma once
// The keyboard keys the game and its scripts can name. Names are case-insensitive:
// "A".."Z", "0".."9", "Space", "Return", "Escape", "Tab", "Backspace", "LeftShift", "RightShift",
// "LeftControl", "RightControl", "UpArrow", "DownArrow", "LeftArrow", "RightArrow", "F1".."F12".
#include <string>
#include <string_view>

namespace engine {

enum class KeyCode {
    None,
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Alpha0,
    Alpha1,
    Alpha2,
    Alpha3,
    Alpha4,
    Alpha5,
    Alpha6,
    Alpha7,
    Alpha8,
    Alpha9,
    Space,
    Return,
    Escape,
    Tab,
    Backspace,
    LeftShift,
    RightShift,
    LeftControl,
    RightControl,
    UpArrow,
    DownArrow,
    LeftArrow,
    RightArrow,
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
    Count  // number of keys; not a key
};

// The key with that name, or KeyCode::None for an unknown name.
KeyCode KeyCodeFromName(std::string_view name);
// The key's name as listed above ("" for None).
std::string KeyCodeName(KeyCode key);

}  // namespace engine
