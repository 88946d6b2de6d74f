#include "desktop/ui/FillGeometry.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace desktop {

namespace {

using engine::Vector2;

Quad Box(float x0, float y0, float x1, float y1) {
    return {Vector2{x0, y0}, Vector2{x0, y1}, Vector2{x1, y1}, Vector2{x1, y0}};
}

// The point of the square's edge in the direction `turns` (fraction of a full turn) clockwise
// from straight down, seen from the centre.
Vector2 EdgePoint(float turns) {
    const float angle = turns * 2.0f * std::numbers::pi_v<float>;
    const float dx = -std::sin(angle);
    const float dy = -std::cos(angle);
    const float reach = 0.5f / std::max(std::fabs(dx), std::fabs(dy));
    return {0.5f + dx * reach, 0.5f + dy * reach};
}

// Clockwise from the bottom: bottom-left, top-left, top-right, bottom-right corners.
Vector2 Corner(int quarter) {
    switch (quarter) {
        case 0:
            return {0, 0};
        case 1:
            return {0, 1};
        case 2:
            return {1, 1};
        default:
            return {1, 0};
    }
}

std::vector<Quad> Radial(float amount) {
    std::vector<Quad> quads;
    const Vector2 centre{0.5f, 0.5f};
    for (int quarter = 0; quarter < 4; ++quarter) {
        const float start = static_cast<float>(quarter) * 0.25f;
        if (amount <= start) break;
        const float end = std::min(amount, start + 0.25f);
        const Vector2 from = EdgePoint(start);
        const Vector2 to = EdgePoint(end);
        // The corner sits half way through its quarter.
        const Vector2 middle = end > start + 0.125f ? Corner(quarter) : to;
        quads.push_back({centre, from, middle, to});
    }
    return quads;
}

}  // namespace

std::vector<Quad> FillQuads(engine::Image::Type type, engine::Image::FillMethod method, float fillAmount) {
    if (type != engine::Image::Type::Filled) return {Box(0, 0, 1, 1)};
    const float amount = std::isnan(fillAmount) ? 0.0f : std::clamp(fillAmount, 0.0f, 1.0f);
    if (amount <= 0.0f) return {};
    switch (method) {
        case engine::Image::FillMethod::Horizontal:
            return {Box(0, 0, amount, 1)};
        case engine::Image::FillMethod::Vertical:
            return {Box(0, 0, 1, amount)};
        case engine::Image::FillMethod::Radial360:
            return Radial(amount);
    }
    return {};
}

}  // namespace desktop
