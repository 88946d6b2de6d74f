#pragma once
// Screen geometry of what characters show over their heads, as pieces of the 2D queue's
// signed-distance shapes (QuadList.h), so it needs neither textures nor graphics calls here:
//   the wait ring   a dark ring with the time left as a coloured arc, going from green to red as
//                   the wait runs out; the arc starts at the top and shrinks clockwise
//   the mood face   a round face in a white bubble with a tail pointing down at the head: yellow
//                   with a smile when pleased, red with a frown when angry
// Positions are screen pixels (origin bottom left); `size` is the ring's or face's diameter.
#include <functional>
#include <vector>

#include "desktop/ui/QuadList.h"
#include "engine/math/Vector2.h"
#include "engine/ui/Color.h"

namespace desktop {

struct ShapePiece {
    Quad corners;  // screen pixels
    Quad local;    // the same corners relative to the shape's centre
    ShapeParams shape;
    engine::Color color;
};

// `waited` is the share of the patience used up (0 just started, 1 gone); clamped, NaN counts as 0.
std::vector<ShapePiece> WaitRing(engine::Vector2 center, float size, float waited);
std::vector<ShapePiece> MoodFace(engine::Vector2 center, float size, bool happy);

// The colour of the time left: green when plenty, through yellow, to red when little.
engine::Color TimeLeftColor(float left);

// Where a label of `size` pixels wanted at `center` goes so that it does not cover `avoid`
// (the character's screen box, min and max corners): lifted just above it when they overlap.
engine::Vector2 LabelClearOf(engine::Vector2 center, engine::Vector2 size, engine::Vector2 avoidMin,
                             engine::Vector2 avoidMax);

// A label whose item is on the screen (`anchorX` inside 0..screenWidth) slides sideways to lie
// wholly on it, so a plot at the screen's edge keeps its whole name; others stay where they are.
engine::Vector2 LabelOnScreen(engine::Vector2 center, engine::Vector2 size, float anchorX, float screenWidth);

// Whether a label of `size` pixels at `center` would lie on the interface (the HUD's counters and
// buttons, an open dialog's background): `covered` answers for one screen point, and the label's
// centre and four corners are asked. Such a label is not drawn, so the world never writes over
// the interface.
bool LabelOnWidgets(engine::Vector2 center, engine::Vector2 size, const std::function<bool(engine::Vector2)>& covered);

}  // namespace desktop
