#pragma once
// A box carved out of the walkable ground, with the agents' radius kept clear around it.
// Only the ground is walkable input, so an obstacle's top never becomes an island of its own.
#include "engine/math/Vector3.h"
#include "engine/nav/NavBox.h"
#include "engine/scene/Component.h"

namespace engine {

class NavMeshObstacle : public Component {
public:
    // The box, centred on the object's origin and posed by its transform. Ground from an agent's
    // height below its bottom up to its top is removed under its outline seen from above.
    Vector3 size{1.0f, 1.0f, 1.0f};

    template <class V>
    void Fields(V& v) {
        v("size", size);
    }

    NavBox Box() const { return NavBox::Of(transform(), size); }

    // As for surfaces: enabling or disabling rebuilds lazily; moves by code need MarkDirty.
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
