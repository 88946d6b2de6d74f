#pragma once
// Marks a moving body. Its object's colliders, and those of its children, act as one body in
// trigger contacts, and only contacts with at least one body are reported. Bodies are moved by
// setting their transforms: there are no forces or velocities, so isKinematic is kept for
// content and changes nothing here. A disabled Rigidbody makes its colliders static.
#include "engine/scene/Component.h"

namespace engine {

class Rigidbody : public Component {
public:
    bool isKinematic = false;

    template <class V>
    void Fields(V& v) {
        v("isKinematic", isKinematic);
    }

    void OnCreate() final;
    void OnEnable() final;
    void OnDisable() final;
    void OnDestroy() final;
};

}  // namespace engine
