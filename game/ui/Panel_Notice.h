#pragma once
// The notice strip: a fixed ring of slots; each notice takes the next slot in turn.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

class Item_Notice;

class Panel_Notice : public engine::Component {
public:
    std::vector<engine::Ref<Item_Notice>> List_Notice;
    int32_t currIndex = 0;

    template <class V>
    void Fields(V& v) {
        v("List_Notice", List_Notice);
        v("currIndex", currIndex);
    }

    // Shows the text in the next slot; noticeType does not change the display. Without slots
    // nothing is shown.
    void ShowNotice(const std::string& notice, int32_t noticeType);
};
