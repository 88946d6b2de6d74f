#pragma once
// A picture on the user interface: a sprite (by name) tinted by a colour. A filled image shows
// only the share fillAmount (0 to 1; the front-end clamps) of the picture, along fillMethod.
// raycastTarget makes it catch pointers for the widgets on it and its parents.
#include <string>

#include "engine/scene/Component.h"
#include "engine/ui/Color.h"

namespace engine {

class Image : public Component {
public:
    enum class Type { Simple = 0, Filled = 1 };
    enum class FillMethod { Horizontal = 0, Vertical = 1, Radial360 = 2 };

    std::string sprite;
    Color color;
    float fillAmount = 1.0f;
    bool raycastTarget = true;
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;

    template <class V>
    void Fields(V& v) {
        v("sprite", sprite);
        v("color", color);
        v("fillAmount", fillAmount);
        v("raycastTarget", raycastTarget);
        v("imageType", type);  // "type" names the component in scene files
        v("fillMethod", fillMethod);
    }

    void OnCreate() override;
};

}  // namespace engine
