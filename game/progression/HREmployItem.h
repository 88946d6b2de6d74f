#pragma once
// The staff office pad: stepping on it opens the employee panel, stepping off closes it.
// Inactive until its office opens (HRItem).
#include <cstdint>

#include "engine/scene/Component.h"

namespace engine {
class Collider;
}

class HREmployItem : public engine::Component {
public:
    int32_t EmployItemId = 1;
    int32_t CurrLevel = 0;  // loaded from staff slot EmployItemId - 1 on Init

    template <class V>
    void Fields(V& v) {
        v("EmployItemId", EmployItemId);
        v("CurrLevel", CurrLevel);
    }

    // Shows the pad and loads its level.
    void Init();
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;
};
