#pragma once
// Where a label's box sits relative to the point it is drawn at.
#include "engine/app/Screen.h"

namespace desktop {

enum class TextAnchor {
    LowerLeft,
    LowerCenter,
    LowerRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    UpperLeft,
    UpperCenter,
    UpperRight
};

// Horizontal share of the box left of the point: 0 (left), 0.5 (centre) or 1 (right).
float AnchorX(TextAnchor anchor);
// Vertical share below the point: 0 (lower), 0.5 or 1 (upper).
float AnchorY(TextAnchor anchor);
// The box of a label width × height placed with its anchor at (x, y); origin bottom left.
engine::Rect AnchorBox(TextAnchor anchor, float x, float y, float width, float height);

}  // namespace desktop
