#pragma once
// A text label of the user interface (or a world label): the front-end draws it.
#include <string>

#include "engine/scene/Component.h"
#include "engine/ui/Color.h"

namespace engine {

class Text : public Component {
public:
    std::string text;
    int fontSize = 24;
    Color color;
    bool outline = false;

    template <class V>
    void Fields(V& v) {
        v("text", text);
        v("fontSize", fontSize);
        v("color", color);
        v("outline", outline);
    }
};

}  // namespace engine
