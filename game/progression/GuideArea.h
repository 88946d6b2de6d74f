#pragma once
// A guide goal without a facility of its own, usually sitting on a coin pile: while it is the
// current goal its trigger is on and its arrow shows; the pile's coins complete the step.
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"

namespace engine {
class Collider;
}

class GuideArea : public engine::Component {
public:
    engine::Ref<engine::GameObject> guideArrow;  // optional

    template <class V>
    void Fields(V& v) {
        v("guideArrow", guideArrow);
    }

    // true: the current goal (trigger on, arrow shown, character's arrow here, 100 coins on a
    // pile on this object); false: trigger off, arrow hidden.
    void SetUnlock(bool statu);
    void OnTriggerEnter(engine::Collider& other) override;
};
