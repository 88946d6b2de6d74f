#pragma once
// Holds the guide: the ordered targets in the world with their hint keys, selected by the saved
// guide index. Moving the guide on sets up the step that the index now names.
#include <string>
#include <vector>

#include "engine/scene/Ref.h"
#include "game/core/MonoSingleton.h"

namespace engine {
class GameObject;
}

class AreaManager : public MonoSingleton<AreaManager> {
public:
    // Entry i is the target of guide index i.
    std::vector<engine::Ref<engine::GameObject>> List_GuideTrans;
    // Localization keys of the hints, parallel to List_GuideTrans; may be shorter.
    std::vector<std::string> List_GuideText;

    template <class V>
    void Fields(V& v) {
        MonoSingleton::Fields(v);
        v("List_GuideTrans", List_GuideTrans);
        v("List_GuideText", List_GuideText);
    }

    // Sets up the step the current guide index names (the caller has just advanced it): shows
    // its hint and makes its target the current goal. Past the last target nothing happens.
    void RefreshGuideIndex();

private:
    // Tells every guide-goal component on the target that it is the current goal.
    static void SetGuideTargets(engine::GameObject& target);
};
