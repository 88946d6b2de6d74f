/*
 * Chooses a shape from words found in a sprite's name, then turns the shape and its pixel size
 * into the half size, corner radius and ring thickness used by the fragment shader.
 */
#include "desktop/ui/SpriteLook.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string>

namespace desktop {

namespace {

constexpr float kCornerRadius = 14.0f;  // canvas units
constexpr float kRingShare = 0.1f;      // of the smaller side

bool Contains(const std::string& haystack, std::string_view needle) {
    return haystack.find(needle) != std::string::npos;
}

template <size_t N>
bool ContainsAny(const std::string& name, const std::array<std::string_view, N>& words) {
    return std::any_of(words.begin(), words.end(), [&](std::string_view w) { return Contains(name, w); });
}

}  // namespace

SpriteShape ShapeForSprite(std::string_view sprite) {
    if (sprite.empty()) return SpriteShape::Rect;
    std::string name(sprite);
    // The parameter is unsigned because std::tolower is undefined for negative values other than
    // EOF, which a plain char can hold for non-ASCII bytes.
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
    static constexpr std::array<std::string_view, 3> kRings{"ring", "joystick_base", "outline"};
    static constexpr std::array<std::string_view, 10> kCircles{"circle", "round", "dot",  "joystick", "handle",
                                                               "knob",   "coin",  "head", "avatar",   "point"};
    static constexpr std::array<std::string_view, 5> kPills{"bar", "progress", "slider", "fill", "line"};
    static constexpr std::array<std::string_view, 2> kGems{"diamond", "gem"};
    // The first matching group wins, so the order matters: "joystick_base" also contains the
    // circle word "joystick", and "outline" contains the pill word "line", so rings are tested
    // before both.
    if (ContainsAny(name, kGems)) return SpriteShape::Gem;
    if (ContainsAny(name, kRings)) return SpriteShape::Ring;
    if (ContainsAny(name, kCircles)) return SpriteShape::Circle;
    if (ContainsAny(name, kPills)) return SpriteShape::Pill;
    return SpriteShape::RoundedRect;
}

ShapeParams ShapeParamsFor(SpriteShape shape, float width, float height, float scale) {
    const engine::Vector2 half{width * 0.5f, height * 0.5f};
    const float smaller = std::min(width, height);
    switch (shape) {
        case SpriteShape::Rect:
            return {half, 0, 0};
        case SpriteShape::RoundedRect:
            // Capped at half the smaller side: a 20 pixel high panel at scale 1 gets radius 10,
            // not 14.
            return {half, std::min(kCornerRadius * scale, smaller * 0.5f), 0};
        case SpriteShape::Gem:
            return {half, smaller * 0.12f, 0};
        case SpriteShape::Pill:
        case SpriteShape::Circle:
            // The same numbers give a circle on a square and a pill on anything longer: 100 × 20
            // has radius 10.
            return {half, smaller * 0.5f, 0};
        case SpriteShape::Ring:
            // A 60 pixel ring is 6 pixels thick; below 10 pixels the thickness stays at 1 so the
            // ring remains visible.
            return {half, smaller * 0.5f, std::max(1.0f, smaller * kRingShare)};
    }
    return {half, 0, 0};
}

}  // namespace desktop
