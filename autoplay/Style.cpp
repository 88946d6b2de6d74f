/*
 * Builds a play style from its name, starting from the defaults, which "guide" returns unchanged.
 */
#include "autoplay/Style.h"

#include <stdexcept>

namespace autoplay {

std::vector<std::string> StyleNames() { return {"guide", "staff-early", "idler"}; }

Style StyleNamed(const std::string& name) {
    Style style;
    style.name = name;
    if (name == "guide") return style;
    if (name == "staff-early") {
        style.staffEarly = true;
        return style;
    }
    if (name == "idler") {
        style.idler = true;
        style.sessionSeconds = 180;
        style.awaySeconds = 2 * 3600;
        return style;
    }
    std::string known;
    // The list comes from StyleNames, so a name added there also needs its own branch above, or it
    // is rejected while listed as known.
    for (const auto& n : StyleNames()) known += (known.empty() ? "" : ", ") + n;
    throw std::invalid_argument("unknown play style \"" + name + "\" (known: " + known + ")");
}

}  // namespace autoplay
