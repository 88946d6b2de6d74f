#pragma once
// The visible part of a filled image, in the image's unit square ((0,0) lower left, (1,1) upper
// right), as quads (corners lower left, upper left, upper right, lower right; a triangle repeats
// its last corner). The fill amount is clamped to [0, 1] (not-a-number counts as 0).
//   Horizontal  from the left edge          Vertical  from the bottom edge
//   Radial360   clockwise from the bottom centre, around the centre: one quad per quarter
//               touched, so a half fill is the left half and 0.125 the triangle from the centre
//               to the bottom-left corner
// A simple (unfilled) image is the whole square.
#include <vector>

#include "desktop/ui/QuadList.h"
#include "engine/ui/Image.h"

namespace desktop {

std::vector<Quad> FillQuads(engine::Image::Type type, engine::Image::FillMethod method, float fillAmount);

}  // namespace desktop
