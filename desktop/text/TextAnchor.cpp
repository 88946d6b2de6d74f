/*
 * Derives anchor shares from the enum's order, which must stay in rows of three: UpperCenter is 7,
 * giving 0.5 across and 1 up.
 */
#include "desktop/text/TextAnchor.h"

namespace desktop {

float AnchorX(TextAnchor anchor) { return 0.5f * static_cast<float>(static_cast<int>(anchor) % 3); }

float AnchorY(TextAnchor anchor) { return 0.5f * static_cast<float>(static_cast<int>(anchor) / 3); }

engine::Rect AnchorBox(TextAnchor anchor, float x, float y, float width, float height) {
    return {x - width * AnchorX(anchor), y - height * AnchorY(anchor), width, height};
}

}  // namespace desktop
