/*
 * Builds the wait ring and the mood face as lists of quads, and works out where a label may go on
 * screen. Each piece carries its corners twice, in screen pixels and relative to its shape's
 * centre, so a quad can show just a part of a circle or ring. Pieces are listed back to front, so
 * their order must be kept when they are drawn. Nothing is remembered between calls.
 */
#include "desktop/scene/FeedbackGeometry.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Mathf.h"

namespace desktop {

namespace {

using engine::Vector2;

constexpr float kRingThickness = 0.22f;  // of the diameter
constexpr float kMaxPieceDegrees = 45;
constexpr engine::Color kRingBack{0.15f, 0.15f, 0.18f, 0.75f};
constexpr engine::Color kBubble{1, 1, 1, 0.95f};
constexpr engine::Color kHappy{1.0f, 0.83f, 0.25f, 1};
constexpr engine::Color kAngry{0.9f, 0.22f, 0.21f, 1};
constexpr engine::Color kInk{0.2f, 0.13f, 0.1f, 1};

Quad Around(Vector2 center, Vector2 half) {
    return {Vector2{center.x - half.x, center.y - half.y}, Vector2{center.x - half.x, center.y + half.y},
            Vector2{center.x + half.x, center.y + half.y}, Vector2{center.x + half.x, center.y - half.y}};
}

Quad Relative(const Quad& corners, Vector2 center) {
    Quad local;
    for (size_t i = 0; i < 4; ++i) local[i] = corners[i] - center;
    return local;
}

ShapePiece Whole(Vector2 center, Vector2 half, float radius, float ring, engine::Color color) {
    const Quad corners = Around(center, half);
    return {corners, Relative(corners, center), {half, radius, ring}, color};
}

// A wedge of a circle of `radius` from angle a0 to a1 (degrees clockwise from the top), as a
// triangle from the centre whose far edge lies outside the circle.
Quad Wedge(Vector2 center, float radius, float a0, float a1) {
    // The far edge is a straight chord, nearer the centre than its ends, so the ends are pushed
    // out by the cosine of half the angle. For 45 degrees and radius 100 they lie about 109 out,
    // and the chord's middle still clears the circle by nearly a pixel. The angle must stay well
    // below 180, where the cosine reaches 0.
    const float reach = radius / std::cos((a1 - a0) * 0.5f * engine::Mathf::Deg2Rad) + 1.0f;
    auto at = [&](float degrees) {
        const float r = degrees * engine::Mathf::Deg2Rad;
        return Vector2{center.x + reach * std::sin(r), center.y + reach * std::cos(r)};
    };
    // The last corner is repeated, which folds the quad into a triangle.
    return {center, at(a0), at(a1), at(a1)};
}

}  // namespace

engine::Color TimeLeftColor(float left) {
    // NaN counts as no time left, so it gives red.
    left = std::isnan(left) ? 0 : engine::Mathf::Clamp01(left);
    const engine::Color red{0.9f, 0.22f, 0.21f, 1}, yellow{1.0f, 0.8f, 0.2f, 1}, green{0.3f, 0.69f, 0.31f, 1};
    auto mix = [](engine::Color a, engine::Color b, float t) {
        return engine::Color{a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, 1};
    };
    // Yellow sits at one half: 0.75 left gives t = 0.5, midway between yellow and green.
    return left < 0.5f ? mix(red, yellow, left * 2) : mix(yellow, green, (left - 0.5f) * 2);
}

std::vector<ShapePiece> WaitRing(Vector2 center, float size, float waited) {
    waited = std::isnan(waited) ? 0 : engine::Mathf::Clamp01(waited);
    const float radius = size * 0.5f;
    const float thickness = size * kRingThickness;
    std::vector<ShapePiece> pieces;
    pieces.push_back(Whole(center, {radius, radius}, radius, thickness, kRingBack));
    const float left = 1 - waited;
    const float sweep = 360 * left;
    if (sweep <= 0.01f) return pieces;
    const engine::Color color = TimeLeftColor(left);
    const ShapeParams ring{{radius, radius}, radius, thickness * 0.7f};
    // The arc left runs clockwise from the top; it loses its start as time goes.
    const int count = static_cast<int>(std::ceil(sweep / kMaxPieceDegrees));
    // With waited = 0.25 the sweep is 270 degrees: six pieces of 45, from 90 round to 360, so the
    // arc's end stays at the top.
    const float start = 360 - sweep;
    for (int i = 0; i < count; ++i) {
        const float a0 = start + sweep * static_cast<float>(i) / static_cast<float>(count);
        const float a1 = start + sweep * static_cast<float>(i + 1) / static_cast<float>(count);
        const Quad corners = Wedge(center, radius, a0, a1);
        pieces.push_back({corners, Relative(corners, center), ring, color});
    }
    return pieces;
}

std::vector<ShapePiece> MoodFace(Vector2 center, float size, bool happy) {
    const float r = size * 0.5f;
    std::vector<ShapePiece> pieces;
    // The bubble, a little larger than the face, with its tail pointing down at the head.
    const float bubble = r * 1.25f;
    const Vector2 tip{center.x, center.y - bubble * 1.45f};
    const Quad tail{Vector2{center.x - bubble * 0.45f, center.y - bubble * 0.6f},
                    Vector2{center.x + bubble * 0.45f, center.y - bubble * 0.6f}, tip, tip};
    // The shape is a plain box deep enough to hold the tip (1.5 against 1.45 bubble radii), so the
    // quad's own corners give the tail its outline.
    const Vector2 tailHalf{bubble, bubble * 1.5f};
    pieces.push_back({tail, Relative(tail, center), {tailHalf, 0, 0}, kBubble});
    pieces.push_back(Whole(center, {bubble, bubble}, bubble, 0, kBubble));
    pieces.push_back(Whole(center, {r, r}, r, 0, happy ? kHappy : kAngry));
    const float eye = r * 0.14f;
    for (float side : {-1.0f, 1.0f})
        pieces.push_back(Whole({center.x + side * r * 0.35f, center.y + r * 0.22f}, {eye, eye}, eye, 0, kInk));
    // The mouth: the lower half of a ring for a smile, the upper half of one lower down for a frown.
    const float mouth = r * 0.45f, line = r * 0.12f;
    const Vector2 mouthCenter{center.x, happy ? center.y - r * 0.02f : center.y - r * 0.55f};
    // The quad shows only the part of the ring beyond this edge, a quarter of the mouth's radius
    // from its centre, and ends one pixel outside the ring. Local corners are measured from the
    // mouth's centre, so the ring keeps its place however much is cut off.
    const float edge = happy ? mouthCenter.y - mouth * 0.25f : mouthCenter.y + mouth * 0.25f;
    const float far = happy ? mouthCenter.y - mouth - 1 : mouthCenter.y + mouth + 1;
    const Quad half{Vector2{mouthCenter.x - mouth - 1, std::min(edge, far)},
                    Vector2{mouthCenter.x - mouth - 1, std::max(edge, far)},
                    Vector2{mouthCenter.x + mouth + 1, std::max(edge, far)},
                    Vector2{mouthCenter.x + mouth + 1, std::min(edge, far)}};
    pieces.push_back({half, Relative(half, mouthCenter), {{mouth, mouth}, mouth, line}, kInk});
    return pieces;
}

Vector2 LabelClearOf(Vector2 center, Vector2 size, Vector2 avoidMin, Vector2 avoidMax) {
    const Vector2 half = size * 0.5f;
    const bool overlaps = center.x + half.x > avoidMin.x && center.x - half.x < avoidMax.x &&
                          center.y + half.y > avoidMin.y && center.y - half.y < avoidMax.y;
    if (!overlaps) return center;
    // Leaves a gap of two pixels: a label 20 high over a box whose top is at 100 gets its centre
    // at 112. Boxes that merely touch do not count as overlapping.
    return {center.x, avoidMax.y + half.y + 2};
}

Vector2 LabelOnScreen(Vector2 center, Vector2 size, float anchorX, float screenWidth) {
    // A label wider than the screen must not reach std::clamp, whose low bound would then exceed
    // its high one.
    if (anchorX < 0 || anchorX > screenWidth || size.x >= screenWidth) return center;
    const float half = size.x * 0.5f;
    return {std::clamp(center.x, half, screenWidth - half), center.y};
}

bool LabelOnWidgets(Vector2 center, Vector2 size, const std::function<bool(Vector2)>& covered) {
    const Vector2 half = size * 0.5f;
    for (const Vector2 corner : {Vector2{-1, -1}, Vector2{-1, 1}, Vector2{1, -1}, Vector2{1, 1}})
        if (covered({center.x + corner.x * half.x, center.y + corner.y * half.y})) return true;
    return covered(center);
}

}  // namespace desktop
