#pragma once
// The game ships no pictures, so each sprite name gets a generated look: a plain rectangle for
// an image without a sprite, circles for knobs, coins and heads, a ring for the joystick's base,
// pill shapes for bars, gems (a square with barely rounded corners, turned by the scene to stand
// on a corner) for diamonds, and rounded rectangles for everything else (panels, buttons, frames).
#include <string_view>

#include "desktop/ui/QuadList.h"

namespace desktop {

enum class SpriteShape { Rect, RoundedRect, Pill, Circle, Ring, Gem };

SpriteShape ShapeForSprite(std::string_view sprite);
// The shader parameters for a shape of width × height pixels; `scale` is pixels per canvas unit
// (corner radii and ring widths grow with the canvas).
ShapeParams ShapeParamsFor(SpriteShape shape, float width, float height, float scale);

}  // namespace desktop
