#pragma once
// One row of the language panel: the language's name in its own script, coloured (and
// outlined) when it is the language in use.
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Color.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

class Item_Language : public engine::Component {
public:
    engine::Ref<engine::Button> Btn_Select;
    engine::Ref<engine::Text> Text_Language;
    std::vector<engine::Color> List_Colors;
    std::function<void(Item_Language&)> selectCallback;
    int32_t index = 0;

    template <class V>
    void Fields(V& v) {
        v("Btn_Select", Btn_Select);
        v("Text_Language", Text_Language);
        v("List_Colors", List_Colors);
    }

    void Init(int32_t languageIndex, std::function<void(Item_Language&)> selectAction);
    void SetSelectStatu(bool isSelect);
    // What the row button does: switches the game to this language and stores the choice.
    void Select();

private:
    int selectHandle_ = 0;
};
