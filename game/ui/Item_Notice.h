#pragma once
// One slot of the notice strip: shows a text and hides itself one second after its latest notice.
#include <string>

#include "engine/routine/RoutineScheduler.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class Text;
}

class Item_Notice : public engine::Component {
public:
    static constexpr float ShowSeconds = 1.0f;

    engine::Ref<engine::Text> Text_Notice;
    engine::RoutineHandle Cor_DelayHide;

    template <class V>
    void Fields(V& v) {
        v("Text_Notice", Text_Notice);
    }

    // Restarts the slot's appearance with this text and its one-second hide timer.
    void Init(const std::string& notice);

private:
    engine::Routine DelayHide();
};
