#pragma once
// Marks the top of an object's box as walkable ground for the navmesh.
#include "engine/math/Vector3.h"
#include "engine/nav/NavBox.h"
#include "engine/scene/Component.h"

namespace engine {

class NavMeshSurface : public Component {
public:
    // The box, centred on the object's origin and posed by its transform; its top face is the
    // ground. The default is a flat unit square at the object's height, sized by its scale.
    Vector3 size{1.0f, 0.0f, 1.0f};

    template <class V>
    void Fields(V& v) {
        v("size", size);
    }

    NavBox Box() const { return NavBox::Of(transform(), size); }

    // Showing, hiding, adding or removing a surface rebuilds the mesh before it is next used;
    // after moving one or changing its size by code, call NavMeshSystem::MarkDirty.
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
