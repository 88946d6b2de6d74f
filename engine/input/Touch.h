#pragma once
// One finger on the screen as the game sees it during one frame.
#include "engine/math/Vector2.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = -1;
    Vector2 position;       // pixels, origin at the bottom left of the screen
    Vector2 deltaPosition;  // movement since the previous frame
    TouchPhase phase = TouchPhase::Canceled;
};

}  // namespace engine
