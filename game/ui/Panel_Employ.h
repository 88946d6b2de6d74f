#pragma once
// The employee panel: open while the player stands on the staff office pad. It buys more workers,
// more carrying capacity and a faster walk.
#include "engine/scene/Component.h"

class Panel_Employ : public engine::Component {
public:
    template <class V>
    void Fields(V&) {}

    // Opens the panel (shows its object).
    void Init();
    // Closes the panel (hides its object).
    void Exit();
    bool IsOpen() const;
};
