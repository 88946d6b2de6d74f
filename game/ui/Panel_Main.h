#pragma once
// A dialog panel with nothing of its own beyond what every panel does.
#include "game/ui/Panel_Base.h"

class Panel_Main : public Panel_Base {
public:
    template <class V>
    void Fields(V& v) {
        Panel_Base::Fields(v);
    }
};
