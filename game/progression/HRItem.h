#pragma once
// Sits on the staff office's facility: when the office's pad is paid, it activates the office pad.
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

class HREmployItem;

class HRItem : public engine::Component {
public:
    engine::Ref<::HREmployItem> HREmployItem;
    bool bIsUnlock = false;

    template <class V>
    void Fields(V& v) {
        v("HREmployItem", HREmployItem);
        v("bIsUnlock", bIsUnlock);
    }

    void Unlock();
};
