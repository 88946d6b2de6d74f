#pragma once
// Labels may carry the rich-text markup the game's price labels use (<color=#ffcc00>100</color>,
// <size=30>, <b>, <i>). The desktop renderer draws labels in one style, so the markup is taken
// out rather than shown as raw tags; the first colour tag colours the whole label (price labels
// colour their whole number). Anything that only looks like a tag ("a < b", an unknown <name>)
// is kept as written.
#include <optional>
#include <string>
#include <string_view>

#include "engine/ui/Color.h"

namespace desktop {

std::string StripRichText(std::string_view text);
// The colour of the first <color=...> tag: #RRGGBB, #RRGGBBAA or a common colour name.
std::optional<engine::Color> FirstRichTextColor(std::string_view text);

}  // namespace desktop
