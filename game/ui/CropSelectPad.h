#pragma once
// The control beside a plot whose crop can be chosen: the player's own character standing on it
// opens the crop panel for that plot; stepping off closes the panel.
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

class CropItem;

class CropSelectPad : public engine::Component {
public:
    engine::Ref<CropItem> crop;

    template <class V>
    void Fields(V& v) {
        v("crop", crop);
    }

    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;
};
