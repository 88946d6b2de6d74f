#pragma once
// The colour of a look, "#rrggbb" or "#rrggbbaa", as four floats from 0 to 1.
#include <array>
#include <optional>
#include <string_view>

namespace desktop {

using Rgba = std::array<float, 4>;

// Null for text that is not such a colour; never throws (it runs every frame).
std::optional<Rgba> ParseLookColor(std::string_view text);

}  // namespace desktop
