#pragma once
// A product made by a machine: flies along an arc when it changes hands, optionally turning.
#include <functional>

#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class Transform;
}

class ProductItem : public engine::Component {
public:
    bool bStartMove = false;
    int32_t productID = 0;
    engine::Vector3 rotateAngles;
    std::function<void()> moveFinishAc;
    bool isTrans = false;
    engine::Ref<engine::Transform> targetTransf;
    bool isRotate = false;
    engine::Vector3 point0, point1, point2;
    float duration = 0.5f;
    float t = 0;

    template <class V>
    void Fields(V& v) {
        v("rotateAngles", rotateAngles);
        v("duration", duration);
        v("productID", productID);
        v("bStartMove", bStartMove);
        v("t", t);
    }

    void Init(int32_t ID) { productID = ID; }
    // Flight to a fixed point; rotate turns it towards rotateAngles on the way.
    void Move(engine::Vector3 targetPos, std::function<void()> moveFinish, bool rotate);
    // Flight to a node that may move; never rotates.
    void MoveToTrans(engine::Transform& targetTrans, std::function<void()> moveFinish);

    void OnUpdate() override;
};
