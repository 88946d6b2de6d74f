#pragma once
// What the game reads of the player's input this frame: keys, the mouse, touches and the axes
// "Horizontal" and "Vertical" (raw -1, 0 or 1 from WASD and the arrow keys, no smoothing, so runs
// are deterministic; opposite keys cancel). Values come from the current world's InputSystem and
// stay the same for the whole frame. Without a world or an input system everything reads as idle.
// Screen positions are in pixels with the origin at the bottom left.
#include <string_view>
#include <vector>

#include "engine/input/KeyCode.h"
#include "engine/input/Touch.h"
#include "engine/math/Vector3.h"

namespace engine {

class Input {
public:
    static int touchCount();
    // The touch at that index of this frame's list; an index out of range gives a Touch with
    // finger id -1 in phase Canceled (per-frame code never throws).
    static Touch GetTouch(int index);
    static std::vector<Touch> touches();

    static Vector3 mousePosition();
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);

    static bool GetKey(KeyCode key);
    static bool GetKeyDown(KeyCode key);
    static bool GetKeyUp(KeyCode key);
    static bool anyKey();
    static bool anyKeyDown();

    static float GetAxis(std::string_view name);
    static float GetAxisRaw(std::string_view name) { return GetAxis(name); }
};

}  // namespace engine
