#pragma once
// Casts a ray from every new first touch into the world and logs what it hit. A tap changes
// nothing in the game.
#include "engine/scene/Component.h"

class ClickObject : public engine::Component {
public:
    template <class V>
    void Fields(V& /*v*/) {}

    void OnUpdate() override;
};
